// Joysticks through SDL's virtual joystick, no display needed: what scripts
// see of them, the axis normaliser, and the events each frame's read posts.
#include "input/inputDevices.h"
#include "input/inputLayer.h"
#include "platform/applicationServices.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platformLinux/sdlDisplay.h"
#include "platformLinux/sdlVideo.h"
#include "support/consoleCapture.h"
#include "support/recordingGame.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A pad with two axes, four buttons and two hats, attached before the input
// layer starts, so it is enumerated; its devices enabled and active.
class JoystickDevices : public ::testing::Test
{
protected:
   // SDL comes up and the pad is attached first, then the layer is installed, initialised and
   // activated. A failed ASSERT leaves this method at once and the test body is skipped, but
   // TearDown still runs.
   void SetUp() override
   {
      // The fixture starts the joystick subsystem itself because the virtual pad has to exist
      // before the layer does. The matching stopSubsystems is the last step of TearDown.
      ASSERT_TRUE(Sdl::startSubsystems(SDL_INIT_JOYSTICK)) << SDL_GetError();
      // The result is a device index, negative on failure. SDL_JoystickOpen takes that index and
      // returns the handle the tests use to move axes, buttons and hats.
      const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 2);
      ASSERT_GE(index, 0) << SDL_GetError();
      mPad = SDL_JoystickOpen(index);
      ASSERT_NE(nullptr, mPad) << SDL_GetError();
      mGame.services().installInput(std::make_unique<InputLayer>());
      // Set before init and activateDevices so that both run with the switch on. It is a script
      // variable of the shared console, so it lasts beyond this test unless TearDown clears it.
      Con::evaluateText("$enableDirectInput = 1;");
      input().init();
      input().activateDevices();
   }

   // Undoes SetUp in reverse: the layer goes while the pad still exists, then the pad is closed
   // and detached, and the subsystem stops last.
   void TearDown() override
   {
      input().destroy();
      // The tests share one console, so the switch and the joystick preference would otherwise
      // carry over and change what the next test starts from.
      Con::evaluateText("$enableDirectInput = \"\"; $pref::Input::JoystickEnabled = 0;");
      // Null when SetUp stopped before the pad was opened; there is then no handle to close.
      if (mPad)
      {
         SDL_JoystickClose(mPad);
         SDL_JoystickDetachVirtual(0);
      }
      Sdl::stopSubsystems(SDL_INIT_JOYSTICK);
   }

   InputServices& input() { return mGame.services().input(); }

   // One frame's read, as the application receives it.
   std::vector<InputEvent> read()
   {
      // process() makes the layer read the devices and post, and processEvents() delivers what was
      // posted into mGame.handled. Both are needed before the records can be collected.
      input().process();
      mGame.processEvents();
      std::vector<InputEvent> events;
      for (const HandledEvent& handled : mGame.handled)
         if (handled.type == InputEventType)
            events.push_back(InputEvent::fromRecord(PlatformEvent(handled.bytes.data())));
      // Without this the next call would return this frame's events again, and the counts the
      // tests compare would grow with each read.
      mGame.handled.clear();
      return events;
   }

   // The events of one read other than the axes' moves.
   std::vector<InputEvent> readChanges()
   {
      // Axes post a Move on each read even when still, so they are dropped here to leave just
      // button and hat changes, in the order they were received.
      std::vector<InputEvent> changes;
      for (const InputEvent& event : read())
         if (event.action != InputAction::Move)
            changes.push_back(event);
      return changes;
   }

   RecordingGame mGame;
   SDL_Joystick* mPad = nullptr;
};

// The expected value is not a member because expectChanges derives it from the action: 1 for Make,
// 0 otherwise.
struct ExpectedChange
{
   U16 objectType;
   U16 objectInstance;
   U8 action;
};

// Compares position by position, so the order of the events within one read is part of what is
// checked. All of them must come from joystick 0.
void expectChanges(const std::vector<ExpectedChange>& expected, const std::vector<InputEvent>& received)
{
   // A fatal check, since the loop indexes received by the size of expected and would run past its
   // end if fewer events had come.
   ASSERT_EQ(expected.size(), received.size());
   for (size_t i = 0; i < expected.size(); ++i)
   {
      SCOPED_TRACE(testing::Message() << "event " << i);
      EXPECT_EQ(InputDeviceType::Joystick, received[i].deviceType);
      EXPECT_EQ(0u, received[i].deviceInst);
      EXPECT_EQ(expected[i].objectType, received[i].objType);
      EXPECT_EQ(expected[i].objectInstance, received[i].objInst);
      EXPECT_EQ(expected[i].action, received[i].action);
      EXPECT_EQ(expected[i].action == InputAction::Make ? 1.0f : 0.0f, received[i].fValue);
   }
}

// The axes come back as one tab-separated text, the count first and then the names. Pad 0 is the
// one attached by SetUp; an index past the end or below zero gives an empty text rather than a
// count of 0.
TEST_F(JoystickDevices, ScriptsFindThePadAndNameItsAxes)
{
   EXPECT_STREQ("1", Con::evaluateText("return isJoystickDetected();"));
   EXPECT_STREQ("2\tX\tY", Con::evaluateText("return getJoystickAxes(0);"));
   EXPECT_STREQ("", Con::evaluateText("return getJoystickAxes(1);"));
   EXPECT_STREQ("", Con::evaluateText("return getJoystickAxes(-1);"));
}

TEST_F(JoystickDevices, EnablingTheJoysticksAcquiresThePad)
{
   // Capturing starts before the enabling call, so its own message is the first expected line and
   // the state report supplies the other four. The pad is active at once because SetUp had already
   // activated the devices.
   OutputCapture capture;
   EXPECT_STREQ("1", Con::evaluateText("return enableJoystick();"));
   Con::evaluateText("echoInputState();");
   EXPECT_EQ((std::vector<std::string>{"DirectInput joystick enabled.", "DirectInput is enabled and active.",
                                       "- Keyboard is enabled and inactive.", "- Mouse is disabled and inactive.",
                                       "- Joystick is enabled and active."}),
             capture.texts());
}

TEST_F(JoystickDevices, AxesAreNormalisedFromTheirRange)
{
   // The range maps linearly onto -1 to 1. For example 0 within -100 to 100 lies halfway and gives
   // 0, while both ends of each 16-bit range must give exactly -1 and 1, signed or not.
   const struct
   {
      S32 value;
      S32 minimum;
      S32 maximum;
      F32 normalised;
   } cases[] = {{0, 0, 65535, -1.0f},
                {65535, 0, 65535, 1.0f},
                {-32768, -32768, 32767, -1.0f},
                {32767, -32768, 32767, 1.0f},
                {0, -100, 100, 0.0f}};
   for (const auto& c : cases)
      EXPECT_FLOAT_EQ(c.normalised, normaliseAxis(c.value, c.minimum, c.maximum)) << c.value;
   // The range 0 to 65535 has no whole number at its centre: 32767 gives 2 * 32767 / 65535 - 1,
   // about -0.000015, so this one is compared with a tolerance.
   EXPECT_NEAR(0.0f, normaliseAxis(32767, 0, 65535), 1e-4f);
}

TEST_F(JoystickDevices, EachReadPostsEveryAxisAndWhatChanged)
{
   // The kind must be enabled first; active devices alone post nothing for the pad.
   Con::evaluateText("enableJoystick();");
   SDL_JoystickSetVirtualAxis(mPad, 0, 32767);
   SDL_JoystickSetVirtualAxis(mPad, 1, -32768);
   // Button 3 and the upward hat are already held at the first read. They post no Make then, but
   // become the state later reads compare with, which is why their Break events turn up further
   // down.
   SDL_JoystickSetVirtualButton(mPad, 3, 1);
   SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_UP);

   // The first read has nothing to compare: only the axes.
   std::vector<InputEvent> events = read();
   ASSERT_EQ(2u, events.size());
   EXPECT_EQ(InputObjectType::XAxis, events[0].objType);
   EXPECT_EQ(InputAction::Move, events[0].action);
   EXPECT_FLOAT_EQ(1.0f, events[0].fValue);
   EXPECT_EQ(InputObjectType::YAxis, events[1].objType);
   EXPECT_FLOAT_EQ(-1.0f, events[1].fValue);

   // Unchanged: the axes again, nothing else.
   EXPECT_EQ(2u, read().size());

   // Hat directions are bits that combine. Up was held before and still is, so just the added
   // Right is reported, as a Make.
   SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_UP | SDL_HAT_RIGHT);
   expectChanges({{InputObjectType::Pov, PovDirection::Right, InputAction::Make}}, readChanges());

   // Three changes fall into one read to fix their order: buttons come before hats, and the first
   // hat before the second. Centring the first hat releases both held directions, Up then Right,
   // and the second hat reports through direction codes of its own.
   SDL_JoystickSetVirtualHat(mPad, 0, SDL_HAT_CENTERED);
   SDL_JoystickSetVirtualHat(mPad, 1, SDL_HAT_DOWN);
   SDL_JoystickSetVirtualButton(mPad, 3, 0);
   expectChanges({{InputObjectType::Button, KeyCode::Button0 + 3, InputAction::Break},
                  {InputObjectType::Pov, PovDirection::Up, InputAction::Break},
                  {InputObjectType::Pov, PovDirection::Right, InputAction::Break},
                  {InputObjectType::Pov, PovDirection::SecondDown, InputAction::Make}},
                 readChanges());

   // The same press that went unreported on the first read now posts a Make, because the previous
   // read saw the button up.
   SDL_JoystickSetVirtualButton(mPad, 3, 1);
   expectChanges({{InputObjectType::Button, KeyCode::Button0 + 3, InputAction::Make}}, readChanges());
}

TEST_F(JoystickDevices, NothingIsReadWhileTheDevicesAreInactiveOrTheKindDisabled)
{
   // SetUp activated the devices but the joystick kind is not enabled yet, so nothing is posted.
   // Each later count of 2 is one Move per axis of the untouched pad.
   EXPECT_TRUE(read().empty());
   Con::evaluateText("enableJoystick();");
   EXPECT_EQ(2u, read().size());
   input().deactivateDevices();
   EXPECT_TRUE(read().empty());
   // Activating again is enough to resume: the kind stays enabled while the devices are inactive.
   input().activateDevices();
   EXPECT_EQ(2u, read().size());
   Con::evaluateText("disableJoystick();");
   EXPECT_TRUE(read().empty());
}
} // namespace

namespace
{
TEST(InputLayer, StartUpReportsTheJoystickRoad)
{
   RecordingGame game;
   game.services().installInput(std::make_unique<InputLayer>());
   OutputCapture capture;
   game.services().input().init();
   EXPECT_EQ((std::vector<std::string>{"Input Init:", "   DirectInput enabled.", ""}), capture.texts());
   // Has to come before the isEnabled() check below, because that question itself starts the
   // joysticks, as the check after it shows.
   EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
   EXPECT_TRUE(game.services().input().isEnabled());
   EXPECT_NE(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
   game.services().input().destroy();
   // Once the layer is destroyed the question answers false and no longer starts anything, so the
   // subsystem is still down on the next line.
   EXPECT_FALSE(game.services().input().isEnabled());
   EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
}

// The system's joysticks start at the first question about the devices, and
// whatever starts them answers as a start at start-up would have; the frame's
// read, releasing inactive devices and disabling ask nothing of the system.
TEST(InputLayer, TheJoysticksStartAtTheFirstQuestion)
{
   // Each row holds a script, whether running it starts the joystick subsystem, and the text it
   // returns. No virtual pad is attached here, so detection answers 0, yet asking still starts the
   // subsystem.
   const struct
   {
      const char* step;
      bool starts;
      const char* expected;
   } cases[] = {{"return isJoystickDetected();", true, "0"},
                {"return getJoystickAxes(0);", true, ""},
                {"return enableJoystick();", true, "1"},
                {"return enableMouse();", true, "1"},
                {"echoInputState();", true, ""},
                {"$enableDirectInput = 1; activateDirectInput();", true, ""},
                {"return activateKeyboard();", true, "0"},
                {"deactivateDirectInput();", false, ""},
                {"deactivateKeyboard();", true, ""},
                {"disableJoystick();", true, ""}};
   // Each row gets its own game and layer; with a shared one, the first row that starts the
   // joysticks would hide what the later rows do.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.step);
      RecordingGame game;
      game.services().installInput(std::make_unique<InputLayer>());
      InputServices& input = game.services().input();
      input.init();
      ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_JOYSTICK));
      EXPECT_STREQ(c.expected, Con::evaluateText(c.step));
      // Read before destroy(), which stops the subsystem again.
      EXPECT_EQ(c.starts, SDL_WasInit(SDL_INIT_JOYSTICK) != 0);
      input.destroy();
      // The enabling and disabling scripts change preferences in the shared console; they are put
      // back so that the rows do not depend on their order.
      Con::evaluateText("$enableDirectInput = \"\"; $pref::Input::JoystickEnabled = 0; "
                        "$pref::Input::MouseEnabled = 0; $pref::Input::KeyboardEnabled = 1;");
   }

   // The same question asked through the C++ interface, with the enabled state expected
   // afterwards. Only disable leaves the layer disabled.
   const struct
   {
      const char* step;
      void (*run)(InputServices&);
      bool starts;
      bool enabledAfter;
   } steps[] = {{"process", [](InputServices& input) { input.process(); }, false, true},
                {"deactivateDevices", [](InputServices& input) { input.deactivateDevices(); }, false, true},
                {"disable", [](InputServices& input) { input.disable(); }, false, false},
                {"enable", [](InputServices& input) { EXPECT_TRUE(input.enable()); }, true, true}};
   for (const auto& step : steps)
   {
      SCOPED_TRACE(step.step);
      RecordingGame game;
      game.services().installInput(std::make_unique<InputLayer>());
      InputServices& input = game.services().input();
      input.init();
      step.run(input);
      // Must precede the isEnabled() check, which would start the joysticks itself and make each
      // row look like a starting one.
      EXPECT_EQ(step.starts, SDL_WasInit(SDL_INIT_JOYSTICK) != 0);
      EXPECT_EQ(step.enabledAfter, input.isEnabled());
      input.destroy();
   }
}

// Without a desktop, SDL's queue is the joysticks'. Until they start, the
// pump runs as on that queue, empty: an activation it was asked for still
// activates the devices (starting the joysticks); with no input layer there
// is no queue and the pump does nothing.
TEST(InputLayer, ThePumpRunsBeforeTheJoysticksStart)
{
   RecordingGame game;
   game.services().installDisplay(std::make_unique<SdlDisplay>(nullptr));
   game.services().installInput(std::make_unique<InputLayer>());
   Con::evaluateText("$enableDirectInput = 1;");
   InputServices& input = game.services().input();
   DisplayConnection& display = game.services().display();
   display.setMessagesEnabled(true);
   input.init();
   // SDL brings up its event subsystem together with the joysticks, so this flag shows that no
   // queue exists before the pump runs.
   ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_EVENTS));
   // The call only records a request; pumpEvents() carries it out, and the devices become active
   // there.
   display.activateWindowLater();
   display.pumpEvents();
   EXPECT_TRUE(input.devicesActive());
   EXPECT_NE(0u, SDL_WasInit(SDL_INIT_JOYSTICK));

   // Destroying the layer stops the joysticks and the queue with them. The same request and pump
   // are then repeated and must leave the devices inactive.
   input.destroy();
   ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_EVENTS));
   display.activateWindowLater();
   display.pumpEvents();
   EXPECT_FALSE(input.devicesActive());
   Con::evaluateText("$enableDirectInput = \"\";");
}

// Shape names ignore letter case; a name that is none (the last shape has
// no name) pushes the arrow; the bottom of the stack stays.
TEST(CursorShapes, ScriptsPushShapesByNameAndPopAllButTheFirst)
{
   // Uses the running Game's display, not a recording game's, so the shape must be the arrow on
   // entry for the cases to mean anything.
   const DisplayConnection& display = Game->services().display();
   ASSERT_EQ(CursorShape::Arrow, display.cursorShape());
   const struct
   {
      const char* name;
      S32 shape;
   } cases[] = {{"ResizeAll", CursorShape::ResizeAll}, {"IBEAM", CursorShape::IBeam},
                {"resizenesw", CursorShape::ResizeNESW}, {"ResizeNWSE", CursorShape::Arrow},
                {"nothing", CursorShape::Arrow}};
   for (const auto& c : cases)
   {
      Con::evaluateText((std::string("inputPushCursor(\"") + c.name + "\");").c_str());
      EXPECT_EQ(c.shape, display.cursorShape()) << c.name;
      Con::evaluateText("inputPopCursor();");
   }
   // One pop more than there were pushes: the loop pairs them, so this one meets the bottom entry,
   // which has to survive.
   Con::evaluateText("inputPopCursor();");
   EXPECT_EQ(CursorShape::Arrow, display.cursorShape());
}
} // namespace
