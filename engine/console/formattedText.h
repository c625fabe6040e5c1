// A printf-style text formatted in full: on the stack when it fits, else in a
// heap block of its own. Prints are saved to files and evaluated texts are run,
// so neither may ever be cut.
#pragma once

#include "platform/types.h"

#include <cstdarg>

class FormattedText
{
public:
   // indent blanks come first, then the formatted text.
   FormattedText(U32 indent, const char* format, va_list arguments);
   ~FormattedText() { delete[] mHeap; }
   FormattedText(const FormattedText&) = delete;
   FormattedText& operator=(const FormattedText&) = delete;

   char* text() { return mText; }
   U32 length() const { return mLength; }

private:
   char mInline[4096];
   char* mHeap = nullptr;
   char* mText = nullptr;
   U32 mLength = 0;
};
