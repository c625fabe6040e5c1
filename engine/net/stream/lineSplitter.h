// LineSplitter: cuts a TCP byte stream into lines, one line a call. A line
// ends at a line feed or a zero byte (a carriage return before the end is
// dropped); bytes without an end wait as the partial line, joined with the
// next receive, up to a bound a peer can't push past.
#pragma once

#include "platform/types.h"

#include <string>

class LineSplitter
{
public:
   // A partial line longer than this is refused.
   static const U32 MaxPartialLine = 1 << 20;

   enum Result
   {
      // Everything was taken into the partial line.
      Waiting,
      // A line ended: line() holds it.
      LineEnded,
      // The partial line grew past MaxPartialLine; it is dropped.
      TooLong
   };

   // Takes bytes up to and including the first line end, or all of them;
   // consumed says how many.
   Result split(const U8* data, U32 size, U32& consumed);
   // The line split off last, without its end; valid until the next call.
   const char* line() const { return mLine.c_str(); }
   U32 lineLength() const { return U32(mLine.size()); }

   bool hasPartialLine() const { return mHasPartial; }
   // Moves the partial line into line(), leaving none; false when none was held.
   bool takePartialLine();
   // The partial line, handed out and back while something else is read
   // (a chunk-size line between two pieces of a body line).
   void setAside();
   void restoreSetAside();
   void clear();

private:
   std::string mPartial;
   bool mHasPartial = false;
   std::string mSetAside;
   bool mHasSetAside = false;
   std::string mLine;
};

// One step of byte processing: splits at most one line off the bytes, hands
// it to onLine (or, when the partial line grew too long, calls onTooLong) and
// returns how many bytes were taken.
template <class OnLine, class OnTooLong>
U32 splitOneLine(LineSplitter& lines, const U8* data, U32 length, OnLine onLine, OnTooLong onTooLong)
{
   U32 consumed = length;
   switch (lines.split(data, length, consumed))
   {
   case LineSplitter::LineEnded:
      onLine(lines.line());
      break;
   case LineSplitter::TooLong:
      onTooLong();
      break;
   case LineSplitter::Waiting:
      break;
   }
   return consumed;
}
