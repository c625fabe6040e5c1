// A journal written by the engine's own journal writer (a click on the menu
// bar's "File", then one on its "Quit" row) played back by korval on the test
// desktop: the choice reaches the bar's script once.
#include "journalledGame.h"

#include "support/korvalRun.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class MenuBarJournal : public JournalledGame
{
};

TEST_F(MenuBarJournal, AClickOnFileThenQuitChoosesTheItemOnce)
{
   ScratchFolder folder;
   startJournal(folder / "menu.jnl");
   frames(3);
   // "File" is the bar's first menu; the drop-down's first row lies just
   // below the 20-pixel bar.
   click(Point2I(15, 10));
   frames(3);
   click(Point2I(15, 32));
   frames(3);
   endJournal();

   folder.writeFile("run.cs",
                    "new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; modal = 1; };\n"
                    "enableWinConsole(false);\n"
                    "$made = createCanvas(\"Journal\");\n"
                    "enableWinConsole(true);\n"
                    "echo(\"canvas \" @ $made);\n"
                    "new GuiControl(Form) { new GuiMenuBar(Bar) { extent = \"320 20\"; }; };\n"
                    "Bar.addMenu(\"File\", 1);\n"
                    "Bar.addMenuItem(\"File\", \"Quit\", 3, \"ctrl q\");\n"
                    "function Bar::onMenuItemSelect(%this, %menuId, %menu, %itemId, %item)\n"
                    "{ echo(\"chose\" SPC %menu SPC %item); }\n"
                    "Canvas.setContent(Form);\n"
                    "playJournal(\"menu.jnl\", true);\n"
                    "function onExit() { echo(\"journal over\"); }\n");
   const KorvalRun run = runKorval(folder, "run.cs", "");
   EXPECT_EQ(0, run.exitCode) << folder.readFile("stderr.txt");
   const size_t canvas = run.out.find("canvas 1\n");
   ASSERT_NE(std::string::npos, canvas) << run.out;
   const size_t chose = run.out.find("chose File Quit\n", canvas);
   ASSERT_NE(std::string::npos, chose) << run.out;
   EXPECT_EQ(std::string::npos, run.out.find("chose", chose + 1)) << run.out;
   EXPECT_NE(std::string::npos, run.out.find("journal over\n", chose)) << run.out;
}
} // namespace
