// A printf-style text formatted in full, whatever its length.
#include "console/formattedText.h"

#include "platform/platformString.h"

FormattedText::FormattedText(U32 indent, const char* format, va_list arguments)
{
   char* buffer = mInline;
   size_t size = sizeof(mInline);
   while (size <= indent)
      size *= 2;
   if (size != sizeof(mInline))
      buffer = mHeap = new char[size];
   for (;;)
   {
      setMemory(buffer, ' ', indent);
      va_list attempt;
      va_copy(attempt, arguments);
      const S32 written = formatStringV(buffer + indent, size - indent, format, attempt);
      va_end(attempt);
      // Fewer characters than there was room for: the text is whole.
      if (size_t(written) + 1 < size - indent)
      {
         mText = buffer;
         mLength = indent + U32(written);
         return;
      }
      delete[] mHeap;
      size *= 4;
      buffer = mHeap = new char[size];
   }
}
