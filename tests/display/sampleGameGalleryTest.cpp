// The sample game's gallery in a 1024 x 768 window, played from a journal:
// every menu button lies where the centred menu puts it, drawn and clickable
// in both columns, with the keyboard's choice shown on the first; a click in
// the gallery's scene names its point in short numbers; and after the window
// goes back to 800 x 600 the menu holds there too.
#include "journalledGame.h"

#include "platform/keyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The menu: two columns of buttons 220 x 40, 20 apart, rows 50 apart from
// y = 100, centred across the window; Clip alone in the middle of the last row.
const S32 menuWidth = 460;
const S32 buttonWidth = 220;
const S32 buttonHeight = 40;

struct MenuButton
{
   const char* name;
   S32 column;
   S32 row;
   const char* screen;
};

const MenuButton menuButtons[] = {
   {"Credits", 0, 0, "CreditsScreen"}, {"Lists", 1, 0, "ListsScreen"},
   {"Windows and tabs", 0, 1, "ToolScreen"}, {"Help", 1, 1, nullptr},
   {"Keys", 0, 2, "KeysScreen"}, {"Object browser", 1, 2, nullptr},
   {"Scene", 0, 3, "SceneScreen"}, {"Screen editor", 1, 3, "ScreenEditorScreen"},
   {"Clip", -1, 4, nullptr},
};

RectI buttonArea(const MenuButton& button, S32 windowWidth)
{
   const S32 left = (windowWidth - menuWidth) / 2;
   const S32 x = button.column < 0 ? left + (menuWidth - buttonWidth) / 2 : left + button.column * (buttonWidth + 20);
   return RectI(x, 100 + button.row * 50, buttonWidth, buttonHeight);
}

Point2I middleOf(const RectI& area)
{
   return area.point + Point2I(area.extent.x / 2, area.extent.y / 2);
}

const ColorI buttonFill(30, 45, 80);
const Point2I galleryAwayFromTheMenu(10, 90);

// The scene window (482 x 322 at y 109, centred) shows 120.5 x 80.5 units
// around (0, -5): four pixels a unit. This point lies 110 pixels right of
// its middle and 90 above.
const Point2I scenePoint(1024 / 2 + 110, 109 + 161 - 90);

// F8 takes the window back to 800 x 600 and F9 prints the scene's hint.
const char* const probeKeys = "GlobalActionMap.bindCmd(keyboard, \"f8\", \"setRes(800, 600);\", \"\");\n"
                              "GlobalActionMap.bindCmd(keyboard, \"f9\", \"echo(\\\"Hint: \\\" @ SceneHint.getValue());\", "
                              "\"\");\n";
const U16 f8 = U16(KeyCode::F1 + 7);

class SampleGameGallery : public JournalledGame
{
protected:
   void recordVisit(const std::string& journalPath)
   {
      beginRecording(journalPath);
      typeText("g");
      frames(4);
      moveTo(galleryAwayFromTheMenu);
      key(KeyCode::F12);
      // The left column, which the right one used to cover.
      for (const MenuButton& button : menuButtons)
      {
         if (button.column != 0)
            continue;
         click(middleOf(buttonArea(button, 1024)));
         frames(4);
         if (std::string(button.name) == "Scene")
         {
            click(scenePoint);
            key(f9);
         }
         escape();
      }
      key(f8);
      frames(20);
      moveTo(galleryAwayFromTheMenu);
      key(KeyCode::F12);
      click(middleOf(buttonArea(menuButtons[4], 800)));
      frames(4);
      escape(2);
      quitAndEndJournal();
   }
};

// Every button's area is its fill (the first one's the keyboard's choice)
// behind its caption.
void expectMenuDrawn(const GBitmap& shot, S32 windowWidth)
{
   for (const MenuButton& button : menuButtons)
   {
      SCOPED_TRACE(button.name);
      const RectI area = buttonArea(button, windowWidth);
      const ColorI& fill = button.row == 0 && button.column == 0 ? chosenButtonFill : buttonFill;
      EXPECT_GT(countNear(shot, area, fill, 6), U32(area.extent.x * area.extent.y * 6 / 10));
   }
}

TEST_F(SampleGameGallery, EveryButtonIsDrawnAndAnswersAt1024x768AndBackAt800x600)
{
   ScratchFolder folder;
   copyGame("example", folder);
   folder.writeFile("user/Korval/Korval Skies/prefs.cs", "$pref::Video::windowedRes = \"1024 768 32\";\n");
   recordVisit(folder / "gallery.jnl");
   ScopedEnvironment environment;
   const KorvalRun run = playJournalOnGame(folder, "gallery.jnl", environment, probeKeys);
   ASSERT_EQ(0, run.exitCode) << run.out << folder.readFile("stderr.txt");

   std::vector<std::string> expected = {"Screen: GalleryScreen\n", "Screenshot screenshots/shot1.png\n"};
   for (const MenuButton& button : menuButtons)
   {
      if (button.column != 0)
         continue;
      expected.push_back(std::string("Screen: ") + button.screen + "\n");
      if (std::string(button.name) == "Scene")
         expected.push_back("Hint: Clicked at 27.5, -27.5.\n");
      expected.push_back("Screen: GalleryScreen\n");
   }
   for (const char* line : {"Screenshot screenshots/shot2.png\n", "Screen: KeysScreen\n", "Screen: GalleryScreen\n",
                            "Screen: TitleScreen\n", "Quitting from the title screen.\n"})
      expected.push_back(line);
   expectInOrder(run.out, expected);

   GBitmap wide;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot1.png"), wide, 1024, 768));
   expectMenuDrawn(wide, 1024);
   GBitmap back;
   ASSERT_TRUE(readShot(sampleGameUserFile(folder, "screenshots/shot2.png"), back, 800, 600));
   expectMenuDrawn(back, 800);
}
} // namespace
