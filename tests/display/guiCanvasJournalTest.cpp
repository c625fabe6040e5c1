// A journal written by the engine's own journal writer (Ctrl+S pressed and
// released between frames) played back by korval on the test desktop: the
// canvas hands the key to the accelerator, whose command runs once, and the
// run ends with the journal.
#include "journalledGame.h"

#include "platform/keyCodes.h"
#include "support/korvalRun.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CanvasJournal : public JournalledGame
{
protected:
   void controlS(U8 action)
   {
      input(InputDeviceType::Keyboard, InputObjectType::Key, U16(KeyCode::A + ('s' - 'a')), 's', action,
            InputModifier::LeftControl);
   }
};

TEST_F(CanvasJournal, AnAcceleratorKeyFromAJournalRunsItsCommandOnce)
{
   ScratchFolder folder;
   startJournal(folder / "keys.jnl");
   frames(3);
   controlS(InputAction::Make);
   frames(1);
   controlS(InputAction::Break);
   frames(3);
   endJournal();

   // The display device's lines name the machine's renderer: they are not shown.
   folder.writeFile("run.cs", "new GuiControlProfile(GuiDefaultProfile) {};\n"
                              "enableWinConsole(false);\n"
                              "$made = createCanvas(\"Journal\");\n"
                              "enableWinConsole(true);\n"
                              "echo(\"canvas \" @ $made);\n"
                              "new GuiControl(Form) { new GuiControl(Saver) { accelerator = \"ctrl s\";\n"
                              "   command = \"echo(\\\"saved\\\");\"; }; };\n"
                              "Saver.setActive(1);\n"
                              "Canvas.setContent(Form);\n"
                              "playJournal(\"keys.jnl\", true);\n"
                              "function onExit() { echo(\"journal over\"); }\n");
   const KorvalRun run = runKorval(folder, "run.cs", "");
   EXPECT_EQ(0, run.exitCode) << folder.readFile("stderr.txt");
   const size_t canvas = run.out.find("canvas 1\n");
   ASSERT_NE(std::string::npos, canvas) << run.out;
   const size_t saved = run.out.find("saved\n", canvas);
   ASSERT_NE(std::string::npos, saved) << run.out;
   EXPECT_EQ(std::string::npos, run.out.find("saved\n", saved + 1)) << run.out;
   EXPECT_NE(std::string::npos, run.out.find("journal over\n", saved)) << run.out;
}
} // namespace
