// The names bindings are written in: devices, modifier words and prefixes,
// keys (by the keyboard layout's characters, the character names and the
// key-name table) and the trigger texts made of them.
#include "input/actionMap.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "core/unicode.h"
#include "platform/keyboardLayout.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

namespace
{
// One row of the table that translates both ways. parseLongName goes from name to type and code,
// while getKeyString goes from code to name and compares the code alone, not the type.
struct KeyName
{
   const char* name;
   U8 objectType;
   // What the trigger's code becomes: a key or button code, or for the axis and pov rows an axis
   // type or a direction.
   U16 code;
};

// Searched in order, ignoring letter case: of two names of one code the first
// is the one a code is written as.
const KeyName keyNames[] = {
   {"backspace", InputObjectType::Key, KeyCode::Backspace},
   {"tab", InputObjectType::Key, KeyCode::Tab},
   {"return", InputObjectType::Key, KeyCode::Return},
   {"enter", InputObjectType::Key, KeyCode::Return},
   {"shift", InputObjectType::Key, KeyCode::Shift},
   {"ctrl", InputObjectType::Key, KeyCode::Control},
   {"alt", InputObjectType::Key, KeyCode::Alt},
   {"pause", InputObjectType::Key, KeyCode::Pause},
   {"capslock", InputObjectType::Key, KeyCode::CapsLock},
   {"escape", InputObjectType::Key, KeyCode::Escape},
   {"space", InputObjectType::Key, KeyCode::Space},
   {"pagedown", InputObjectType::Key, KeyCode::PageDown},
   {"pageup", InputObjectType::Key, KeyCode::PageUp},
   {"end", InputObjectType::Key, KeyCode::End},
   {"home", InputObjectType::Key, KeyCode::Home},
   {"left", InputObjectType::Key, KeyCode::Left},
   {"up", InputObjectType::Key, KeyCode::Up},
   {"right", InputObjectType::Key, KeyCode::Right},
   {"down", InputObjectType::Key, KeyCode::Down},
   {"print", InputObjectType::Key, KeyCode::Print},
   {"insert", InputObjectType::Key, KeyCode::Insert},
   {"delete", InputObjectType::Key, KeyCode::Delete},
   {"help", InputObjectType::Key, KeyCode::Help},
   {"win_lwindow", InputObjectType::Key, KeyCode::LeftWindow},
   {"win_rwindow", InputObjectType::Key, KeyCode::RightWindow},
   {"win_apps", InputObjectType::Key, KeyCode::Apps},
   {"cmd", InputObjectType::Key, KeyCode::Alt},
   {"opt", InputObjectType::Key, KeyCode::Option},
   {"lopt", InputObjectType::Key, KeyCode::LeftOption},
   {"ropt", InputObjectType::Key, KeyCode::RightOption},
   {"numpad0", InputObjectType::Key, KeyCode::Numpad0},
   {"numpad1", InputObjectType::Key, KeyCode::Numpad0 + 1},
   {"numpad2", InputObjectType::Key, KeyCode::Numpad0 + 2},
   {"numpad3", InputObjectType::Key, KeyCode::Numpad0 + 3},
   {"numpad4", InputObjectType::Key, KeyCode::Numpad0 + 4},
   {"numpad5", InputObjectType::Key, KeyCode::Numpad0 + 5},
   {"numpad6", InputObjectType::Key, KeyCode::Numpad0 + 6},
   {"numpad7", InputObjectType::Key, KeyCode::Numpad0 + 7},
   {"numpad8", InputObjectType::Key, KeyCode::Numpad0 + 8},
   {"numpad9", InputObjectType::Key, KeyCode::Numpad9},
   {"numpadmult", InputObjectType::Key, KeyCode::NumpadMultiply},
   {"numpadadd", InputObjectType::Key, KeyCode::NumpadAdd},
   {"numpadsep", InputObjectType::Key, KeyCode::NumpadSeparator},
   {"numpadminus", InputObjectType::Key, KeyCode::NumpadMinus},
   {"numpaddecimal", InputObjectType::Key, KeyCode::NumpadDecimal},
   {"numpaddivide", InputObjectType::Key, KeyCode::NumpadDivide},
   {"numpadenter", InputObjectType::Key, KeyCode::NumpadEnter},
   {"f1", InputObjectType::Key, KeyCode::F1},
   {"f2", InputObjectType::Key, KeyCode::F1 + 1},
   {"f3", InputObjectType::Key, KeyCode::F1 + 2},
   {"f4", InputObjectType::Key, KeyCode::F1 + 3},
   {"f5", InputObjectType::Key, KeyCode::F1 + 4},
   {"f6", InputObjectType::Key, KeyCode::F1 + 5},
   {"f7", InputObjectType::Key, KeyCode::F1 + 6},
   {"f8", InputObjectType::Key, KeyCode::F1 + 7},
   {"f9", InputObjectType::Key, KeyCode::F1 + 8},
   {"f10", InputObjectType::Key, KeyCode::F1 + 9},
   {"f11", InputObjectType::Key, KeyCode::F1 + 10},
   {"f12", InputObjectType::Key, KeyCode::F12},
   {"f13", InputObjectType::Key, KeyCode::F13},
   {"f14", InputObjectType::Key, KeyCode::F13 + 1},
   {"f15", InputObjectType::Key, KeyCode::F13 + 2},
   {"f16", InputObjectType::Key, KeyCode::F13 + 3},
   {"f17", InputObjectType::Key, KeyCode::F13 + 4},
   {"f18", InputObjectType::Key, KeyCode::F13 + 5},
   {"f19", InputObjectType::Key, KeyCode::F13 + 6},
   {"f20", InputObjectType::Key, KeyCode::F13 + 7},
   {"f21", InputObjectType::Key, KeyCode::F13 + 8},
   {"f22", InputObjectType::Key, KeyCode::F13 + 9},
   {"f23", InputObjectType::Key, KeyCode::F13 + 10},
   {"f24", InputObjectType::Key, KeyCode::F24},
   {"numlock", InputObjectType::Key, KeyCode::NumLock},
   {"scrolllock", InputObjectType::Key, KeyCode::ScrollLock},
   {"lshift", InputObjectType::Key, KeyCode::LeftShift},
   {"rshift", InputObjectType::Key, KeyCode::RightShift},
   {"lcontrol", InputObjectType::Key, KeyCode::LeftControl},
   {"rcontrol", InputObjectType::Key, KeyCode::RightControl},
   {"lalt", InputObjectType::Key, KeyCode::LeftAlt},
   {"ralt", InputObjectType::Key, KeyCode::RightAlt},
   {"tilde", InputObjectType::Key, KeyCode::Tilde},
   {"minus", InputObjectType::Key, KeyCode::Minus},
   {"equals", InputObjectType::Key, KeyCode::Equals},
   {"lbracket", InputObjectType::Key, KeyCode::LeftBracket},
   {"rbracket", InputObjectType::Key, KeyCode::RightBracket},
   {"backslash", InputObjectType::Key, KeyCode::Backslash},
   {"semicolon", InputObjectType::Key, KeyCode::Semicolon},
   {"apostrophe", InputObjectType::Key, KeyCode::Apostrophe},
   {"comma", InputObjectType::Key, KeyCode::Comma},
   {"period", InputObjectType::Key, KeyCode::Period},
   {"slash", InputObjectType::Key, KeyCode::Slash},
   {"lessthan", InputObjectType::Key, KeyCode::LessThan},
   {"button0", InputObjectType::Button, KeyCode::Button0},
   {"button1", InputObjectType::Button, KeyCode::Button0 + 1},
   {"button2", InputObjectType::Button, KeyCode::Button0 + 2},
   {"button3", InputObjectType::Button, KeyCode::Button0 + 3},
   {"button4", InputObjectType::Button, KeyCode::Button0 + 4},
   {"button5", InputObjectType::Button, KeyCode::Button0 + 5},
   {"button6", InputObjectType::Button, KeyCode::Button0 + 6},
   {"button7", InputObjectType::Button, KeyCode::Button0 + 7},
   {"button8", InputObjectType::Button, KeyCode::Button0 + 8},
   {"button9", InputObjectType::Button, KeyCode::Button0 + 9},
   {"button10", InputObjectType::Button, KeyCode::Button0 + 10},
   {"button11", InputObjectType::Button, KeyCode::Button0 + 11},
   {"button12", InputObjectType::Button, KeyCode::Button0 + 12},
   {"button13", InputObjectType::Button, KeyCode::Button0 + 13},
   {"button14", InputObjectType::Button, KeyCode::Button0 + 14},
   {"button15", InputObjectType::Button, KeyCode::Button0 + 15},
   {"button16", InputObjectType::Button, KeyCode::Button0 + 16},
   {"button17", InputObjectType::Button, KeyCode::Button0 + 17},
   {"button18", InputObjectType::Button, KeyCode::Button0 + 18},
   {"button19", InputObjectType::Button, KeyCode::Button0 + 19},
   {"button20", InputObjectType::Button, KeyCode::Button0 + 20},
   {"button21", InputObjectType::Button, KeyCode::Button0 + 21},
   {"button22", InputObjectType::Button, KeyCode::Button0 + 22},
   {"button23", InputObjectType::Button, KeyCode::Button0 + 23},
   {"button24", InputObjectType::Button, KeyCode::Button0 + 24},
   {"button25", InputObjectType::Button, KeyCode::Button0 + 25},
   {"button26", InputObjectType::Button, KeyCode::Button0 + 26},
   {"button27", InputObjectType::Button, KeyCode::Button0 + 27},
   {"button28", InputObjectType::Button, KeyCode::Button0 + 28},
   {"button29", InputObjectType::Button, KeyCode::Button0 + 29},
   {"button30", InputObjectType::Button, KeyCode::Button0 + 30},
   {"button31", InputObjectType::Button, KeyCode::Button31},
   {"xaxis", InputObjectType::Pov, InputObjectType::XAxis},
   {"yaxis", InputObjectType::Pov, InputObjectType::YAxis},
   {"zaxis", InputObjectType::Pov, InputObjectType::ZAxis},
   {"rxaxis", InputObjectType::Pov, InputObjectType::RXAxis},
   {"ryaxis", InputObjectType::Pov, InputObjectType::RYAxis},
   {"rzaxis", InputObjectType::Pov, InputObjectType::RZAxis},
   {"slider", InputObjectType::Pov, InputObjectType::Slider},
   {"xpov", InputObjectType::Pov, PovDirection::X},
   {"ypov", InputObjectType::Pov, PovDirection::Y},
   {"upov", InputObjectType::Pov, PovDirection::Up},
   {"dpov", InputObjectType::Pov, PovDirection::Down},
   {"lpov", InputObjectType::Pov, PovDirection::Left},
   {"rpov", InputObjectType::Pov, PovDirection::Right},
   {"xpov2", InputObjectType::Pov, PovDirection::SecondX},
   {"ypov2", InputObjectType::Pov, PovDirection::SecondY},
   {"upov2", InputObjectType::Pov, PovDirection::SecondUp},
   {"dpov2", InputObjectType::Pov, PovDirection::SecondDown},
   {"lpov2", InputObjectType::Pov, PovDirection::SecondLeft},
   {"rpov2", InputObjectType::Pov, PovDirection::SecondRight},
   {"anykey", InputObjectType::Key, U16(ActionMap::AnyKey)},
};

// Ties a word to a character instead of to a key. Which key it means is asked of the keyboard
// layout when the word is parsed, so the same word can give different keys on different layouts.
struct CharacterName
{
   const char* name;
   U16 character;
};

// Characters a binding text names rather than writes: those that would not
// read back inside a quoted trigger, or look alike.
const CharacterName characterNames[] = {
   {"space", 32},     {"doublequote", 34}, {"apostrophe", 39}, {"comma", 44},  {"minus", 45}, {"period", 46},
   {"backslash", 92}, {"grave", 96},       {"super2", 178},    {"super3", 179}, {"acute", 180},
};

// A modifier combination and the text written for it. The trailing blank is part of the text: the
// key name is appended straight after it, and parseInputTrigger splits at that blank.
struct ModifierPrefix
{
   // Made of whole left and right pairs, so a value must be normalized before it is compared with
   // this.
   U32 modifiers;
   const char* prefix;
};

// The four pairs give 15 combinations besides none, and each has its row. The alt pair is written
// "alt" on its own but "cmd" when the opt pair is also held; both words parse to the same
// modifiers, so either text reads back.
const ModifierPrefix modifierPrefixes[] = {
   {0x03, "shift "},         {0x0C, "ctrl "},           {0x0F, "shift-ctrl "},         {0x30, "alt "},
   {0x33, "shift-alt "},     {0x3C, "ctrl-alt "},       {0x3F, "shift-ctrl-alt "},     {0xC0, "opt "},
   {0xC3, "shift-opt "},     {0xCC, "ctrl-opt "},       {0xCF, "shift-ctrl-opt "},     {0xF0, "cmd-opt "},
   {0xF3, "cmd-shift-opt "}, {0xFC, "cmd-ctrl-opt "},   {0xFF, "cmd-shift-ctrl-opt "},
};

// A device word without its number: "joystick1" is matched by the word and the rest is read as the
// instance.
struct DeviceWord
{
   const char* word;
   U32 deviceType;
};

// No word here begins with another, so the order does not affect the prefix search. A new word
// that extends an old one would have to come before it.
const DeviceWord deviceWords[] = {
   {"keyboard", InputDeviceType::Keyboard},
   {"mouse", InputDeviceType::Mouse},
   {"joystick", InputDeviceType::Joystick},
};

// The characters a key's name may be: the printable code points up to 255.
bool isNameableCharacter(U32 character)
{
   // The space, 32, falls outside, so it is written through the key table and not as a bare blank,
   // which would read back as the end of the modifiers.
   return (character >= 33 && character <= 126) || character == 145 || character == 146 ||
          (character >= 160 && character <= 255);
}

// Asks the layout for the key that gives the character. On failure the code is left unchanged, so
// callers can go on to another way of finding it.
bool keyOfCharacter(U32 character, U16& code)
{
   const U16 layoutKey = Input::getKeyCode(U16(character));
   // A result below the digit keys counts as no key for this character.
   if (layoutKey < KeyCode::Digit0)
      return false;
   code = layoutKey;
   return true;
}

// A name of one code point: the layout's key for it, or a letter or digit by
// its place.
bool parseCharacterName(U32 character, InputTrigger& trigger)
{
   // Set before a key is known, so a false return leaves the trigger partly filled and the caller
   // must not use it.
   trigger.objectType = InputObjectType::Key;
   // The layout is asked first, so that a letter means the key that types it there. The arithmetic
   // below is the fallback when the layout has no answer.
   if (isNameableCharacter(character) && keyOfCharacter(character, trigger.code))
      return true;
   // Limited to ASCII, where the letters are consecutive. Both cases give one key: 'Q' is lowered
   // to 'q', 16 places after 'a', which makes KeyCode::A + 16.
   if (character < 128 && isAlpha(S32(character)))
   {
      trigger.code = U16(KeyCode::A + (toLowerAscii(char(character)) - 'a'));
      return true;
   }
   if (character < 128 && isDigit(S32(character)))
   {
      // '7' is 7 places after '0', giving Digit0 + 7.
      trigger.code = U16(KeyCode::Digit0 + (character - '0'));
      return true;
   }
   return false;
}

// Tries the character words first and the key table second. Words such as "apostrophe", "comma"
// and "minus" are in both: the layout's key wins, and the table's fixed code serves when the
// layout has none. "grave" is in the first list alone, so it fails on a layout without that
// character.
bool parseLongName(const char* name, InputTrigger& trigger)
{
   for (const CharacterName& entry : characterNames)
   {
      // Both tests are in one condition so that a matching word without a key does not end the
      // search, but falls through to the key table.
      if (compareStringNoCase(entry.name, name) == 0 && keyOfCharacter(entry.character, trigger.code))
      {
         trigger.objectType = InputObjectType::Key;
         return true;
      }
   }
   for (const KeyName& entry : keyNames)
   {
      // Several names may share a code here, such as "return" and "enter", or "alt" and "cmd";
      // they all parse to the same trigger.
      if (compareStringNoCase(entry.name, name) == 0)
      {
         trigger.objectType = entry.objectType;
         trigger.code = entry.code;
         return true;
      }
   }
   return false;
}

// The word is a piece of a longer text and is not terminated at its end, so its length comes with
// it. An unknown word gives 0, which adds no modifier: "foo-ctrl a" reads as "ctrl a".
U32 modifierOfWord(const char* word, size_t length)
{
   struct ModifierWord
   {
      const char* word;
      U32 modifiers;
   };
   static const ModifierWord words[] = {
      {"shift", ActionMap::ShiftModifiers},
      {"ctrl", ActionMap::ControlModifiers},
      {"alt", ActionMap::AltModifiers},
      {"cmd", ActionMap::AltModifiers},
      {"opt", ActionMap::OptionModifiers},
   };
   // The lengths must agree as well. Comparing the first characters alone would accept "sh" as
   // "shift".
   for (const ModifierWord& entry : words)
      if (stringLength(entry.word) == length && compareStringNoCaseN(entry.word, word, length) == 0)
         return entry.modifiers;
   return 0;
}
} // namespace

// Widens either side of a modifier to the whole pair, so that the left and right keys count as the
// same. With the pairs as in the prefix table, 0x05 (one shift, one ctrl) becomes 0x0F. Bits
// outside the four pairs are dropped.
U32 ActionMap::normalizeModifiers(U32 modifiers)
{
   U32 normalized = 0;
   for (U32 pair : {U32(ShiftModifiers), U32(ControlModifiers), U32(AltModifiers), U32(OptionModifiers)})
      if (modifiers & pair)
         normalized |= pair;
   return normalized;
}

// Normalizes first because the table holds whole pairs: 0x01 becomes 0x03 and gives "shift ". With
// no modifiers no row matches and the prefix is empty, so the result can be put before a key name
// without a test.
const char* ActionMap::modifierPrefix(U32 modifiers)
{
   const U32 normalized = normalizeModifiers(modifiers);
   for (const ModifierPrefix& entry : modifierPrefixes)
      if (entry.modifiers == normalized)
         return entry.prefix;
   return "";
}

// Matches the start of the name against the device words, ignoring case, then reads the instance
// from what follows: "joystick1" matches 8 characters and leaves "1". The outputs are written on
// success alone.
bool ActionMap::getDeviceInfo(const char* name, U32& deviceType, U32& deviceInstance)
{
   for (const DeviceWord& entry : deviceWords)
   {
      const size_t length = stringLength(entry.word);
      if (compareStringNoCaseN(name, entry.word, length) != 0)
         continue;
      const S32 instance = parseInt(name + length);
      deviceType = entry.deviceType;
      // A negative number becomes instance 0, since the instance is unsigned.
      deviceInstance = instance < 0 ? 0 : U32(instance);
      return true;
   }
   return false;
}

// The reverse of getDeviceInfo. The keyboard is written without a number, so its instance does not
// show in the name. For an unknown type the error is printed and name keeps its old content.
bool ActionMap::getDeviceName(U32 deviceType, U32 deviceInstance, std::string& name)
{
   char text[16];
   switch (deviceType)
   {
   case InputDeviceType::Mouse:
      formatString(text, sizeof(text), "mouse%d", S32(deviceInstance));
      break;
   case InputDeviceType::Keyboard:
      formatString(text, sizeof(text), "keyboard");
      break;
   case InputDeviceType::Joystick:
      formatString(text, sizeof(text), "joystick%d", S32(deviceInstance));
      break;
   default:
      Con::printError("ActionMap::getDeviceName: unknown device type specified, %d (inst: %d)", S32(deviceType),
                      S32(deviceInstance));
      return false;
   }
   name = text;
   return true;
}

// Splits the text at the first blank: before it stand modifier words joined by '-', after it the
// key name. "shift-ctrl a" gives the shift and ctrl pairs and the name "a". Without a blank the
// whole text is the name, so a lone "-" is a key and not a separator.
bool ActionMap::parseInputTrigger(const char* text, InputTrigger& trigger)
{
   // The modifiers are gathered with |= below, so what an earlier use left in the trigger must be
   // cleared first.
   trigger = InputTrigger();
   const char* name = text;
   if (const char* blank = findChar(text, ' '))
   {
      for (const char* word = text; word < blank;)
      {
         const char* end = word;
         while (end < blank && *end != '-')
            ++end;
         trigger.modifiers |= U8(modifierOfWord(word, size_t(end - word)));
         // Steps over the '-'. After the last word end is the blank itself, so this lands beyond
         // it and the loop stops.
         word = end + 1;
      }
      name = blank + 1;
   }
   // Reached by an empty text and by one that ends at its blank, such as "ctrl ".
   if (!*name)
      return false;
   U32 bytes = 0;
   const U32 character = oneUTF8toUTF32(name, &bytes);
   // The end of the string right after the first code point means a single character, however many
   // bytes it takes. So "f" goes to the character lookup and "f1" to the names, and a two-byte
   // letter such as "é" still counts as one character.
   if (name[bytes] == '\0')
      return parseCharacterName(character, trigger);
   return parseLongName(name, trigger);
}

// Looks for a name in order: the character the layout gives, then letters and digits by their
// place, then the key table. The first two mirror parseCharacterName, so that a written name leads
// back to the key. On failure name is left unchanged.
bool ActionMap::getKeyString(U32 code, std::string& name)
{
   // The layout takes a 16-bit code. A larger one would be cut down to some other key's code, so
   // it gets 0, which is not nameable, and goes on to the checks below.
   const U32 character = code <= 0xFFFF ? Input::getAscii(U16(code), KeyboardLayout::Plain) : 0;
   if (isNameableCharacter(character))
   {
      // Characters with a word are written as that word: 44 becomes "comma", not ",".
      for (const CharacterName& entry : characterNames)
      {
         if (entry.character == character)
         {
            name = entry.name;
            return true;
         }
      }
      // Four bytes hold the longest UTF-8 sequence. No terminator is needed because assign is
      // given the length.
      char encoded[4];
      name.assign(encoded, oneUTF32toUTF8(character, encoded));
      return true;
   }
   if (code >= KeyCode::A && code <= KeyCode::Z)
   {
      name.assign(1, char('a' + (code - KeyCode::A)));
      return true;
   }
   if (code >= KeyCode::Digit0 && code <= KeyCode::Digit9)
   {
      name.assign(1, char('0' + (code - KeyCode::Digit0)));
      return true;
   }
   for (const KeyName& entry : keyNames)
   {
      // The first row with the code wins, so the return key is written "return" and not "enter",
      // and the alt key "alt" and not "cmd".
      if (entry.code == code)
      {
         name = entry.name;
         return true;
      }
   }
   Con::printError("ActionMap::getKeyString: no string for action %d", S32(code));
   return false;
}

// Gives the event in the form parseInputTrigger reads, such as "shift a". When the key has no name
// the result is empty, and getKeyString has already printed the error.
const char* ActionMap::describeInputEvent(const InputEvent& event)
{
   std::string keyName;
   if (!getKeyString(event.objInst, keyName))
      return "";
   const std::string description = std::string(modifierPrefix(event.modifier)) + keyName;
   return Con::copyResultText(description.c_str());
}

// Turns a device and an action text into a target, stopping at the first that fails. The name in
// who also switches the messages: null makes failures silent, for callers that report in their own
// way or not at all. After a false return the target may be partly filled.
bool ActionMap::parseBindTarget(const char* device, const char* action, const char* who, BindTarget& target)
{
   if (!getDeviceInfo(device, target.deviceType, target.deviceInstance))
   {
      if (who)
         Con::printNormal("%s: unknown device: %s", who, device);
      return false;
   }
   if (!parseInputTrigger(action, target.trigger))
   {
      if (who)
         Con::printNormal("Could not create a description for binding: %s", action);
      return false;
   }
   // Leaves whole pairs in the target, the form normalizeModifiers gives, so a target does not
   // depend on which side was meant.
   target.trigger.modifiers = U8(normalizeModifiers(target.trigger.modifiers));
   return true;
}
