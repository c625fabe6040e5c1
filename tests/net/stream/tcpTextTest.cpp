// The text rules of the TCP and HTTP objects, in process and without sockets:
// lines out of a byte stream, HTTP requests and replies.
#include "net/stream/httpObject.h"
#include "net/stream/httpReply.h"
#include "net/stream/lineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every line the pieces give, in order, each piece fed until it is used up.
std::vector<std::string> splitAll(LineSplitter& lines, const std::vector<std::string>& pieces, bool& tooLong)
{
   std::vector<std::string> found;
   // Reset on each call, so the flag speaks only for the pieces of this call, while a partial line
   // stays in the splitter for the next one.
   tooLong = false;
   for (const std::string& piece : pieces)
   {
      const U8* data = reinterpret_cast<const U8*>(piece.data());
      U32 left = U32(piece.size());
      // One call to split yields at most one line, so "a\r\nb" needs several. The loop relies on
      // consumed being above zero each time; otherwise it would not end.
      while (left)
      {
         U32 consumed = 0;
         const LineSplitter::Result result = lines.split(data, left, consumed);
         if (result == LineSplitter::LineEnded)
            found.push_back(std::string(lines.line(), lines.lineLength()));
         // Keeps an earlier TooLong from being hidden by a later result within the same call.
         tooLong = tooLong || result == LineSplitter::TooLong;
         data += consumed;
         left -= consumed;
      }
   }
   return found;
}
} // namespace

TEST(TcpLines, SplitsJoinsAndEndsLines)
{
   const struct
   {
      std::vector<std::string> pieces;
      std::vector<std::string> lines;
      // What remains without a line end. The \r before a \n is not part of the line, even when the
      // two arrive in different pieces: "ab\r" then "\n" gives "ab".
      std::string partial;
   } cases[] = {
      {{"a\r\nb", "c\n"}, {"a", "bc"}, ""},
      {{"GET", " ", "/"}, {}, "GET /"},
      {{std::string("x\0y\n", 4)}, {"x", "y"}, ""},
      {{"\n\r\n"}, {"", ""}, ""},
      {{"ab\r", "\n"}, {"ab"}, ""},
      {{"tail"}, {}, "tail"},
   };
   for (const auto& test : cases)
   {
      LineSplitter lines;
      bool tooLong;
      EXPECT_EQ(test.lines, splitAll(lines, test.pieces, tooLong));
      EXPECT_FALSE(tooLong);
      // True only when unfinished text was waiting; line() then returns that text.
      EXPECT_EQ(!test.partial.empty(), lines.takePartialLine());
      if (!test.partial.empty())
      {
         EXPECT_EQ(test.partial, lines.line());
      }
   }
}

TEST(TcpLines, APartialLinePastOneMebibyteIsDropped)
{
   LineSplitter lines;
   const std::string block(64 * 1024, 'x');
   bool tooLong = false;
   U32 blocks = 0;
   // The bound of 64 blocks, four mebibytes, turns a limit that never triggers into a failed
   // expectation instead of an endless loop.
   while (!tooLong && blocks < 64)
   {
      splitAll(lines, {block}, tooLong);
      ++blocks;
   }
   EXPECT_TRUE(tooLong);
   // Blocks are 65536 bytes, so 16 of them fill one mebibyte exactly and are still accepted; the
   // 17th passes the limit.
   EXPECT_EQ(LineSplitter::MaxPartialLine / block.size() + 1, blocks);
   EXPECT_FALSE(lines.hasPartialLine());
   // A line that ends afterwards starts afresh.
   EXPECT_EQ(std::vector<std::string>{"ok"}, splitAll(lines, {"ok\n"}, tooLong));
}

TEST(HttpRequest, TargetsHostsAndMethods)
{
   EXPECT_EQ("/a%20b?x=1%26y=2", percentEncodeTarget("/a b?x=1&y=2"));
   // Only / ? = . and : survive from this set. The characters - _ and ~ are encoded as well, and
   // so is &, even where it separates two parameters.
   EXPECT_EQ("%22%23%24%25%26%27%2B%2D%5F%7E/?=.:", percentEncodeTarget("\"#$%&'+-_~/?=.:"));
   EXPECT_EQ("%C3%A9%09", percentEncodeTarget("\xC3\xA9\t"));

   EXPECT_EQ("example.org:80", httpConnectAddress("example.org"));
   EXPECT_EQ("127.0.0.1:8080", httpConnectAddress("127.0.0.1:8080"));
   // The colon of the "ip:" prefix must not be mistaken for one before a port, so 80 is still
   // added.
   EXPECT_EQ("ip:10.0.0.1:80", httpConnectAddress("ip:10.0.0.1"));
}

namespace
{
struct CollectedBody : HttpReply::Sink
{
   // Holds copies, so the lines outlive the parser and the buffer they were passed from.
   std::vector<std::string> lines;
   bool tooLong = false;
   void onBodyLine(const char* line) override { lines.push_back(line); }
   void onLineTooLong() override { tooLong = true; }
};

// The reply fed in pieces of at most pieceSize bytes.
std::vector<std::string> readReply(const std::string& reply, size_t pieceSize, HttpReply::State& state)
{
   LineSplitter lines;
   CollectedBody body;
   // Parser and splitter are shared on purpose: text the parser leaves unfinished stays in the
   // splitter, where the code after the loop picks it up.
   HttpReply parser(lines, body);
   parser.begin();
   for (size_t at = 0; at < reply.size(); at += pieceSize)
   {
      const std::string piece = reply.substr(at, pieceSize);
      const U8* data = reinterpret_cast<const U8*>(piece.data());
      U32 left = U32(piece.size());
      while (left)
      {
         // The parser may take less than it is offered. Bytes after the end of a reply must be
         // consumed too, or this loop would not finish.
         const U32 consumed = parser.receive(data, left);
         data += consumed;
         left -= consumed;
      }
   }
   // The connection closes: a last line without an end still arrives.
   if (lines.takePartialLine())
      parser.takeLine(lines.line());
   // Read after the last flush, so it is the state as it stands once the connection has closed.
   state = parser.state();
   return body.lines;
}
} // namespace

TEST(HttpReplyTest, BodiesReachTheSinkAsLines)
{
   const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Other: 1\r\n\r\n";
   const struct
   {
      const char* name;
      std::string reply;
      std::vector<std::string> lines;
      // Done means the reply ended by its own framing or by a bad chunk size; Body means only the
      // close ended it. With length 9, "one\n" and "two\n" take 8 bytes and "X" the ninth, so
      // "next reply" is left out. The length "9x" is ignored and that body runs to the close.
      HttpReply::State state;
   } cases[] = {
      {"chunk extension", chunkedHead + "1a;ext=1\r\nabcdefghijklmnopqrstuvwx\r\n\r\n0\r\n\r\n",
       {"abcdefghijklmnopqrstuvwx"}, HttpReply::Done},
      {"line across chunks", chunkedHead + "4\r\nhel\n\r\n6\r\nlo wor\r\n3\r\nld\n\r\n0\r\n\r\n", {"hel", "lo world"},
       HttpReply::Done},
      {"last line flushed by size 0", chunkedHead + "3\r\nend\r\n0\r\n\r\n", {"end"}, HttpReply::Done},
      {"body ended by the close", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\none\r\ntwo", {"one", "two"},
       HttpReply::Body},
      {"error page", "HTTP/1.1 404 Not Found\r\n\r\nmissing\n", {"missing"}, HttpReply::Body},
      {"letters past f", chunkedHead + "zzzzzzzzzz\r\nabc\n", {}, HttpReply::Done},
      {"nine digits", chunkedHead + "fffffffff\r\nabc\n", {}, HttpReply::Done},
      {"negative", chunkedHead + "-5\r\nabc\n", {}, HttpReply::Done},
      {"empty size line", chunkedHead + "\r\nabc\n", {}, HttpReply::Done},
      {"bad size after a chunk", chunkedHead + "2\r\nab\r\n\r\nz1\r\ncd\n", {}, HttpReply::Done},
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\none\ntwo\nXnext reply\n", {"one", "two", "X"},
       HttpReply::Done},
      {"length 0", "HTTP/1.1 302 Found\r\ncontent-length: 0\r\n\r\nnext reply\n", {}, HttpReply::Done},
      {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 9x\r\n\r\none\ntwo\nthree", {"one", "two", "three"},
       HttpReply::Body},
   };
   for (const auto& test : cases)
   {
      // One byte at a time splits every token, seven cuts at shifting places, and 4096 passes each
      // of these replies whole. Lines and state must not depend on the cuts.
      for (size_t pieceSize : {size_t(1), size_t(7), size_t(4096)})
      {
         SCOPED_TRACE(std::string(test.name) + ", pieces of " + std::to_string(pieceSize));
         HttpReply::State state;
         EXPECT_EQ(test.lines, readReply(test.reply, pieceSize, state));
         EXPECT_EQ(test.state, state);
      }
   }
}

TEST(HttpReplyTest, ChunkSizesAreOneToEightHexDigits)
{
   const struct
   {
      const char* line;
      bool valid;
      // Eight digits are the most a U32 can hold: ffffffff is 4294967295. "1a" is 1 * 16 + 10 =
      // 26, in either case and with an extension after the semicolon ignored.
      U32 size;
   } cases[] = {{"1a", true, 26},        {"1A;x=1", true, 26}, {"ffffffff", true, 0xFFFFFFFFu},
                {"0", true, 0},          {"fffffffff", false, 0}, {"g", false, 0},
                {"-5", false, 0},        {"", false, 0},        {" 5", false, 0}};
   for (const auto& test : cases)
   {
      // A starting value that no case expects, so a success that forgets to write the size is
      // caught. After a refusal the value is not examined.
      U32 size = 12345;
      EXPECT_EQ(test.valid, HttpReply::readChunkSize(test.line, size)) << test.line;
      if (test.valid)
      {
         EXPECT_EQ(test.size, size) << test.line;
      }
   }
}

TEST(HttpReplyTest, ContentLengthsAreDecimalNumbers)
{
   const struct
   {
      const char* line;
      bool valid;
      // Eighteen digits pass and nineteen are refused, which keeps the value well inside a U64.
      // Blanks around the number are skipped, but not inside it, and the header name must start
      // the line.
      U64 length;
   } cases[] = {
      {"Content-Length: 12", true, 12},
      {"content-length:0", true, 0},
      {"CONTENT-LENGTH: \t7 ", true, 7},
      {"Content-Length: 999999999999999999", true, 999999999999999999ull},
      {"Content-Length: 1000000000000000000", false, 0},
      {"Content-Length: 1 2", false, 0},
      {"Content-Length: -1", false, 0},
      {"Content-Length:", false, 0},
      {"Content-Type: 12", false, 0},
      {"X-Content-Length: 12", false, 0},
   };
   for (const auto& test : cases)
   {
      U64 length = 12345;
      EXPECT_EQ(test.valid, HttpReply::readContentLength(test.line, length)) << test.line;
      if (test.valid)
      {
         EXPECT_EQ(test.length, length) << test.line;
      }
   }
}
