// Secrets compared in constant time.
#include "core/secretText.h"

#include "platform/types.h"

// Runs over the longer length with no early exit, gathering differing bits in one byte. Missing
// bytes count as 0, and unequal lengths alone already give false.
bool sameSecret(const char* a, size_t aLength, const char* b, size_t bLength)
{
   const size_t length = aLength > bLength ? aLength : bLength;
   U8 difference = U8(aLength != bLength);
   for (size_t i = 0; i < length; ++i)
   {
      const U8 left = i < aLength ? U8(a[i]) : 0;
      const U8 right = i < bLength ? U8(b[i]) : 0;
      difference |= U8(left ^ right);
   }
   return difference == 0;
}
