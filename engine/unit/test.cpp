// The test base's failures and checks, and the report's indentation stack.
#include "unit/test.h"

#include "console/console.h"

#include <algorithm>
#include <cstring>

namespace UnitTesting
{
// Checks and failures are counted in the test object and printed at once; a failed check neither
// throws nor stops the test, so its body runs on. The indentation is one stack shared by the whole
// program. Each push or pop that changes it rebuilds the blanks that indentText hands out.
void UnitTest::fail(const char* message)
{
   Con::printNormal("** Failed: %s", message);
   ++mFailures;
}

bool UnitTest::check(bool condition, const char* message)
{
   ++mSubTests;
   if (!condition)
      fail(message);
   return condition;
}

namespace
{
const S32 maxIndents = 32;
const S32 maxIndentWidth = 128;
const S32 bottomIndentWidth = 3;

struct Indentation
{
   S32 widths[maxIndents] = {bottomIndentWidth};
   S32 count = 1;
   char text[maxIndentWidth + 1] = "   ";

   void fillText()
   {
      const S32 width = widths[count - 1];
      std::memset(text, ' ', size_t(width));
      text[width] = 0;
   }
};

Indentation& indentation()
{
   static Indentation state;
   return state;
}
} // namespace

void pushIndent(S32 width)
{
   Indentation& state = indentation();
   if (state.count == maxIndents)
      return;
   // The clamp keeps the blanks inside the buffer: a width of 200 becomes 128, and the closing
   // zero then lands on text[128], its last element.
   state.widths[state.count++] = std::clamp(width, 0, maxIndentWidth);
   state.fillText();
}

void popIndent()
{
   Indentation& state = indentation();
   if (state.count == 1)
      return;
   --state.count;
   state.fillText();
}

const char* indentText()
{
   return indentation().text;
}
} // namespace UnitTesting
