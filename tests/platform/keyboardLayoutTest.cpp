// The keyboard-layout table: the built-in US layout every display-less run
// answers from, and the shifted characters a layout built from its keys'
// plain characters gets.
#include "platform/keyCodes.h"
#include "platform/keyboardLayout.h"

#include <gtest/gtest.h>

namespace
{
// Checks the keyboard table in both directions, from key and mode to character and from character
// back to key, where 0 means that there is none. The first two tests ask the global Input
// functions, which answer from the US layout here. The third builds a layout from an array of
// plain characters and checks which shifted ones are derived, and the last covers the upper-case
// function on its own.
struct AsciiCase
{
   U16 keyCode;
   U32 mode;
   U16 character;
};

TEST(KeyboardLayout, WithoutADisplayKeysGiveTheUsCharacters)
{
   const AsciiCase cases[] = {
      {KeyCode::A, KeyboardLayout::Plain, 'a'},
      {KeyCode::A, KeyboardLayout::Shifted, 'A'},
      {KeyCode::Digit0 + 1, KeyboardLayout::Shifted, '!'},
      {KeyCode::Tilde, KeyboardLayout::Plain, '`'},
      {KeyCode::Minus, KeyboardLayout::Shifted, '_'},
      {KeyCode::Escape, KeyboardLayout::Plain, 27},
      {KeyCode::Space, KeyboardLayout::Shifted, ' '},
      {KeyCode::LessThan, KeyboardLayout::Plain, '<'},
      {KeyCode::Numpad0, KeyboardLayout::Plain, 0},
      {KeyCode::Return, KeyboardLayout::Plain, 0},
      {129, KeyboardLayout::Plain, 0},
      {KeyCode::A, KeyboardLayout::AltGr, 0},
      {KeyCode::A, 7, 0},
   };
   // Zero is also the answer for keys without a character, such as Return, and for a mode the
   // table doesn't have, such as 7.
   for (const AsciiCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << "key " << c.keyCode << " mode " << c.mode);
      EXPECT_EQ(c.character, Input::getAscii(c.keyCode, c.mode));
   }
}

TEST(KeyboardLayout, CharactersFindTheirKeyPlainFirstThenShifted)
{
   EXPECT_EQ(KeyCode::Minus, Input::getKeyCode('-'));
   EXPECT_EQ(KeyCode::Minus, Input::getKeyCode('_'));
   EXPECT_EQ(KeyCode::A, Input::getKeyCode('A'));
   EXPECT_EQ(KeyCode::Digit0 + 1, Input::getKeyCode('!'));
   EXPECT_EQ(0, Input::getKeyCode(0x20AC));
   // Keys without a character hold 0 in the table, so a search for 0 must not return one of them.
   EXPECT_EQ(0, Input::getKeyCode(0));
}

// A German-like keyboard: letters shift to their upper case, keys with the US
// character take the US shifted one, other keys shift to nothing.
TEST(KeyboardLayout, ShiftedCharactersFollowTheLettersAndTheUsKeys)
{
   U16 plain[KeyboardLayout::KeyCount] = {};
   // Turns a key code into an index by subtracting the first key, and returns a reference so that
   // the lines below can assign through it.
   const auto at = [&plain](U16 keyCode) -> U16& { return plain[keyCode - KeyboardLayout::FirstKey]; };
   at(KeyCode::A + ('z' - 'a')) = 'y';
   at(KeyCode::Digit0 + 2) = '2';
   at(KeyCode::Semicolon) = 0xF6;
   at(KeyCode::Minus) = 0xDF;
   at(KeyCode::Slash) = '-';
   at(KeyCode::LeftBracket) = 0x3C2;
   const KeyboardLayout layout = KeyboardLayout::fromPlainCharacters(plain);

   // The key in the US place of Z gives y here, so it shifts to Y: the letter decides, not the
   // position.
   EXPECT_EQ('Y', layout.ascii(KeyCode::A + ('z' - 'a'), KeyboardLayout::Shifted));
   EXPECT_EQ('@', layout.ascii(KeyCode::Digit0 + 2, KeyboardLayout::Shifted));
   EXPECT_EQ(0xD6, layout.ascii(KeyCode::Semicolon, KeyboardLayout::Shifted));
   EXPECT_EQ(0, layout.ascii(KeyCode::Minus, KeyboardLayout::Shifted));
   // The minus sign sits on another key than in the US layout, so it doesn't get the underscore.
   EXPECT_EQ(0, layout.ascii(KeyCode::Slash, KeyboardLayout::Shifted));
   EXPECT_EQ(0x3A3, layout.ascii(KeyCode::LeftBracket, KeyboardLayout::Shifted));
   // A key left at 0 stays empty and doesn't fall back to its US character.
   EXPECT_EQ(0, layout.ascii(KeyCode::A, KeyboardLayout::Plain));
   EXPECT_EQ(KeyCode::Slash, layout.keyCode('-'));
   EXPECT_EQ(KeyCode::Semicolon, layout.keyCode(0xD6));
   EXPECT_FALSE(layout == KeyboardLayout::us());
}

TEST(KeyboardLayout, UpperCaseCoversTheLettersOfCommonKeyboards)
{
   const struct
   {
      U16 lower;
      U16 upper;
   } cases[] = {{'q', 'Q'},     {0xE9, 0xC9},   {0xF7, 0},     {0xFF, 0x178}, {0x101, 0x100}, {0x100, 0},
                {0x13A, 0x139}, {0x131, 0},     {0x3B1, 0x391}, {0x3C2, 0x3A3}, {0x430, 0x410}, {0x451, 0x401},
                {'1', 0},       {'Q', 0}};
   // Simple arithmetic isn't enough: 0xF7 is a division sign amid letters that lie 0x20 above
   // their upper case, 0xFF goes to 0x178, and in the pairs the lower letter is odd at 0x101 but
   // even at 0x13A. Characters that are already upper case give 0.
   for (const auto& c : cases)
   {
      SCOPED_TRACE(testing::Message() << std::hex << c.lower);
      EXPECT_EQ(c.upper, upperCaseLetter(c.lower));
   }
}
} // namespace
