// Scancodes and key codes, and the layout from SDL's keymap.
#include "platformLinux/sdlKeys.h"

#include "platform/keyCodes.h"

#include <array>

namespace
{
// Translates between SDL's scancodes and the engine's key codes in both directions, and reads the
// characters of the current keymap into a KeyboardLayout. KeyTables is built once from the pairs
// listed by hand and the regular runs its constructor counts out; engineKeyCode and scancodeOfKey
// only look things up in it. keyboardLayoutFromSdl goes from key code to scancode to SDL's key to
// plainCharacter, so only its result depends on the keymap.
struct KeyPair
{
   SDL_Scancode scancode;
   U16 keyCode;
};

// Keys of the same place on the keyboard; print is the system-request key
// and the numpad's separator its comma. The generic ctrl, alt and shift, and
// keys without a scancode here, have none.
const KeyPair keyPairs[] = {
   {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
   {SDL_SCANCODE_TAB, KeyCode::Tab},
   {SDL_SCANCODE_RETURN, KeyCode::Return},
   {SDL_SCANCODE_PAUSE, KeyCode::Pause},
   {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
   {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
   {SDL_SCANCODE_SPACE, KeyCode::Space},
   {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
   {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
   {SDL_SCANCODE_END, KeyCode::End},
   {SDL_SCANCODE_HOME, KeyCode::Home},
   {SDL_SCANCODE_LEFT, KeyCode::Left},
   {SDL_SCANCODE_UP, KeyCode::Up},
   {SDL_SCANCODE_RIGHT, KeyCode::Right},
   {SDL_SCANCODE_DOWN, KeyCode::Down},
   {SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
   {SDL_SCANCODE_INSERT, KeyCode::Insert},
   {SDL_SCANCODE_DELETE, KeyCode::Delete},
   {SDL_SCANCODE_HELP, KeyCode::Help},
   {SDL_SCANCODE_GRAVE, KeyCode::Tilde},
   {SDL_SCANCODE_MINUS, KeyCode::Minus},
   {SDL_SCANCODE_EQUALS, KeyCode::Equals},
   {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
   {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
   {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
   {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
   {SDL_SCANCODE_APOSTROPHE, KeyCode::Apostrophe},
   {SDL_SCANCODE_COMMA, KeyCode::Comma},
   {SDL_SCANCODE_PERIOD, KeyCode::Period},
   {SDL_SCANCODE_SLASH, KeyCode::Slash},
   {SDL_SCANCODE_KP_MULTIPLY, KeyCode::NumpadMultiply},
   {SDL_SCANCODE_KP_PLUS, KeyCode::NumpadAdd},
   {SDL_SCANCODE_KP_COMMA, KeyCode::NumpadSeparator},
   {SDL_SCANCODE_KP_MINUS, KeyCode::NumpadMinus},
   {SDL_SCANCODE_KP_PERIOD, KeyCode::NumpadDecimal},
   {SDL_SCANCODE_KP_DIVIDE, KeyCode::NumpadDivide},
   {SDL_SCANCODE_KP_ENTER, KeyCode::NumpadEnter},
   {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
   {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
   {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
   {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
   {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
   {SDL_SCANCODE_RALT, KeyCode::RightAlt},
   {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
   {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
   {SDL_SCANCODE_LGUI, KeyCode::LeftWindow},
   {SDL_SCANCODE_RGUI, KeyCode::RightWindow},
   {SDL_SCANCODE_APPLICATION, KeyCode::Apps},
   {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::LessThan},
};

// The highest key code a scancode gives.
const U16 highestKeyCode = KeyCode::LessThan;

struct KeyTables
{
   std::array<U16, SDL_NUM_SCANCODES> keyCodes{};
   // Indexed by key code, with room up to highestKeyCode itself. A key added above
   // KeyCode::LessThan needs that constant raised first, as add() writes without a bounds check.
   std::array<SDL_Scancode, highestKeyCode + 1> scancodes{};

   void add(SDL_Scancode scancode, U16 keyCode)
   {
      // Both directions are written together, so the pairs have to stay one to one: a scancode or
      // key code added twice would overwrite one table and leave the old entry in the other.
      keyCodes[scancode] = keyCode;
      scancodes[keyCode] = scancode;
   }

   KeyTables()
   {
      scancodes.fill(SDL_SCANCODE_UNKNOWN);
      for (const KeyPair& pair : keyPairs)
         add(pair.scancode, pair.keyCode);
      // SDL counts the digits from 1, with 0 after 9, and the numpad's alike.
      add(SDL_SCANCODE_0, KeyCode::Digit0);
      add(SDL_SCANCODE_KP_0, KeyCode::Numpad0);
      // The first step pairs SDL_SCANCODE_1 with Digit0 + 1, the last SDL_SCANCODE_1 + 8, which is
      // 9, with Digit0 + 9.
      for (int i = 1; i <= 9; ++i)
      {
         add(SDL_Scancode(SDL_SCANCODE_1 + i - 1), U16(KeyCode::Digit0 + i));
         add(SDL_Scancode(SDL_SCANCODE_KP_1 + i - 1), U16(KeyCode::Numpad0 + i));
      }
      for (int i = 0; i < 26; ++i)
         add(SDL_Scancode(SDL_SCANCODE_A + i), U16(KeyCode::A + i));
      // F1 to F12 and F13 to F24 are two separate runs in SDL, so each step fills one key of both:
      // i = 11 gives F12 and F24.
      for (int i = 0; i < 12; ++i)
      {
         add(SDL_Scancode(SDL_SCANCODE_F1 + i), U16(KeyCode::F1 + i));
         add(SDL_Scancode(SDL_SCANCODE_F13 + i), U16(KeyCode::F13 + i));
      }
   }
};

const KeyTables& keyTables()
{
   // Built at the first lookup, so a lookup made during another file's static initialisation still
   // finds the tables filled.
   static const KeyTables tables;
   return tables;
}

// What SDL's keymap has the key give alone, as the layout stores it.
U16 plainCharacter(SDL_Keycode key)
{
   // Tested first, as escape is below the space and the next test would drop it.
   if (key == SDLK_ESCAPE)
      return 27;
   // Keys without a character, such as the arrows, carry the mask bit; tab (9) and return (13) are
   // below the space; anything above 0xFFFF wouldn't fit the U16. All of them give 0, for no
   // character.
   if ((key & SDLK_SCANCODE_MASK) || key < ' ' || key == SDLK_DELETE || key > 0xFFFF)
      return 0;
   return U16(key);
}
} // namespace

U16 engineKeyCode(SDL_Scancode scancode)
{
   return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? keyTables().keyCodes[scancode] : 0;
}

SDL_Scancode scancodeOfKey(U16 keyCode)
{
   // The bound is inclusive because the array has highestKeyCode + 1 entries.
   return keyCode <= highestKeyCode ? keyTables().scancodes[keyCode] : SDL_SCANCODE_UNKNOWN;
}

KeyboardLayout keyboardLayoutFromSdl()
{
   U16 plain[KeyboardLayout::KeyCount] = {};
   for (U16 keyCode = KeyboardLayout::FirstKey; keyCode <= KeyboardLayout::LastKey; ++keyCode)
   {
      const SDL_Scancode scancode = scancodeOfKey(keyCode);
      // A key without a scancode keeps the 0 the array started with, the same as a key that gives
      // no character.
      if (scancode != SDL_SCANCODE_UNKNOWN)
         plain[keyCode - KeyboardLayout::FirstKey] = plainCharacter(SDL_GetKeyFromScancode(scancode));
   }
   return KeyboardLayout::fromPlainCharacters(plain);
}
