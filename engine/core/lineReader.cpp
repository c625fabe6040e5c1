// Handing out the lines of a text in memory and of a stream.
#include "core/lineReader.h"

#include "core/streamBytesLeft.h"

// Loads the rest of a stream into one zero-terminated buffer, where readLine overwrites line
// breaks with zeros and returns pointers into it, while peekLine copies because it must leave the
// text unchanged.
bool LineReader::load(Stream& stream)
{
   clear();
   const U32 size = streamBytesLeft(stream);
   mText = new char[size + 1];
   if (size && !stream.readRaw(size, mText))
   {
      clear();
      return false;
   }
   mText[size] = 0;
   mSize = size;
   return true;
}

void LineReader::clear()
{
   delete[] mText;
   mText = nullptr;
   mSize = 0;
   mPosition = 0;
}

U32 LineReader::lineEnd() const
{
   U32 end = mPosition;
   while (end < mSize && mText[end] != '\r' && mText[end] != '\n')
      ++end;
   return end;
}

const char* LineReader::readLine()
{
   if (!mText)
      return "";
   const char* line = mText + mPosition;
   U32 end = lineEnd();
   if (end < mSize)
   {
      const bool carriageReturn = mText[end] == '\r';
      mText[end++] = 0;
      // Takes a pair as one break: in "ab\r\ncd" the position moves from 0 to 4.
      if (carriageReturn && end < mSize && mText[end] == '\n')
         ++end;
   }
   mPosition = end;
   return line;
}

std::string LineReader::peekLine() const
{
   if (!mText)
      return std::string();
   return std::string(mText + mPosition, lineEnd() - mPosition);
}

std::string readStreamLine(Stream& stream)
{
   std::string line;
   char byte = 0;
   // End of stream or a failed read also ends the line, so an empty result may mean either an
   // empty line or no more data.
   while (stream.readRaw(1, &byte) && stream.getLastReadCount() == 1 && byte != '\n')
   {
      if (byte != '\r')
         line += byte;
   }
   return line;
}
