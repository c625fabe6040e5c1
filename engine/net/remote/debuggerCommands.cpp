// Matching the debugger's command lines against their forms.
#include "net/remote/debuggerCommands.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
// A cursor over one line and the pieces of a form.
class FormReader
{
public:
   // Keeps pointers into the caller's line, which must outlive the reader and needs no terminating
   // zero, as each read is checked against mEnd.
   FormReader(const char* line, size_t length) : mAt(line), mEnd(line + length) {}

   bool literal(const char* text)
   {
      const size_t size = std::strlen(text);
      if (size_t(mEnd - mAt) < size || std::memcmp(mAt, text, size) != 0)
         return false;
      mAt += size;
      return true;
   }
   void blanks()
   {
      // The cast to U8 matters: the character tests are undefined for negative values, which a
      // plain char above 127 can have.
      while (mAt < mEnd && std::isspace(U8(*mAt)))
         ++mAt;
   }
   bool word(std::string& out)
   {
      blanks();
      const char* start = mAt;
      while (mAt < mEnd && !std::isspace(U8(*mAt)))
         ++mAt;
      out.assign(start, mAt);
      // False at the end of the line, where no character was left to take.
      return mAt > start;
   }
   bool number(S32& out)
   {
      blanks();
      const char* at = mAt;
      if (at < mEnd && (*at == '-' || *at == '+'))
         ++at;
      const char* digits = at;
      S64 value = 0;
      while (at < mEnd && std::isdigit(U8(*at)))
      {
         // Growth stops once the value is past 2147483648, so it stays far inside 64 bits; further
         // digits are still consumed, and the clamp below settles the result. The limit is one
         // above INT_MAX so that -2147483648 is read exactly.
         if (value <= S64(INT_MAX) + 1)
            value = value * 10 + (*at - '0');
         ++at;
      }
      if (at == digits)
         return false;
      // mAt still points at the sign here, and at least one digit has followed it.
      if (*mAt == '-')
         value = -value;
      out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : S32(value);
      // The cursor moves only on success and stops at the first non-digit, so "12abc" gives 12 and
      // leaves "abc".
      mAt = at;
      return true;
   }
   bool rest(std::string& out)
   {
      blanks();
      out.assign(mAt, mEnd);
      mAt = mEnd;
      return !out.empty();
   }

private:
   const char* mAt;
   const char* mEnd;
};

struct Form
{
   // Literal text, a blank for any run of blanks, "%s" a word, "%d" a
   // number, "%r" the rest; a form marked whole is the exact line.
   const char* text;
   DebuggerCommand::Kind kind;
   bool whole;
};

// The order counts. "BRKCLRALL" is first tried as "BRKCLR %s %d": the word becomes "ALL", no
// number follows, and the line goes on to its exact form.
const Form Forms[] = {
   {"CEVAL %r", DebuggerCommand::Evaluate, false},
   {"BRKVARSET %s %d %r", DebuggerCommand::SetVariableBreak, false},
   {"BRKVARCLR %s", DebuggerCommand::ClearVariableBreak, false},
   {"BRKSET %s %d %s %d %r", DebuggerCommand::SetBreakpoint, false},
   {"BRKCLR %s %d", DebuggerCommand::ClearBreakpoint, false},
   {"BRKCLRALL", DebuggerCommand::ClearAll, true},
   {"BRKNEXT", DebuggerCommand::BreakNext, true},
   {"CONTINUE", DebuggerCommand::Continue, true},
   {"STEPIN", DebuggerCommand::StepIn, true},
   {"STEPOVER", DebuggerCommand::StepOver, true},
   {"STEPOUT", DebuggerCommand::StepOut, true},
   {"EVAL %s %d %r", DebuggerCommand::Watch, false},
   {"FILELIST", DebuggerCommand::FileList, true},
   {"BREAKLIST %s", DebuggerCommand::BreakList, false},
};

// Walks the form one character at a time and fills the command as it goes, so a failed match can
// leave operands behind. Text after the last piece of a form that isn't whole is ignored.
bool matchForm(const char* line, size_t length, const Form& form, DebuggerCommand& command)
{
   if (form.whole)
      return length == std::strlen(form.text) && std::memcmp(line, form.text, length) == 0;
   FormReader reader(line, length);
   U32 words = 0;
   U32 numbers = 0;
   for (const char* at = form.text; *at; ++at)
   {
      if (*at == ' ')
      {
         reader.blanks();
         continue;
      }
      if (*at != '%')
      {
         const char literal[2] = {*at, 0};
         if (!reader.literal(literal))
            return false;
         continue;
      }
      ++at;
      // The first word or number goes to the first field, the next to the second: "BRKSET main.cs
      // 12 1 0 true" gives word "main.cs", number 12, word2 "1", number2 0 and rest "true".
      const bool matched = *at == 's'   ? reader.word(words++ ? command.word2 : command.word)
                           : *at == 'd' ? reader.number(numbers++ ? command.number2 : command.number)
                                        : reader.rest(command.rest);
      if (!matched)
         return false;
   }
   return true;
}
} // namespace

DebuggerCommand parseDebuggerCommand(const char* line, size_t length)
{
   // What the forms match stops at a line end inside the line.
   if (const void* feed = std::memchr(line, '\n', length))
      length = size_t(static_cast<const char*>(feed) - line);
   for (const Form& form : Forms)
   {
      // A fresh command for each form, so operands from a failed match can't leak into the next.
      DebuggerCommand command;
      if (matchForm(line, length, form, command))
      {
         command.kind = form.kind;
         return command;
      }
   }
   // No form fitted: the kind stays Invalid.
   return DebuggerCommand();
}
