// Matching the debugger's command lines against their forms.
#include "console/remote/debuggerCommands.h"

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
   // Reads stay below mEnd, so the line needs no closing null, but its text must outlive the
   // reader because it isn't copied.
   FormReader(const char* line, size_t length) : mAt(line), mEnd(line + length) {}

   // A mismatch leaves the cursor where it was. No blank is required after the text, so what
   // follows may adjoin it.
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
      // The U8 cast matters: isspace is undefined for negative char values.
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
      return mAt > start;
   }
   // Stops at the first non-digit without needing a blank there: "12abc" gives 12 and leaves "abc"
   // for the next piece.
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
         // Stops accumulating once past 2147483648, so endless digits can't overflow the S64,
         // while "-2147483648" still comes out exact. "99999999999" stops at 9999999999 and is
         // clamped to INT_MAX below.
         if (value <= S64(INT_MAX) + 1)
            value = value * 10 + (*at - '0');
         ++at;
      }
      if (at == digits)
         return false;
      // mAt still points at the sign, since only at has moved, and a digit was found, so reading
      // it stays inside the line.
      if (*mAt == '-')
         value = -value;
      out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : S32(value);
      mAt = at;
      return true;
   }
   // Takes inner and trailing blanks as they are; fails when nothing but blanks is left.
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

bool wholeLine(const char* line, size_t length, const char* word)
{
   // Comparing lengths first keeps memcmp within both texts; a trailing blank is enough to make
   // the match fail.
   return length == std::strlen(word) && std::memcmp(line, word, length) == 0;
}
} // namespace

// Tries the forms in turn and returns the first that matches in full. A failed form may have
// filled some fields already, hence the fresh command before the next attempt.
DebuggerCommand parseDebuggerCommand(const char* line, size_t length)
{
   // What the forms match stops at a line end inside the line.
   if (const void* feed = std::memchr(line, '\n', length))
      length = size_t(static_cast<const char*>(feed) - line);
   DebuggerCommand command;
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      if (form.literal("CEVAL") && form.rest(command.rest))
      {
         command.kind = DebuggerCommand::Evaluate;
         return command;
      }
   }
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      // "BRKVARSET %x 3 %x > 5" gives word "%x", number 3 and rest "%x > 5".
      if (form.literal("BRKVARSET") && form.word(command.word) && form.number(command.number) &&
          form.rest(command.rest))
      {
         command.kind = DebuggerCommand::SetVariableBreak;
         return command;
      }
   }
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      if (form.literal("BRKVARCLR") && form.word(command.word))
      {
         command.kind = DebuggerCommand::ClearVariableBreak;
         return command;
      }
   }
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      if (form.literal("BRKSET") && form.word(command.word) && form.number(command.number) &&
          form.word(command.word2) && form.number(command.number2) && form.rest(command.rest))
      {
         command.kind = DebuggerCommand::SetBreakpoint;
         return command;
      }
   }
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      // Text after the number is ignored. "BRKCLRALL" gets as far as word "ALL", fails for want of
      // a number, and is matched by the table below.
      if (form.literal("BRKCLR") && form.word(command.word) && form.number(command.number))
      {
         command.kind = DebuggerCommand::ClearBreakpoint;
         return command;
      }
   }
   command = DebuggerCommand();
   static const struct
   {
      const char* word;
      DebuggerCommand::Kind kind;
   } plainWords[] = {{"BRKCLRALL", DebuggerCommand::ClearAll}, {"BRKNEXT", DebuggerCommand::BreakNext},
                     {"CONTINUE", DebuggerCommand::Continue},  {"STEPIN", DebuggerCommand::StepIn},
                     {"STEPOVER", DebuggerCommand::StepOver},  {"STEPOUT", DebuggerCommand::StepOut}};
   for (const auto& plain : plainWords)
   {
      if (wholeLine(line, length, plain.word))
      {
         command.kind = plain.kind;
         return command;
      }
   }
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      if (form.literal("EVAL") && form.word(command.word) && form.number(command.number) &&
          form.rest(command.rest))
      {
         command.kind = DebuggerCommand::Watch;
         return command;
      }
   }
   // Needs no reset: a line equal to this word fails EVAL at its literal, before any field is
   // filled.
   if (wholeLine(line, length, "FILELIST"))
   {
      command.kind = DebuggerCommand::FileList;
      return command;
   }
   {
      command = DebuggerCommand();
      FormReader form(line, length);
      if (form.literal("BREAKLIST") && form.word(command.word))
      {
         command.kind = DebuggerCommand::BreakList;
         return command;
      }
   }
   // Clears what a partly matched form left, so an unknown line yields a default command.
   command = DebuggerCommand();
   return command;
}
