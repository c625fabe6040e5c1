// Text read line by line: LineReader holds a whole text in memory and hands
// out its lines in place, and readStreamLine takes one line of any length
// from a stream. Text files and script-written files are read through these.
#pragma once

#include "platform/types.h"

#include <string>

class Stream;

class LineReader
{
public:
   LineReader() : mText(nullptr), mSize(0), mPosition(0) {}
   ~LineReader() { clear(); }
   LineReader(const LineReader&) = delete;
   LineReader& operator=(const LineReader&) = delete;

   // The stream from its position to its end becomes the text; false, with no
   // text, when the stream fails.
   bool load(Stream& stream);
   void clear();

   bool hasText() const { return mText != nullptr; }
   // At the end of the text; also true without one.
   bool atEnd() const { return mPosition >= mSize; }

   // The next line, without its break: a line ends at a carriage return, a
   // line feed, both together, or the end of the text. The line is cut out
   // in place and stays valid until the text goes; "" without a text.
   const char* readLine();
   // The next line as readLine would give it, without moving on.
   std::string peekLine() const;

private:
   // The end of the line starting at the read position.
   U32 lineEnd() const;

   char* mText;
   U32 mSize;
   U32 mPosition;
};

// One line of the stream, however long: carriage returns are dropped, and the
// line feed that ends it is taken but not kept.
std::string readStreamLine(Stream& stream);
