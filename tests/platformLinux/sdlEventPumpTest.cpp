// The SDL pump without a display: keys with their engine codes, modifiers and
// characters, text from an input method, mouse motion, buttons and wheel,
// the locked mouse's relative moves, arrival order and the quit request.
#include "sdlPumpFixture.h"

#include "platform/keyCodes.h"
#include "platform/platform.h"

namespace
{
// What a key event is expected to carry.
struct ExpectedKey
{
   U16 keyCode;
   U8 action;
   U16 character;
   U8 modifier;
};

// Compares keyboard events field by field, with keyCode held against objInst and character against
// ascii. A failed assertion leaves this helper, not the test that called it.
void expectKeys(const std::vector<ExpectedKey>& expected, const std::vector<InputEvent>& received)
{
   // Must be fatal: the loop indexes both lists by the expected size and would read past the end
   // of a shorter one.
   ASSERT_EQ(expected.size(), received.size());
   for (size_t i = 0; i < expected.size(); ++i)
   {
      SCOPED_TRACE(testing::Message() << "event " << i);
      const InputEvent& event = received[i];
      EXPECT_EQ(InputDeviceType::Keyboard, event.deviceType);
      EXPECT_EQ(InputObjectType::Key, event.objType);
      EXPECT_EQ(0u, event.deviceInst);
      EXPECT_EQ(expected[i].keyCode, event.objInst);
      EXPECT_EQ(expected[i].action, event.action);
      EXPECT_EQ(expected[i].character, event.ascii);
      EXPECT_EQ(expected[i].modifier, event.modifier);
      // Makes and repeats carry 1, breaks carry 0.
      EXPECT_EQ(expected[i].action == InputAction::Break ? 0.0f : 1.0f, event.fValue);
   }
}

using SdlEventPump = SdlPumpFixture;

// A shift key's own make and break carry modifier 0, while the A pressed in between carries
// RightShift. The release of A has no text of its own, yet repeats the 'A' its press was given.
TEST_F(SdlEventPump, KeysCarryTheModifiersHeldAndTheCharacterTheyGave)
{
   push(keyEvent(true, SDL_SCANCODE_RSHIFT));
   push(keyEvent(true, SDL_SCANCODE_A));
   // A text event belongs to the key press queued just before it, so the order of these two pushes
   // matters.
   push(textEvent("A"));
   push(keyEvent(false, SDL_SCANCODE_A));
   push(keyEvent(false, SDL_SCANCODE_RSHIFT));
   // Enter and Return are pushed without text and still give character 13.
   push(keyEvent(true, SDL_SCANCODE_KP_ENTER));
   push(keyEvent(true, SDL_SCANCODE_RETURN));
   expectKeys({{KeyCode::RightShift, InputAction::Make, 0, 0},
               {KeyCode::A, InputAction::Make, 'A', InputModifier::RightShift},
               {KeyCode::A, InputAction::Break, 'A', InputModifier::RightShift},
               {KeyCode::RightShift, InputAction::Break, 0, 0},
               {KeyCode::NumpadEnter, InputAction::Make, 13, 0},
               {KeyCode::Return, InputAction::Make, 13, 0}},
              pumpInput());
}

// The last repeat and the release come without text, so their 'q' must be remembered from the
// earlier events of the same key.
TEST_F(SdlEventPump, AHeldKeyMakesRepeatsAndBreaks)
{
   push(keyEvent(true, SDL_SCANCODE_Q));
   push(textEvent("q"));
   push(keyEvent(true, SDL_SCANCODE_Q, true));
   push(textEvent("q"));
   push(keyEvent(true, SDL_SCANCODE_Q, true));
   push(keyEvent(false, SDL_SCANCODE_Q));
   // Letter codes run in alphabetical order from A: 'q' - 'a' is 16, so Q is A + 16.
   expectKeys({{KeyCode::A + ('q' - 'a'), InputAction::Make, 'q', 0},
               {KeyCode::A + ('q' - 'a'), InputAction::Repeat, 'q', 0},
               {KeyCode::A + ('q' - 'a'), InputAction::Repeat, 'q', 0},
               {KeyCode::A + ('q' - 'a'), InputAction::Break, 'q', 0}},
              pumpInput());
}

// Backspace, Tab and Escape give characters 8, 9 and 27 with no text event. The other keys give 0,
// the digit keys too, since their characters would come as text. A scan code that maps to
// KeyCode::None still yields a make and a break.
TEST_F(SdlEventPump, KeysWithoutTextGetTheirCodesAndControlCharacters)
{
   const struct
   {
      SDL_Scancode scancode;
      U16 keyCode;
      U16 character;
   } cases[] = {
      {SDL_SCANCODE_F1, KeyCode::F1, 0},
      {SDL_SCANCODE_F24, KeyCode::F24, 0},
      {SDL_SCANCODE_PRINTSCREEN, KeyCode::Print, 0},
      {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace, 8},
      {SDL_SCANCODE_TAB, KeyCode::Tab, 9},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape, 27},
      {SDL_SCANCODE_GRAVE, KeyCode::Tilde, 0},
      {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::LessThan, 0},
      {SDL_SCANCODE_KP_COMMA, KeyCode::NumpadSeparator, 0},
      {SDL_SCANCODE_KP_PERIOD, KeyCode::NumpadDecimal, 0},
      {SDL_SCANCODE_KP_0, KeyCode::Numpad0, 0},
      {SDL_SCANCODE_0, KeyCode::Digit0, 0},
      {SDL_SCANCODE_APPLICATION, KeyCode::Apps, 0},
      {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock, 0},
      {SDL_SCANCODE_MUTE, KeyCode::None, 0},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
      push(keyEvent(true, c.scancode));
      // Releasing the key within the same round leaves nothing held for the next case.
      push(keyEvent(false, c.scancode));
      expectKeys({{c.keyCode, InputAction::Make, c.character, 0}, {c.keyCode, InputAction::Break, c.character, 0}},
                 pumpInput());
   }
}

// C is the third letter, so Control+C gives code A + 2 and character 3. Z would give 26 by the
// same count, but with Alt held as well it gives 0.
TEST_F(SdlEventPump, ControlWithALetterGivesItsControlCharacterButNotWithAlt)
{
   push(keyEvent(true, SDL_SCANCODE_LCTRL));
   push(keyEvent(true, SDL_SCANCODE_C));
   push(keyEvent(true, SDL_SCANCODE_RALT));
   push(keyEvent(true, SDL_SCANCODE_Z));
   const U8 controlAndAlt = InputModifier::LeftControl | InputModifier::RightAlt;
   expectKeys({{KeyCode::LeftControl, InputAction::Make, 0, 0},
               {KeyCode::A + 2, InputAction::Make, 3, InputModifier::LeftControl},
               {KeyCode::RightAlt, InputAction::Make, 0, 0},
               {KeyCode::Z, InputAction::Make, 0, controlAndAlt}},
              pumpInput());
   // No key was released, so the display still reports both modifiers after the pump.
   EXPECT_EQ(controlAndAlt, display().modifiers());
}

// Each step is pumped by itself so that the state is read after one event. The first make turns
// Caps Lock on, its repeat and release leave it on, and the second make turns it off.
TEST_F(SdlEventPump, CapsLockTogglesOnItsMakeOnly)
{
   ASSERT_FALSE(display().isCapsLockOn());
   const struct
   {
      SDL_Event event;
      bool on;
   } steps[] = {
      {keyEvent(true, SDL_SCANCODE_CAPSLOCK), true},  {keyEvent(true, SDL_SCANCODE_CAPSLOCK, true), true},
      {keyEvent(false, SDL_SCANCODE_CAPSLOCK), true}, {keyEvent(true, SDL_SCANCODE_CAPSLOCK), false},
      {keyEvent(false, SDL_SCANCODE_CAPSLOCK), false},
   };
   for (const auto& step : steps)
   {
      push(step.event);
      pump();
      EXPECT_EQ(step.on, display().isCapsLockOn());
   }
   // The toggle and the held key are separate states; this asks whether the key is down, and it
   // was released last.
   EXPECT_FALSE(display().isKeyDown(KeyCode::CapsLock));
}

// The bytes C3 A9 are U+00E9, one unit. F0 9F 98 80 is U+1F600, which UTF-16 splits: less 0x10000
// it leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00. Each unit gets its own
// make and break with key code 0, but a backspace sent as text carries the Backspace code.
TEST_F(SdlEventPump, TextWithoutAKeyMakesAndBreaksEachUtf16Unit)
{
   push(textEvent("\xC3\xA9"));
   push(textEvent("\xF0\x9F\x98\x80"));
   push(textEvent("\b"));
   expectKeys({{0, InputAction::Make, 0xE9, 0},
               {0, InputAction::Break, 0xE9, 0},
               {0, InputAction::Make, 0xD83D, 0},
               {0, InputAction::Break, 0xD83D, 0},
               {0, InputAction::Make, 0xDE00, 0},
               {0, InputAction::Break, 0xDE00, 0},
               {KeyCode::Backspace, InputAction::Make, 8, 0},
               {KeyCode::Backspace, InputAction::Break, 8, 0}},
              [this] {
                 // expectKeys wants 1 on a make and 0 on a break, so the values are overwritten
                 // with those and this test checks nothing about them.
                 std::vector<InputEvent> events = pumpInput();
                 // Text from an input method carries no value.
                 for (InputEvent& event : events)
                    event.fValue = event.action == InputAction::Break ? 0.0f : 1.0f;
                 return events;
              }());
}

// A key whose text is two units (beyond the first 65,536 characters) keeps
// no character; its text comes as the input method's.
TEST_F(SdlEventPump, AKeyPairsOnlyWithTextOfOneUnit)
{
   push(keyEvent(true, SDL_SCANCODE_E));
   push(textEvent("\xF0\x9F\x98\x80"));
   const std::vector<InputEvent> events = pumpInput();
   // One make for the E without a character, then a make and a break for each of the two units:
   // 0xD83D at 1 and 2, 0xDE00 at 3 and 4.
   ASSERT_EQ(5u, events.size());
   EXPECT_EQ(KeyCode::A + 4, events[0].objInst);
   EXPECT_EQ(0, events[0].ascii);
   EXPECT_EQ(0xD83D, events[1].ascii);
   EXPECT_EQ(0xDE00, events[4].ascii);
}

TEST_F(SdlEventPump, MotionCarriesThePositionAndTheModifiersHeld)
{
   push(keyEvent(true, SDL_SCANCODE_LSHIFT));
   push(motionEvent(10, 20, 1, 1));
   // Taken with pump, since pumpInput would drop the motion event. The first event received is the
   // Shift key's make.
   const std::vector<ReceivedEvent> received = pump();
   ASSERT_EQ(2u, received.size());
   ASSERT_EQ(MouseMotionEventType, received[1].type);
   EXPECT_EQ(10, received[1].motion.xPos);
   EXPECT_EQ(20, received[1].motion.yPos);
   EXPECT_EQ(InputModifier::LeftShift, received[1].motion.modifier);
}

// The value is y times 120, so -2 gives -240. A flipped wheel changes the sign, and y of 0 posts
// no event at all.
TEST_F(SdlEventPump, TheWheelMovesTheZAxisInStepsOf120)
{
   const struct
   {
      S32 y;
      bool flipped;
      std::vector<F32> values;
   } cases[] = {{1, false, {120}}, {-2, false, {-240}}, {1, true, {-120}}, {0, false, {}}};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "y " << c.y << (c.flipped ? " flipped" : ""));
      push(wheelEvent(c.y, c.flipped));
      const std::vector<InputEvent> events = pumpInput();
      ASSERT_EQ(c.values.size(), events.size());
      for (size_t i = 0; i < events.size(); ++i)
      {
         EXPECT_EQ(InputDeviceType::Mouse, events[i].deviceType);
         EXPECT_EQ(InputObjectType::ZAxis, events[i].objType);
         EXPECT_EQ(InputAction::Move, events[i].action);
         EXPECT_EQ(c.values[i], events[i].fValue);
      }
   }
}

// Nine events go in and seven come out, as the side button's press and release leave no trace. The
// last press has a click count of 2 and still arrives as an ordinary make.
TEST_F(SdlEventPump, ButtonsMakeAndBreakTheirKeysAndSideButtonsAreDropped)
{
   push(buttonEvent(true, SDL_BUTTON_LEFT));
   push(buttonEvent(true, SDL_BUTTON_RIGHT));
   push(buttonEvent(true, SDL_BUTTON_MIDDLE));
   push(buttonEvent(true, SDL_BUTTON_X1));
   push(buttonEvent(false, SDL_BUTTON_X1));
   push(buttonEvent(false, SDL_BUTTON_MIDDLE));
   push(buttonEvent(false, SDL_BUTTON_RIGHT));
   push(buttonEvent(false, SDL_BUTTON_LEFT));
   push(buttonEvent(true, SDL_BUTTON_LEFT, 2));
   const struct
   {
      U16 button;
      U8 action;
   } expected[] = {{KeyCode::MouseLeft, InputAction::Make},    {KeyCode::MouseRight, InputAction::Make},
                   {KeyCode::MouseMiddle, InputAction::Make},  {KeyCode::MouseMiddle, InputAction::Break},
                   {KeyCode::MouseRight, InputAction::Break},  {KeyCode::MouseLeft, InputAction::Break},
                   {KeyCode::MouseLeft, InputAction::Make}};
   const std::vector<InputEvent> events = pumpInput();
   ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), events.size());
   for (size_t i = 0; i < events.size(); ++i)
   {
      SCOPED_TRACE(testing::Message() << "event " << i);
      EXPECT_EQ(InputDeviceType::Mouse, events[i].deviceType);
      EXPECT_EQ(InputObjectType::Button, events[i].objType);
      EXPECT_EQ(expected[i].button, events[i].objInst);
      EXPECT_EQ(expected[i].action, events[i].action);
      EXPECT_EQ(expected[i].action == InputAction::Make ? 1.0f : 0.0f, events[i].fValue);
   }
}

// While locked, the mouse reports relative moves and not positions: the x steps 2 and 3 become one
// move of 5. The y steps add up to 0, so the Y axis posts nothing.
TEST_F(SdlEventPump, ALockedMouseGathersItsMotionIntoOneMovePerAxis)
{
   display().setMouseLocked(true);
   push(motionEvent(50, 50, 2, 0));
   push(motionEvent(53, 50, 3, 0));
   std::vector<ReceivedEvent> received = pump();
   ASSERT_EQ(1u, received.size());
   ASSERT_EQ(InputEventType, received[0].type);
   EXPECT_EQ(InputObjectType::XAxis, received[0].input.objType);
   EXPECT_EQ(InputAction::Move, received[0].input.action);
   EXPECT_EQ(5.0f, received[0].input.fValue);

   // A button posts the motion before it, so the click lands where the
   // mouse went.
   push(motionEvent(53, 54, 0, 4));
   push(buttonEvent(true, SDL_BUTTON_LEFT));
   received = pump();
   ASSERT_EQ(2u, received.size());
   EXPECT_EQ(InputObjectType::YAxis, received[0].input.objType);
   EXPECT_EQ(4.0f, received[0].input.fValue);
   EXPECT_EQ(KeyCode::MouseLeft, received[1].input.objInst);

   // Once unlocked, motion is again a position event and no axis move.
   display().setMouseLocked(false);
   push(motionEvent(7, 8, 1, 1));
   received = pump();
   ASSERT_EQ(1u, received.size());
   EXPECT_EQ(MouseMotionEventType, received[0].type);
}

// Messages that piled up arrive as they happened: a press and its release
// queued together never come as a release and then a press.
TEST_F(SdlEventPump, EventsQueuedTogetherArriveOldestFirst)
{
   // Keys and buttons are mixed to show that the order holds across devices, not just within one.
   push(keyEvent(true, SDL_SCANCODE_SPACE));
   push(keyEvent(false, SDL_SCANCODE_SPACE));
   push(buttonEvent(true, SDL_BUTTON_LEFT));
   push(buttonEvent(false, SDL_BUTTON_LEFT));
   const std::vector<InputEvent> events = pumpInput();
   ASSERT_EQ(4u, events.size());
   EXPECT_EQ(KeyCode::Space, events[0].objInst);
   EXPECT_EQ(InputAction::Make, events[0].action);
   EXPECT_EQ(KeyCode::Space, events[1].objInst);
   EXPECT_EQ(InputAction::Break, events[1].action);
   EXPECT_EQ(KeyCode::MouseLeft, events[2].objInst);
   EXPECT_EQ(InputAction::Make, events[2].action);
   EXPECT_EQ(KeyCode::MouseLeft, events[3].objInst);
   EXPECT_EQ(InputAction::Break, events[3].action);
}

// The A queued before the quit is still delivered, followed by the exit request. The B queued
// after it must stay in SDL's queue.
TEST_F(SdlEventPump, AQuitEndsThePumpAndLeavesLaterEventsQueued)
{
   SDL_Event quit{};
   quit.type = SDL_QUIT;
   push(keyEvent(true, SDL_SCANCODE_A));
   push(quit);
   push(keyEvent(true, SDL_SCANCODE_B));
   // Goes through the platform's own entry point, not the fixture's pump, so the events are
   // fetched separately below.
   Platform::process();
   const std::vector<ReceivedEvent> received = takeReceived();
   ASSERT_EQ(2u, received.size());
   EXPECT_EQ(KeyCode::A, received[0].input.objInst);
   EXPECT_EQ(ExitRequestEventType, received[1].type);
   SDL_Event left;
   // Peeking copies the event and leaves it queued; TearDown's flush discards it. At most one
   // event is asked for, so the 1 means that something is left, and the next checks show it is the
   // B.
   ASSERT_EQ(1, SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
   EXPECT_EQ(SDL_KEYDOWN, left.type);
   EXPECT_EQ(SDL_SCANCODE_B, left.key.keysym.scancode);
}

// Before platform start-up and after its shut-down the queue is only emptied.
TEST_F(SdlEventPump, WhileMessagesAreOffThePumpOnlyEmptiesTheQueue)
{
   // SetUp turned messages on, so they have to be turned off again here.
   display().setMessagesEnabled(false);
   push(keyEvent(true, SDL_SCANCODE_A));
   EXPECT_TRUE(pump().empty());
   // With a null buffer, a peek returns the number of queued events. It must be 0: the key was
   // taken off the queue, not left for later.
   EXPECT_EQ(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
}
} // namespace
