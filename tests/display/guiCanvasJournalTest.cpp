// A journal written by the engine's own journal writer (Ctrl+S pressed and
// released between frames) played back by korval on the test desktop: the
// canvas hands the key to the accelerator, whose command runs once, and the
// run ends with the journal.
#include "displayFixture.h"

#include "core/directFileStream.h"
#include "platform/keyCodes.h"
#include "support/korvalRun.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CanvasJournal : public DisplayFixture
{
protected:
   void post(const PlatformEvent& event)
   {
      mGame.postEvent(event);
      mGame.processEvents();
   }

   void postKey(U8 action)
   {
      InputEvent event{};
      event.deviceType = InputDeviceType::Keyboard;
      event.objType = InputObjectType::Key;
      event.objInst = KeyCode::A + ('s' - 'a');
      event.ascii = action == InputAction::Make ? 's' : 0;
      event.action = action;
      event.fValue = action == InputAction::Make ? 1.0f : 0.0f;
      event.modifier = InputModifier::LeftControl;
      mGame.postInputEvent(event);
      mGame.processEvents();
   }
};

TEST_F(CanvasJournal, AnAcceleratorKeyFromAJournalRunsItsCommandOnce)
{
   ScratchFolder folder;
   mGame.setRunning(true);
   mGame.saveJournal((folder / "keys.jnl").c_str());
   for (S32 frame = 0; frame < 3; ++frame)
      post(makeTimeEvent(32));
   postKey(InputAction::Make);
   post(makeTimeEvent(32));
   postKey(InputAction::Break);
   for (S32 frame = 0; frame < 3; ++frame)
      post(makeTimeEvent(32));
   auto* journal = dynamic_cast<DirectFileStream*>(mGame.journalStream());
   ASSERT_NE(nullptr, journal);
   journal->closeFile();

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
