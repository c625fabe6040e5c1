// The keyboard-layout table, its US layout and the rules of its shifted
// characters, and the application's layout as Input answers from it.
#include "platform/keyboardLayout.h"

#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"

#include <algorithm>

namespace
{
struct UsKey
{
   U16 keyCode;
   U16 plain;
   U16 shifted;
};

// Every key of the US layout that gives a character (the letters are added
// apart). The numpad's keys give none: their keys are named, not typed.
const UsKey usKeys[] = {
   {KeyCode::Escape, 27, 27},         {KeyCode::Space, ' ', ' '},
   {KeyCode::Digit0 + 0, '0', ')'},   {KeyCode::Digit0 + 1, '1', '!'},
   {KeyCode::Digit0 + 2, '2', '@'},   {KeyCode::Digit0 + 3, '3', '#'},
   {KeyCode::Digit0 + 4, '4', '$'},   {KeyCode::Digit0 + 5, '5', '%'},
   {KeyCode::Digit0 + 6, '6', '^'},   {KeyCode::Digit0 + 7, '7', '&'},
   {KeyCode::Digit0 + 8, '8', '*'},   {KeyCode::Digit0 + 9, '9', '('},
   {KeyCode::Tilde, '`', '~'},        {KeyCode::Minus, '-', '_'},
   {KeyCode::Equals, '=', '+'},       {KeyCode::LeftBracket, '[', '{'},
   {KeyCode::RightBracket, ']', '}'}, {KeyCode::Backslash, '\\', '|'},
   {KeyCode::Semicolon, ';', ':'},    {KeyCode::Apostrophe, '\'', '"'},
   {KeyCode::Comma, ',', '<'},        {KeyCode::Period, '.', '>'},
   {KeyCode::Slash, '/', '?'},        {KeyCode::LessThan, '<', '>'},
};

U32 indexOf(U16 keyCode)
{
   return U32(keyCode - KeyboardLayout::FirstKey);
}

bool isLayoutKey(U16 keyCode)
{
   return keyCode >= KeyboardLayout::FirstKey && keyCode <= KeyboardLayout::LastKey;
}

KeyboardLayout makeUsLayout()
{
   U16 plain[KeyboardLayout::KeyCount] = {};
   for (const UsKey& key : usKeys)
      plain[indexOf(key.keyCode)] = key.plain;
   for (U16 letter = 0; letter < 26; ++letter)
      plain[indexOf(U16(KeyCode::A + letter))] = U16('a' + letter);
   return KeyboardLayout::fromPlainCharacters(plain);
}

const UsKey* findUsKey(U16 keyCode)
{
   for (const UsKey& key : usKeys)
      if (key.keyCode == keyCode)
         return &key;
   return nullptr;
}
} // namespace

U16 upperCaseLetter(U16 c)
{
   if (c >= 'a' && c <= 'z')
      return U16(c - 0x20);
   // Latin-1: à-þ but the division sign.
   if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
      return U16(c - 0x20);
   if (c == 0xFF)
      return 0x178;
   // Latin Extended-A pairs its cases: upper on the even code point from
   // U+0100, on the odd one in U+0139-U+0148 and U+0179-U+017E; dotless i,
   // kra and the apostrophe n have no pair.
   if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
      return (c & 1) ? U16(c - 1) : 0;
   if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
      return (c & 1) ? 0 : U16(c - 1);
   // Greek: final sigma takes the capital of sigma.
   if (c == 0x3C2)
      return 0x3A3;
   if (c >= 0x3B1 && c <= 0x3C9)
      return U16(c - 0x20);
   // Cyrillic.
   if (c >= 0x430 && c <= 0x44F)
      return U16(c - 0x20);
   if (c >= 0x450 && c <= 0x45F)
      return U16(c - 0x50);
   return 0;
}

KeyboardLayout::KeyboardLayout()
{
   std::fill(std::begin(mPlain), std::end(mPlain), U16(0));
   std::fill(std::begin(mShifted), std::end(mShifted), U16(0));
}

const KeyboardLayout& KeyboardLayout::us()
{
   static const KeyboardLayout layout = makeUsLayout();
   return layout;
}

KeyboardLayout KeyboardLayout::fromPlainCharacters(const U16 (&plain)[KeyCount])
{
   KeyboardLayout layout;
   for (U32 i = 0; i < KeyCount; ++i)
   {
      const U16 character = plain[i];
      layout.mPlain[i] = character;
      if (const U16 upper = upperCaseLetter(character))
         layout.mShifted[i] = upper;
      else if (const UsKey* usKey = findUsKey(U16(FirstKey + i)))
         layout.mShifted[i] = character && character == usKey->plain ? usKey->shifted : 0;
   }
   return layout;
}

U16 KeyboardLayout::ascii(U16 keyCode, U32 mode) const
{
   if (!isLayoutKey(keyCode))
      return 0;
   switch (mode)
   {
   case Plain:
      return mPlain[indexOf(keyCode)];
   case Shifted:
      return mShifted[indexOf(keyCode)];
   default:
      return 0;
   }
}

U16 KeyboardLayout::keyCode(U16 character) const
{
   if (character == 0)
      return 0;
   for (const U16* table : {mPlain, mShifted})
      for (U32 i = 0; i < KeyCount; ++i)
         if (table[i] == character)
            return U16(FirstKey + i);
   return 0;
}

bool KeyboardLayout::operator==(const KeyboardLayout& other) const
{
   return std::equal(std::begin(mPlain), std::end(mPlain), std::begin(other.mPlain)) &&
          std::equal(std::begin(mShifted), std::end(mShifted), std::begin(other.mShifted));
}

namespace Input
{
namespace
{
const KeyboardLayout& currentLayout()
{
   return Game ? Game->services().display().keyboardLayout() : KeyboardLayout::us();
}
} // namespace

U16 getAscii(U16 keyCode, U32 mode)
{
   return currentLayout().ascii(keyCode, mode);
}

U16 getKeyCode(U16 character)
{
   return currentLayout().keyCode(character);
}
} // namespace Input
