// Whole numbers of up to six digits print as "%g" prints them; everything else
// goes through the formatter.
#include "platform/numberText.h"

#include "platform/platformString.h"

#include <cmath>

U32 formatFloatText(F64 value, char* buffer)
{
   // "%g" keeps six significant digits: from 1e6 on it writes an exponent.
   if (value > -1e6 && value < 1e6)
   {
      const S32 whole = S32(value);
      if (F64(whole) == value)
      {
         // Negative zero prints its sign.
         if (whole == 0 && std::signbit(value))
         {
            copyString(buffer, "-0");
            return 2;
         }
         intToString(whole, buffer);
         return U32(stringLength(buffer));
      }
   }
   return U32(formatString(buffer, 32, "%g", value));
}
