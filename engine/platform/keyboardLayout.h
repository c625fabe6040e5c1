// KeyboardLayout: the characters the keys 9-128 produce, plain and with shift,
// as the action maps and the GUI name and type keys; and the built-in US
// layout every machine without a display uses, so that all of them name keys
// alike. Input::getAscii and Input::getKeyCode answer from the layout of the
// application's display connection.
#pragma once

#include "platform/types.h"

class KeyboardLayout
{
public:
   enum : U16
   {
      FirstKey = 9,
      LastKey = 128,
      KeyCount = LastKey - FirstKey + 1
   };
   // The character a key gives alone, with shift, or with AltGr (never
   // present here).
   enum Mode : U32
   {
      Plain = 0,
      Shifted = 1,
      AltGr = 2
   };

   // No key gives a character.
   KeyboardLayout();
   // The built-in US layout.
   static const KeyboardLayout& us();
   // A layout from what each key gives alone (plain[i] for key FirstKey + i),
   // shifted by the rules every layout follows here: a letter gives its upper
   // case; another key gives the US shifted character when it gives the US
   // character alone, else nothing.
   static KeyboardLayout fromPlainCharacters(const U16 (&plain)[KeyCount]);

   // 0 for keys outside 9-128, keys without a character and other modes.
   U16 ascii(U16 keyCode, U32 mode) const;
   // The first key whose plain character is this, else the first whose
   // shifted character is; 0 when none.
   U16 keyCode(U16 character) const;

   bool operator==(const KeyboardLayout& other) const;

private:
   U16 mPlain[KeyCount];
   U16 mShifted[KeyCount];
};

// The upper case of a letter of the scripts keyboards commonly carry (Latin,
// Greek, Cyrillic); 0 when the character is no lower-case letter there.
U16 upperCaseLetter(U16 character);

namespace Input
{
// From the running application's keyboard layout (the US layout while there
// is no application object).
U16 getAscii(U16 keyCode, U32 mode);
U16 getKeyCode(U16 character);
} // namespace Input
