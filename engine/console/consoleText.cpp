// Text utilities of the console used across the engine: colour-code removal
// and the mod name of a path.
#include "console/console.h"

namespace
{
// The colour codes: 0x01-0x11 without backspace, tab, line feed and carriage return.
bool isColorCode(unsigned char c)
{
   return c >= 0x01 && c <= 0x11 && c != 0x08 && c != 0x09 && c != 0x0A && c != 0x0D;
}
} // namespace

namespace Con
{
void removeColorCodes(char* text)
{
   char* to = text;
   for (const char* from = text; *from; ++from)
   {
      if (!isColorCode(static_cast<unsigned char>(*from)))
         *to++ = *from;
   }
   *to = 0;
}
} // namespace Con
