// Text read line by line: every kind of line end, the last line without one,
// peeking, and lines of any length from a stream.
#include "core/lineReader.h"
#include "core/memStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads a text to its end and returns its lines. With peeked given, each line is peeked before it
// is read; equal lists then show that peeking does not move the reader.
std::vector<std::string> allLines(const std::string& text, std::vector<std::string>* peeked = nullptr)
{
   std::string bytes = text;
   // The stream works on the local copy, which must outlive it. An empty text has no first byte to
   // point at, so it passes null.
   MemStream stream(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
   LineReader reader;
   EXPECT_TRUE(reader.load(stream));
   std::vector<std::string> lines;
   while (!reader.atEnd())
   {
      if (peeked)
         peeked->push_back(reader.peekLine());
      lines.push_back(reader.readLine());
   }
   // Reading past the end gives an empty line, not null.
   EXPECT_STREQ("", reader.readLine());
   return lines;
}

TEST(LineReader, EveryLineEndAndTheLastLineWithoutOne)
{
   struct Case
   {
      std::string text;
      std::vector<std::string> lines;
   };
   // "\r\n" is one line end but "\n\r" is two, which puts an empty line between "one" and "two".
   // An end after the last line adds no further line.
   const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\rthree\r\nfour", {"one", "two", "three", "four"}},
      {"\r\n\n\r", {"", "", ""}},
      {"one\n\rtwo", {"one", "", "two"}},
      {"cr then lf later\r\r\n", {"cr then lf later", ""}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.text);
      std::vector<std::string> peeked;
      EXPECT_EQ(c.lines, allLines(c.text, &peeked));
      EXPECT_EQ(c.lines, peeked);
   }
}

TEST(LineReader, LongLinesComeWholeAndNothingLoadedReadsAsEmpty)
{
   const std::string longLine(5000, 'x');
   EXPECT_EQ((std::vector<std::string>{longLine, "after"}), allLines(longLine + "\r\nafter"));

   // A reader that has loaded nothing is already at its end.
   LineReader reader;
   EXPECT_TRUE(reader.atEnd());
   EXPECT_STREQ("", reader.readLine());
   EXPECT_EQ("", reader.peekLine());
}

// Unlike LineReader, readStreamLine ends a line only at '\n' and drops each '\r', so
// "second\rstill second" comes back joined. The last line has no end of its own and leaves the
// stream at EOS; reading on gives an empty string.
TEST(LineReader, StreamLinesOfAnyLengthDropCarriageReturns)
{
   std::string bytes = std::string(3000, 'y') + "\r\nsecond\rstill second\nlast";
   MemStream stream(U32(bytes.size()), &bytes[0], true, false);
   EXPECT_EQ(std::string(3000, 'y'), readStreamLine(stream));
   EXPECT_EQ("secondstill second", readStreamLine(stream));
   EXPECT_EQ("last", readStreamLine(stream));
   EXPECT_EQ(Stream::EOS, stream.getStatus());
   EXPECT_EQ("", readStreamLine(stream));
}
} // namespace
