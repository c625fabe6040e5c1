// Escape decoding and encoding of script string literals.
#include "console/scriptEscapes.h"

#include "platform/platformString.h"
#include "platform/types.h"

namespace
{
// Words the scanner reads as keywords, constants or operators, never as names.
const char* const reservedWords[] = {"break",   "case",    "continue", "datablock", "default", "do",
                                     "else",    "false",   "for",      "function",  "if",      "namespace",
                                     "new",     "newmsg",  "or",       "package",   "return",  "switch",
                                     "true",    "while",   "NL",       "TAB",       "SPC"};

bool isBareWord(const char* name)
{
   if (!(isAlpha(U8(name[0])) || name[0] == '_'))
      return false;
   for (const char* c = name + 1; *c; ++c)
      if (!(isAlphaNumeric(U8(*c)) || *c == '_'))
         return false;
   for (const char* word : reservedWords)
      if (compareString(word, name) == 0)
         return false;
   return true;
}

// The colour escapes "\c0" to "\c9" in order; the control bytes 8, 9, 10 and
// 13 keep their usual meaning and are skipped.
const U8 colorCodeBytes[10] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 14};

// A malformed sequence ends the text after what was decoded before it.
bool failAt(char* out)
{
   *out = '\0';
   return false;
}
} // namespace

bool decodeEscapes(char* text)
{
   char* out = text;
   for (const char* in = text; *in;)
   {
      if (*in != '\\')
      {
         *out++ = *in++;
         continue;
      }
      const char kind = in[1];
      switch (kind)
      {
      case 'x':
      {
         const S32 high = hexDigitValue(in[2]);
         const S32 low = high < 0 ? -1 : hexDigitValue(in[3]);
         if (low < 0)
            return failAt(out);
         *out++ = char(high * 16 + low);
         in += 4;
         break;
      }
      case 'c':
      {
         const char code = in[2];
         U8 value;
         if (code >= '0' && code <= '9')
            value = colorCodeBytes[code - '0'];
         else if (code == 'r')
            value = 15;
         else if (code == 'p')
            value = 16;
         else if (code == 'o')
            value = 17;
         else
            return failAt(out);
         // A text starting with byte 1 would read as a tagged-string
         // reference, so colour 0 at the very start is written as 2 and 1.
         if (value == 1 && out == text)
            *out++ = 2;
         *out++ = char(value);
         in += 3;
         break;
      }
      case 'n':
         *out++ = '\n';
         in += 2;
         break;
      case 'r':
         *out++ = '\r';
         in += 2;
         break;
      case 't':
         *out++ = '\t';
         in += 2;
         break;
      case '\0':
         // A lone backslash at the very end stands for nothing.
         in += 1;
         break;
      default:
         *out++ = kind;
         in += 2;
         break;
      }
   }
   *out = '\0';
   return true;
}

std::string encodeEscapes(const char* source)
{
   static const char hexDigits[] = "0123456789ABCDEF";
   std::string encoded;
   encoded.reserve(stringLength(source));
   for (const U8* in = reinterpret_cast<const U8*>(source); *in; ++in)
   {
      const U8 c = *in;
      switch (c)
      {
      case '"':
      case '\\':
      case '\'':
         encoded += '\\';
         encoded += char(c);
         continue;
      case '\r':
         encoded += "\\r";
         continue;
      case '\n':
         encoded += "\\n";
         continue;
      case '\t':
         encoded += "\\t";
         continue;
      case 15:
         encoded += "\\cr";
         continue;
      default:
         break;
      }
      if (c >= 32)
      {
         encoded += char(c);
         continue;
      }
      S32 colorCode = -1;
      for (S32 i = 0; i < 10; ++i)
         if (colorCodeBytes[i] == c)
            colorCode = i;
      if (colorCode >= 0)
      {
         encoded += "\\c";
         encoded += char('0' + colorCode);
      }
      else
      {
         encoded += "\\x";
         encoded += hexDigits[c >> 4];
         encoded += hexDigits[c & 15];
      }
   }
   return encoded;
}

std::string scriptWordOrLiteral(const char* name)
{
   if (isBareWord(name))
      return name;
   return '"' + encodeEscapes(name) + '"';
}
