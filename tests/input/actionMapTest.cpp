// Action maps below the scripts' own view: input events posted into
// processAction, handleGlobalEvent and handleEvent against script functions
// that write down what they receive; values, matching, routing through the
// global map and the pushed maps, releases that outlive their map's state,
// scripts that change the map from inside a press, and the names of keys.
#include "input/actionMap.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/keyCodes.h"
#include "support/consoleCapture.h"
#include "support/inputEvents.h"
#include "support/simTest.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
::testing::Environment* const gActionMapTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// A press carries the value 1 and a release the value 0; the bindings turn these into what the
// script functions receive.
InputEvent press(U16 code, U8 modifier = 0)
{
   return inputEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, InputAction::Make, 1.0f, modifier);
}

InputEvent release(U16 code, U8 modifier = 0)
{
   return inputEvent(InputDeviceType::Keyboard, InputObjectType::Key, code, InputAction::Break, 0.0f, modifier);
}

// For a move the axis is the object type and the code is left at 0; the value is passed as it
// stands, before dead zone or scale.
InputEvent move(U16 deviceType, U16 axis, F32 value)
{
   return inputEvent(deviceType, axis, 0, InputAction::Move, value);
}

// Letter codes are consecutive, so w is A + 22.
const U16 keyW = KeyCode::A + ('w' - 'a');
const U16 keyB = KeyCode::A + 1;

// Bindings call script functions that append to $fired, and each test compares that text. Held
// keys are counted for all maps together, not per map, which is why TearDown checks that none is
// left over.
class ActionMapTest : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      // Makes the map that global() finds by name and that handleGlobalEvent asks.
      ActionMap::createGlobal();
      // f, g and h write down their name and the value they receive.
      run("function f(%v) { $fired = $fired @ \"f\" @ %v @ \" \"; }"
          "function g(%v) { $fired = $fired @ \"g\" @ %v @ \" \"; }"
          "function h(%v) { $fired = $fired @ \"h\" @ %v @ \" \"; }"
          "$fired = \"\";");
   }

   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }

   // What fired since the last call.
   static std::string fired()
   {
      // The text is copied before the variable is emptied, so each check sees only what fired
      // since the one before.
      const std::string text = Con::readVariable("$fired");
      Con::writeVariable("$fired", "");
      return text;
   }

   // Gives null both for a name that finds nothing and for an object that is no action map.
   static ActionMap* map(const char* name) { return dynamic_cast<ActionMap*>(Sim::lookupObject(name)); }
   static ActionMap* global() { return map("GlobalActionMap"); }

   // A new map M with the bindings of the script (which names it M).
   static ActionMap* makeMap(const std::string& bindings)
   {
      // The map is not pushed, so handleEvent does not reach it: tests either call processAction
      // on it directly or push it themselves.
      run("new ActionMap(M);" + bindings);
      return map("M");
   }

   // Every press and release ends before the next test starts.
   void TearDown() override
   {
      EXPECT_EQ(0u, ActionMap::heldCount());
      SimTest::TearDown();
   }
};
} // namespace

TEST_F(ActionMapTest, BindingFlagsTurnTheEventValueIntoTheValuePassedOn)
{
   struct Case
   {
      const char* binding;
      std::vector<InputEvent> events;
      const char* expected;
   };
   const U16 joystick = InputDeviceType::Joystick;
   const U16 mouse = InputDeviceType::Mouse;
   const Case cases[] = {
      {"M.bind(keyboard, w, R, f);", {press(keyW), release(keyW)}, "f1 f-1 "},
      {"M.bind(keyboard, w, I, f);", {press(keyW), release(keyW)}, "f0 f1 "},
      {"M.bind(keyboard, w, RI, f);", {press(keyW), release(keyW)}, "f-1 f1 "},
      {"M.bind(keyboard, w, S, 2, f);", {press(keyW), release(keyW)}, "f2 f0 "},
      {"M.bind(joystick0, yaxis, S, 2, f);", {move(joystick, InputObjectType::YAxis, 0.25f)}, "f0.5 "},
      {"M.bind(joystick0, xaxis, DIS, \"-0.1 0.1\", 2, f);",
       {move(joystick, InputObjectType::XAxis, 0.04f), move(joystick, InputObjectType::XAxis, 0.3f)},
       "f0 f-0.6 "},
      {"M.bind(mouse0, xaxis, D, \"-5 5\", f);", {move(mouse, InputObjectType::XAxis, 3.0f)}, "f3 "},
      {"M.bind(joystick0, xaxis, D, \"-5 5\", f);", {move(joystick, InputObjectType::XAxis, 3.0f)}, "f0 "},
   };
   for (const Case& c : cases)
   {
      ActionMap* m = makeMap(c.binding);
      ASSERT_NE(nullptr, m) << c.binding;
      for (const InputEvent& event : c.events)
         EXPECT_TRUE(m->processAction(event)) << c.binding;
      EXPECT_EQ(c.expected, fired()) << c.binding;
      // The next case makes a map of the same name, so this one has to go first.
      m->deleteSelf();
   }
}

TEST_F(ActionMapTest, AMoveBoundToNoFunctionIsTakenWithoutACallAndARepeatIsNotTaken)
{
   ActionMap* m = makeMap("M.bind(mouse0, xaxis, \"\"); M.bind(keyboard, w, f);");
   // Catches console output from here on, to show that the empty function name is not tried as a
   // call and complained about.
   OutputCapture capture;
   EXPECT_TRUE(m->processAction(move(InputDeviceType::Mouse, InputObjectType::XAxis, 4.0f)));
   // The key is bound, yet a repeat is refused; only presses and releases go through a key
   // binding.
   EXPECT_FALSE(m->processAction(inputEvent(InputDeviceType::Keyboard, InputObjectType::Key, keyW,
                                            InputAction::Repeat, 1.0f)));
   EXPECT_EQ("", fired());
   EXPECT_TRUE(capture.texts().empty());
}

TEST_F(ActionMapTest, ModifiersMatchEitherKeyOfAPairAndFallBackToTheUnmodifiedBinding)
{
   ActionMap* m = makeMap("M.bind(keyboard, \"shift w\", f); M.bind(keyboard, a, g);");
   const U8 leftShift = InputModifier::LeftShift;
   const U8 rightShift = InputModifier::RightShift;
   const U16 keyA = KeyCode::A;

   // The binding says just "shift", so the left and the right key must each set it off.
   for (U8 shift : {leftShift, rightShift})
   {
      EXPECT_TRUE(m->processAction(press(keyW, shift)));
      EXPECT_TRUE(m->processAction(release(keyW, shift)));
   }
   EXPECT_EQ("f1 f0 f1 f0 ", fired());

   // No "shift a": the plain binding takes shift+a, and its release too (the
   // modifiers may have changed by then).
   EXPECT_TRUE(m->processAction(press(keyA, leftShift)));
   // The release comes without the modifier its press had and still reaches g, since it follows
   // the held key and not a new match.
   EXPECT_TRUE(m->processAction(release(keyA)));
   EXPECT_EQ("g1 g0 ", fired());

   // Plain w has no binding; with both bound shift+w takes the shift one.
   EXPECT_FALSE(m->processAction(press(keyW)));
   // Adding plain w does not replace "shift w"; the two bindings stand side by side and the closer
   // match wins.
   run("M.bind(keyboard, w, h);");
   EXPECT_TRUE(m->processAction(press(keyW, leftShift)));
   EXPECT_TRUE(m->processAction(release(keyW, leftShift)));
   EXPECT_TRUE(m->processAction(press(keyW)));
   EXPECT_TRUE(m->processAction(release(keyW)));
   EXPECT_EQ("f1 f0 h1 h0 ", fired());
}

TEST_F(ActionMapTest, AnyKeyTakesLettersAndFunctionKeysWithItsOwnModifiersOnly)
{
   ActionMap* m = makeMap("M.bind(keyboard, anykey, f); M.bind(keyboard, \"ctrl anykey\", g);");
   struct Case
   {
      U16 code;
      U8 modifier;
      const char* expected;
   };
   // Digits, space and return are not taken by anykey, while letters and function keys are. The
   // last row uses the right control key, which matches "ctrl" as well as the left one would.
   const Case cases[] = {
      {KeyCode::A, 0, "f1 f0 "},
      {KeyCode::F1, 0, "f1 f0 "},
      {KeyCode::Digit0 + 1, 0, ""},
      {KeyCode::Space, 0, ""},
      {KeyCode::Return, 0, ""},
      {KeyCode::A, InputModifier::RightControl, "g1 g0 "},
   };
   for (const Case& c : cases)
   {
      // An empty expectation also means that neither event is taken: a press that nothing took
      // leaves no held key, so its release finds nothing either.
      const bool taken = c.expected[0] != '\0';
      EXPECT_EQ(taken, m->processAction(press(c.code, c.modifier))) << c.code;
      EXPECT_EQ(taken, m->processAction(release(c.code, c.modifier))) << c.code;
      EXPECT_EQ(c.expected, fired()) << c.code;
   }
   run("M.unbind(keyboard, anykey);");
   // Shift+a falls back to modifiers 0, where nothing is bound any more; the
   // ctrl binding wants ctrl.
   EXPECT_FALSE(m->processAction(press(KeyCode::A, InputModifier::LeftShift)));
}

TEST_F(ActionMapTest, PointOfViewDirectionsAndButtonsFireTheirBindings)
{
   ActionMap* m = makeMap("M.bind(joystick0, upov, f); M.bind(joystick0, dpov2, g);"
                          "M.bind(joystick0, button0, h); M.bind(joystick0, button31, h);"
                          "M.bind(mouse0, button1, f);");
   struct Case
   {
      U16 deviceType;
      U16 objectType;
      U16 code;
      const char* expected;
   };
   // The rows for the down direction and the left mouse button have no binding and must fire
   // nothing, which shows that codes of one kind are told apart. Button0 and Button31 are both
   // bound to h.
   const Case cases[] = {
      {InputDeviceType::Joystick, InputObjectType::Pov, PovDirection::Up, "f1 f0 "},
      {InputDeviceType::Joystick, InputObjectType::Pov, PovDirection::Down, ""},
      {InputDeviceType::Joystick, InputObjectType::Pov, PovDirection::SecondDown, "g1 g0 "},
      {InputDeviceType::Joystick, InputObjectType::Button, KeyCode::Button0, "h1 h0 "},
      {InputDeviceType::Joystick, InputObjectType::Button, KeyCode::Button31, "h1 h0 "},
      {InputDeviceType::Mouse, InputObjectType::Button, KeyCode::MouseRight, "f1 f0 "},
      {InputDeviceType::Mouse, InputObjectType::Button, KeyCode::MouseLeft, ""},
   };
   for (const Case& c : cases)
   {
      m->processAction(inputEvent(c.deviceType, c.objectType, c.code, InputAction::Make, 1.0f));
      m->processAction(inputEvent(c.deviceType, c.objectType, c.code, InputAction::Break, 0.0f));
      EXPECT_EQ(c.expected, fired()) << c.code;
   }
}

TEST_F(ActionMapTest, TheGlobalMapIsAskedFirstThenThePushedMapsNewestFirst)
{
   // With the global map alone there is nothing to hand on to.
   run("GlobalActionMap.bind(keyboard, a, f);");
   // handleEvent does not ask the global map, so the press is refused here although the global map
   // binds it; the next line shows the global route taking it.
   EXPECT_FALSE(ActionMap::handleEvent(press(KeyCode::A)));
   EXPECT_TRUE(ActionMap::handleGlobalEvent(press(KeyCode::A)));
   EXPECT_TRUE(ActionMap::handleGlobalEvent(release(KeyCode::A)));
   EXPECT_EQ("f1 f0 ", fired());

   // Newer is pushed last and lies on top. Both maps bind w, so h wins there, while b is bound
   // only in Older and has to fall through to it.
   run("new ActionMap(Older); Older.bind(keyboard, w, g); Older.bind(keyboard, b, g); Older.push();"
       "new ActionMap(Newer); Newer.bind(keyboard, w, h); Newer.push();");
   EXPECT_FALSE(ActionMap::handleGlobalEvent(press(keyW)));
   EXPECT_TRUE(ActionMap::handleEvent(press(keyW)));
   // The release is delivered by handleGlobalEvent even though a pushed map took the press,
   // because held keys are looked up there, ahead of the maps.
   EXPECT_TRUE(ActionMap::handleGlobalEvent(release(keyW)));
   EXPECT_TRUE(ActionMap::handleEvent(press(keyB)));
   EXPECT_TRUE(ActionMap::handleGlobalEvent(release(keyB)));
   EXPECT_EQ("h1 h0 g1 g0 ", fired());

   // Pushing again moves Older to the top; popping takes a map out.
   run("Older.push();");
   EXPECT_TRUE(ActionMap::handleEvent(press(keyW)));
   EXPECT_TRUE(ActionMap::handleGlobalEvent(release(keyW)));
   run("Older.pop(); Newer.pop();");
   // No map takes this press, so no key is held and no release is needed before TearDown.
   EXPECT_FALSE(ActionMap::handleEvent(press(keyW)));
   EXPECT_EQ("g1 g0 ", fired());
   // The one map left in the active set is the global map.
   EXPECT_EQ(1u, Sim::activeActionMapSet()->count());
}

TEST_F(ActionMapTest, AHeldKeyDeliversItsReleaseWithItsTransformToWhatTookThePress)
{
   struct Case
   {
      const char* whileHeld;
   };
   // Each script changes what a fresh press of w would find: the map is popped, rebound, unbound,
   // covered by another or deleted. The release must still go to f in all five.
   const Case cases[] = {
      {"M.pop();"},
      {"M.bind(keyboard, w, g);"},
      {"M.unbind(keyboard, w);"},
      {"new ActionMap(Cover); Cover.bind(keyboard, w, h); Cover.push();"},
      {"M.delete();"},
   };
   for (const Case& c : cases)
   {
      // RI turns a press into -1 and a release into 1. A release that lost its transform would
      // give f0 and be noticed.
      run("new ActionMap(M); M.bind(keyboard, w, RI, f); M.push();");
      EXPECT_TRUE(ActionMap::handleEvent(press(keyW))) << c.whileHeld;
      run(c.whileHeld);
      EXPECT_TRUE(ActionMap::handleGlobalEvent(release(keyW))) << c.whileHeld;
      EXPECT_EQ("f-1 f1 ", fired()) << c.whileHeld;
      // One case has already deleted M and only one makes Cover, so both are checked before being
      // deleted.
      run("if (isObject(M)) M.delete(); if (isObject(Cover)) Cover.delete();");
   }
}

TEST_F(ActionMapTest, ASecondPressOfAHeldKeyReplacesItsEntry)
{
   ActionMap* m = makeMap("M.bind(keyboard, w, f);");
   EXPECT_TRUE(m->processAction(press(keyW)));
   // Rebinds the key while it is held, so the second press goes to g with a scale of 3.
   run("M.bind(keyboard, w, S, 3, g);");
   EXPECT_TRUE(m->processAction(press(keyW)));
   // There is one entry per held key, so the second press overwrites the first. The release then
   // reaches g alone, as 0 * 3 = 0, and a further release finds nothing.
   EXPECT_EQ(1u, ActionMap::heldCount());
   EXPECT_TRUE(m->processAction(release(keyW)));
   EXPECT_FALSE(m->processAction(release(keyW)));
   EXPECT_EQ("f1 g3 g0 ", fired());
}

TEST_F(ActionMapTest, ABoundObjectDeletedBeforeThePressOrTheReleaseIsNotCalled)
{
   // The method writes down its calls like f, g and h do, but runs on an object, which can
   // disappear while the binding remains.
   run("function Target::hit(%this, %v) { $fired = $fired @ \"hit\" @ %v @ \" \"; }"
       "new ScriptObject(Target);");
   ActionMap* m = makeMap("M.bindObj(keyboard, w, hit, Target);");

   EXPECT_TRUE(m->processAction(press(keyW)));
   EXPECT_TRUE(m->processAction(release(keyW)));
   EXPECT_EQ("hit1 hit0 ", fired());

   EXPECT_TRUE(m->processAction(press(keyW)));
   run("Target.delete();");
   // The release is still taken although there is no object left to call, so the key does not stay
   // held.
   EXPECT_TRUE(m->processAction(release(keyW)));
   EXPECT_EQ("hit1 ", fired());

   // A new object of the same name is not the bound one.
   run("new ScriptObject(Target);");
   // The binding keeps to the object it was made with and not to its name, so the event is taken
   // but the new Target hears nothing.
   EXPECT_TRUE(m->processAction(press(keyW)));
   EXPECT_TRUE(m->processAction(release(keyW)));
   EXPECT_EQ("", fired());
}

TEST_F(ActionMapTest, AScriptRunByAPressMayChangeOrDeleteItsOwnMap)
{
   struct Case
   {
      const char* makeCommand;
   };
   // The first script adds 50 bindings, 25 plain and 25 with ctrl, to the map whose binding is
   // just being carried out, so its storage may move or grow in the middle of the press. The
   // others remove the binding, the map, or its place among the pushed maps.
   const Case cases[] = {
      {"for ($i = 0; $i < 25; $i++) { M.bind(keyboard, \"button\" @ $i, f); M.bind(keyboard, \"ctrl button\" @ $i, "
       "f); }"},
      {"M.unbind(keyboard, w);"},
      {"M.delete();"},
      {"M.pop();"},
   };
   for (const Case& c : cases)
   {
      run("new ActionMap(M); M.push();");
      ActionMap* m = map("M");
      // Binds a pair of commands in place of a function: the first runs on the press, the second
      // on the release. The make commands write nothing, so "break " alone is expected.
      m->bindCommands(BindTarget{InputDeviceType::Keyboard, 0, InputTrigger{0, InputObjectType::Key, keyW}},
                      c.makeCommand, "$fired = $fired @ \"break \";");
      EXPECT_TRUE(ActionMap::handleEvent(press(keyW))) << c.makeCommand;
      EXPECT_TRUE(ActionMap::handleGlobalEvent(release(keyW))) << c.makeCommand;
      // The first release has used up the held entry, so a second one is refused.
      EXPECT_FALSE(ActionMap::handleGlobalEvent(release(keyW))) << c.makeCommand;
      EXPECT_EQ("break ", fired()) << c.makeCommand;
      run("if (isObject(M)) M.delete();");
   }

   // A bound function that deletes its map gets its release all the same.
   run("function dropMap(%v) { $fired = $fired @ \"drop\" @ %v @ \" \"; if (isObject(M)) M.delete(); }"
       "new ActionMap(M); M.bind(keyboard, w, S, 2, dropMap); M.push();");
   EXPECT_TRUE(ActionMap::handleEvent(press(keyW)));
   // The map is already gone between the press and the release; the held entry has to carry
   // function and scale by itself, and gives 0 * 2 = 0 on release.
   EXPECT_EQ(nullptr, map("M"));
   EXPECT_TRUE(ActionMap::handleGlobalEvent(release(keyW)));
   EXPECT_EQ("drop2 drop0 ", fired());
}

TEST_F(ActionMapTest, EventsAreDescribedByTheirModifierPrefixAndKeyName)
{
   struct Case
   {
      U16 code;
      U8 modifier;
      const char* expected;
   };
   // The prefix lists shift before ctrl and does not say which key of the pair was down. The last
   // two rows use codes of a direction and an axis in a key event: the name depends on the code
   // alone.
   const Case cases[] = {
      {keyW, InputModifier::LeftShift | InputModifier::RightControl, "shift-ctrl w"},
      {KeyCode::Tilde, 0, "grave"},
      {KeyCode::Minus, InputModifier::LeftAlt, "alt minus"},
      {KeyCode::Digit0 + 1, 0, "1"},
      {KeyCode::LessThan, 0, "<"},
      {KeyCode::Numpad0, 0, "numpad0"},
      {KeyCode::Return, 0, "return"},
      {KeyCode::Alt, 0, "alt"},
      {PovDirection::SecondLeft, 0, "lpov2"},
      {InputObjectType::Slider, 0, "slider"},
   };
   for (const Case& c : cases)
   {
      InputEvent event = press(c.code, c.modifier);
      EXPECT_STREQ(c.expected, ActionMap::describeInputEvent(event)) << c.code;
   }

   OutputCapture capture;
   // Code 200 has no name, so the description is empty and one line is printed. getKeyString
   // prints the same line again, hence the two equal lines expected below.
   EXPECT_STREQ("", ActionMap::describeInputEvent(press(200)));
   std::string name;
   EXPECT_FALSE(ActionMap::getKeyString(200, name));
   EXPECT_EQ(std::vector<std::string>(2, "ActionMap::getKeyString: no string for action 200"), capture.texts());
}

TEST_F(ActionMapTest, TriggersParseToModifiersAndCodesThatNameThemBack)
{
   struct Case
   {
      const char* text;
      U8 modifiers;
      U16 code;
   };
   // A modifier word stands for both keys of its pair: shift and ctrl together set four bits,
   // 0x0F. Alt and cmd name the same pair, so "alt-cmd" gives only the two bits of 0x30. An
   // unknown word such as foo is skipped, letter case does not matter, "!" means the key of the
   // digit 1 without adding shift, and a lone "-" is the minus key and no separator.
   const Case cases[] = {
      {"shift-ctrl w", 0x0F, keyW},
      {"alt-cmd q", 0x30, KeyCode::A + ('q' - 'a')},
      {"foo w", 0x00, keyW},
      {"!", 0x00, KeyCode::Digit0 + 1},
      {"W", 0x00, keyW},
      {"-", 0x00, KeyCode::Minus},
      {"space", 0x00, KeyCode::Space},
      {"grave", 0x00, KeyCode::Tilde},
      {"TILDE", 0x00, KeyCode::Tilde},
      {"opt xaxis", 0xC0, InputObjectType::XAxis},
      {"cmd", 0x00, KeyCode::Alt},
   };
   for (const Case& c : cases)
   {
      InputTrigger trigger;
      ASSERT_TRUE(ActionMap::parseInputTrigger(c.text, trigger)) << c.text;
      EXPECT_EQ(c.modifiers, ActionMap::normalizeModifiers(trigger.modifiers)) << c.text;
      EXPECT_EQ(c.code, trigger.code) << c.text;
   }
   // Refused are names nobody knows, a modifier without a key after it, empty text and single
   // characters outside ASCII.
   for (const char* refused : {"\xc3\xb6", "nosuchkey", "shift ", "", "\xff"})
   {
      InputTrigger trigger;
      EXPECT_FALSE(ActionMap::parseInputTrigger(refused, trigger)) << refused;
   }

   // Every code a key-name row or the layout names reads back as itself.
   std::vector<U32> codes = {ActionMap::AnyKey};
   for (U32 code = 1; code <= PovDirection::SecondRight; ++code)
      codes.push_back(code);
   for (U32 code : codes)
   {
      std::string name;
      {
         // Codes without a name print a line each, which this swallows. The inner scope ends the
         // capture before the checks that follow.
         OutputCapture quiet;
         if (!ActionMap::getKeyString(code, name))
            continue;
      }
      InputTrigger trigger;
      // Several names may lead to one code, but the name given for a code must always lead back to
      // that code.
      ASSERT_TRUE(ActionMap::parseInputTrigger(name.c_str(), trigger)) << name;
      EXPECT_EQ(code, trigger.code) << name;
   }
}

TEST_F(ActionMapTest, DevicesAreNamedWithoutAKeyboardNumber)
{
   struct Case
   {
      const char* name;
      U32 type;
      U32 instance;
   };
   // The name is matched without regard to case, and the number after it becomes the instance. A
   // missing number and a negative one both give 0.
   const Case cases[] = {
      {"Keyboard2", InputDeviceType::Keyboard, 2},
      {"joystick1", InputDeviceType::Joystick, 1},
      {"joystick-1", InputDeviceType::Joystick, 0},
      {"mouse", InputDeviceType::Mouse, 0},
   };
   for (const Case& c : cases)
   {
      U32 type = 0;
      // Starts at 9 so that an expected 0 must have been written by the call.
      U32 instance = 9;
      ASSERT_TRUE(ActionMap::getDeviceInfo(c.name, type, instance)) << c.name;
      EXPECT_EQ(c.type, type) << c.name;
      EXPECT_EQ(c.instance, instance) << c.name;
   }
   U32 type = 0;
   U32 instance = 0;
   EXPECT_FALSE(ActionMap::getDeviceInfo("gamepad", type, instance));

   std::string name;
   // The instance is dropped for a keyboard, so 3 still gives "keyboard", whereas a mouse keeps
   // its number.
   EXPECT_TRUE(ActionMap::getDeviceName(InputDeviceType::Keyboard, 3, name));
   EXPECT_EQ("keyboard", name);
   EXPECT_TRUE(ActionMap::getDeviceName(InputDeviceType::Mouse, 1, name));
   EXPECT_EQ("mouse1", name);
   OutputCapture capture;
   // An unknown type fails and says so with both numbers, while the unknown device name above
   // simply returns false.
   EXPECT_FALSE(ActionMap::getDeviceName(7, 2, name));
   EXPECT_EQ(std::vector<std::string>{"ActionMap::getDeviceName: unknown device type specified, 7 (inst: 2)"},
             capture.texts());
}
