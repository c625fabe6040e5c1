// Lines out of a TCP byte stream.
#include "net/stream/lineSplitter.h"

#include <cstring>

namespace
{
// The first line feed or zero byte, or null.
const U8* findLineEnd(const U8* data, U32 size)
{
   const U8* feed = static_cast<const U8*>(std::memchr(data, '\n', size));
   // A zero byte matters only if it comes before the line feed, so the second search stops there.
   const U32 searched = feed ? U32(feed - data) : size;
   const U8* zero = static_cast<const U8*>(std::memchr(data, 0, searched));
   return zero ? zero : feed;
}
} // namespace

LineSplitter::Result LineSplitter::split(const U8* data, U32 size, U32& consumed)
{
   const U8* end = findLineEnd(data, size);
   if (!end)
   {
      consumed = size;
      // Tested before appending, so mPartial never holds more than MaxPartialLine bytes.
      if (mPartial.size() + size > MaxPartialLine)
      {
         mPartial.clear();
         mPartial.shrink_to_fit();
         mHasPartial = false;
         return TooLong;
      }
      mPartial.append(reinterpret_cast<const char*>(data), size);
      mHasPartial = mHasPartial || size > 0;
      return Waiting;
   }
   const U32 before = U32(end - data);
   // Counts the end byte too: "ab\r\ncd" has its feed at 3, so 4 bytes are taken and "cd" is left.
   consumed = before + 1;
   if (mHasPartial)
   {
      mLine.swap(mPartial);
      mLine.append(reinterpret_cast<const char*>(data), before);
      mPartial.clear();
      mHasPartial = false;
   }
   else
      mLine.assign(reinterpret_cast<const char*>(data), before);
   // Done after joining, so a carriage return that came with an earlier receive is dropped as
   // well.
   if (!mLine.empty() && mLine.back() == '\r')
      mLine.pop_back();
   return LineEnded;
}

bool LineSplitter::takePartialLine()
{
   if (!mHasPartial)
      return false;
   mLine.swap(mPartial);
   mPartial.clear();
   mHasPartial = false;
   return true;
}

void LineSplitter::setAside()
{
   // There is one place to set aside: a line already there is lost.
   mSetAside.swap(mPartial);
   mHasSetAside = mHasPartial;
   mPartial.clear();
   mHasPartial = false;
}

void LineSplitter::restoreSetAside()
{
   // Replaces any partial line; after a whole size line there is none to lose.
   mPartial.swap(mSetAside);
   mHasPartial = mHasSetAside;
   mSetAside.clear();
   mHasSetAside = false;
}

void LineSplitter::clear()
{
   // mLine is left alone, because a script still handling line() may reconnect and so get here.
   mPartial.clear();
   mHasPartial = false;
   mSetAside.clear();
   mHasSetAside = false;
}
