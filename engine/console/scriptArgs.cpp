// ScriptArgs: the readers that refuse a text that is no number, and the usage
// line a binding prints when it refuses an argument.
#include "console/scriptArgs.h"

#include "console/console.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
const char* skipBlanks(const char* p)
{
   while (isSpace(*p))
      ++p;
   return p;
}

const char* skipDigits(const char* p)
{
   while (isDigit(*p))
      ++p;
   return p;
}

// The whole text, blanks around it aside, is a decimal whole number that fits
// in S32.
bool readWholeNumber(const char* text, S32& value)
{
   const char* p = skipBlanks(text);
   const bool negative = *p == '-';
   if (*p == '+' || *p == '-')
      ++p;
   const S64 limit = negative ? -S64(std::numeric_limits<S32>::min()) : S64(std::numeric_limits<S32>::max());
   S64 magnitude = 0;
   const char* digits = p;
   for (; isDigit(*p); ++p)
   {
      magnitude = magnitude * 10 + (*p - '0');
      if (magnitude > limit)
         return false;
   }
   if (p == digits || *skipBlanks(p) != 0)
      return false;
   value = S32(negative ? -magnitude : magnitude);
   return true;
}

// The whole text, blanks around it aside, is a decimal number as parseFloat
// reads one: digits with an optional fraction, then an optional exponent.
bool isDecimalNumber(const char* text)
{
   const char* p = skipBlanks(text);
   if (*p == '+' || *p == '-')
      ++p;
   const char* integerPart = p;
   p = skipDigits(p);
   bool anyDigit = p != integerPart;
   if (*p == '.')
   {
      const char* fraction = ++p;
      p = skipDigits(p);
      anyDigit = anyDigit || p != fraction;
   }
   if (!anyDigit)
      return false;
   if (*p == 'e' || *p == 'E')
   {
      ++p;
      if (*p == '+' || *p == '-')
         ++p;
      const char* exponent = p;
      p = skipDigits(p);
      if (p == exponent)
         return false;
   }
   return *skipBlanks(p) == 0;
}
} // namespace

bool ScriptArgs::readInt(S32 index, S32& value) const
{
   if (has(index) && readWholeNumber(at(index), value))
      return true;
   printBadArgument(index, "a whole number");
   return false;
}

bool ScriptArgs::readFloat(S32 index, F32& value) const
{
   if (has(index) && isDecimalNumber(at(index)))
   {
      const F32 number = parseFloat(at(index));
      if (std::isfinite(number))
      {
         value = number;
         return true;
      }
   }
   printBadArgument(index, "a number");
   return false;
}

void ScriptArgs::printUsage(const char* problem) const
{
   Con::printWarningOfType(ConsoleMessageScript, "%s::%s - %s", mClassName ? mClassName : "(null)", mName, problem);
   Con::printWarningOfType(ConsoleMessageScript, "usage: %s", mUsage ? mUsage : "");
}

void ScriptArgs::printBadArgument(S32 index, const char* expected, const char* className) const
{
   std::string problem = "argument " + std::to_string(index + 1) + " (\"" + text(index) + "\") is not " + expected;
   if (className)
      problem += std::string(" ") + className;
   problem += ".";
   printUsage(problem.c_str());
}
