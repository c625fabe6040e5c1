// The text rules of the TCP services, in process and without sockets: lines
// out of a byte stream, HTTP requests and replies, the debugger's command
// lines and the remote console's settings.
#include "console/remote/debuggerCommands.h"
#include "console/remote/telnetConsole.h"
#include "game/net/httpObject.h"
#include "game/net/httpReply.h"
#include "game/net/lineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every line the pieces give, in order, each piece fed until it is used up.
std::vector<std::string> splitAll(LineSplitter& lines, const std::vector<std::string>& pieces, bool& tooLong)
{
   std::vector<std::string> found;
   tooLong = false;
   for (const std::string& piece : pieces)
   {
      const U8* data = reinterpret_cast<const U8*>(piece.data());
      U32 left = U32(piece.size());
      // split() stops at each line end, so a piece with several lines takes several calls, each
      // starting where the last one stopped. "a\r\nb" gives "a" in the first call and leaves "b"
      // held as a partial line for the next piece.
      while (left)
      {
         U32 consumed = 0;
         const LineSplitter::Result result = lines.split(data, left, consumed);
         if (result == LineSplitter::LineEnded)
            found.push_back(std::string(lines.line(), lines.lineLength()));
         // Stays set once any call reports it, as later calls for the same piece may report
         // something else.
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
   // A line ends at LF, CR LF or a zero byte, also when CR and LF come in different pieces. The
   // case with the zero byte gives its length, 4, since a string built from the bare literal would
   // stop at "x". Empty lines count: "\n\r\n" holds two.
   const struct
   {
      std::vector<std::string> pieces;
      std::vector<std::string> lines;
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
      // Text without a line end is handed out on request; where the input ended with a line, there
      // is nothing to take.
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
   // The limit of 64 blocks, 4 MiB, ends the loop if the splitter should not report the overflow.
   while (!tooLong && blocks < 64)
   {
      splitAll(lines, {block}, tooLong);
      ++blocks;
   }
   EXPECT_TRUE(tooLong);
   // A partial line may fill the maximum exactly and is dropped by the block that goes past it:
   // with a maximum of 1048576 bytes, 16 blocks of 65536 fit and the 17th is too much.
   EXPECT_EQ(LineSplitter::MaxPartialLine / block.size() + 1, blocks);
   EXPECT_FALSE(lines.hasPartialLine());
   // A line that ends afterwards starts afresh.
   EXPECT_EQ(std::vector<std::string>{"ok"}, splitAll(lines, {"ok\n"}, tooLong));
}

TEST(HttpRequest, TargetsHostsAndMethods)
{
   // The characters / ? = . : keep their meaning in a target and stay, while & and other
   // punctuation are encoded. Encoding goes byte by byte, so a two-byte UTF-8 letter becomes two
   // escapes.
   EXPECT_EQ("/a%20b?x=1%26y=2", percentEncodeTarget("/a b?x=1&y=2"));
   EXPECT_EQ("%22%23%24%25%26%27%2B%2D%5F%7E/?=.:", percentEncodeTarget("\"#$%&'+-_~/?=.:"));
   EXPECT_EQ("%C3%A9%09", percentEncodeTarget("\xC3\xA9\t"));

   // Port 80 is added where none is given; the colon of a leading "ip:" is not taken for a port's.
   EXPECT_EQ("example.org:80", httpConnectAddress("example.org"));
   EXPECT_EQ("127.0.0.1:8080", httpConnectAddress("127.0.0.1:8080"));
   EXPECT_EQ("ip:10.0.0.1:80", httpConnectAddress("ip:10.0.0.1"));
}

namespace
{
// Copies each line, so the results can be compared after the parser and its splitter are gone.
struct CollectedBody : HttpReply::Sink
{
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
   HttpReply parser(lines, body);
   parser.begin();
   for (size_t at = 0; at < reply.size(); at += pieceSize)
   {
      const std::string piece = reply.substr(at, pieceSize);
      const U8* data = reinterpret_cast<const U8*>(piece.data());
      U32 left = U32(piece.size());
      // receive() may use up part of the bytes, for instance when a piece holds both a header and
      // body text, so it is called until the piece is spent.
      while (left)
      {
         const U32 consumed = parser.receive(data, left);
         data += consumed;
         left -= consumed;
      }
   }
   // The connection closes: a last line without an end still arrives.
   if (lines.takePartialLine())
      parser.takeLine(lines.line());
   // Read after the partial line was passed on, so it is the state that the closed connection
   // leaves.
   state = parser.state();
   return body.lines;
}
} // namespace

TEST(HttpReplyTest, BodiesReachTheSinkAsLines)
{
   const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Other: 1\r\n\r\n";
   // A chunk's size counts the line ends inside it: 1a is 26, for 24 letters and CR LF. Chunk
   // borders don't end lines, so "lo wor" and "ld" join. A size that can't be read finishes the
   // reply and drops what follows, including the unfinished "ab" of the last case. Without chunks
   // or a length, just the close ends the body, so the state stays Body.
   const struct
   {
      const char* name;
      std::string reply;
      std::vector<std::string> lines;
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
   };
   for (const auto& test : cases)
   {
      // Pieces of 1 byte cut between each pair of bytes, as inside CR LF or a chunk size; 7 shifts
      // the cuts through the text; 4096 gives each of these replies whole.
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
   // Eight digits fill a U32 up to ffffffff, and a ninth is refused, not wrapped. Digits may be of
   // either case and end at a semicolon; a sign, a leading space or an empty line is no size.
   const struct
   {
      const char* line;
      bool valid;
      U32 size;
   } cases[] = {{"1a", true, 26},        {"1A;x=1", true, 26}, {"ffffffff", true, 0xFFFFFFFFu},
                {"0", true, 0},          {"fffffffff", false, 0}, {"g", false, 0},
                {"-5", false, 0},        {"", false, 0},        {" 5", false, 0}};
   for (const auto& test : cases)
   {
      // None of the expected sizes is 12345, so a valid line whose size was not stored fails the
      // test.
      U32 size = 12345;
      EXPECT_EQ(test.valid, HttpReply::readChunkSize(test.line, size)) << test.line;
      if (test.valid)
      {
         EXPECT_EQ(test.size, size) << test.line;
      }
   }
}

TEST(DebuggerCommands, LinesMatchTheirForms)
{
   using K = DebuggerCommand;
   // Runs of spaces between words count as one, and the last field takes the rest of the line with
   // its own spaces, as "%x > 1" shows. A command without arguments allows nothing after its name,
   // not even a space, but a line feed ends the command and what follows it is ignored. Invalid
   // lines leave the word, number and rest at their defaults.
   const struct
   {
      std::string line;
      K::Kind kind;
      std::string word;
      S32 number;
      std::string rest;
   } cases[] = {
      {"CEVAL echo(1);", K::Evaluate, "", 0, "echo(1);"},
      {"CEVAL   x", K::Evaluate, "", 0, "x"},
      {"CEVAL", K::Invalid, "", 0, ""},
      {"BRKSET main.cs 3 false 0 true", K::SetBreakpoint, "main.cs", 3, "true"},
      {"BRKSET  a.cs   -4  1  2   %x > 1", K::SetBreakpoint, "a.cs", -4, "%x > 1"},
      {"BRKSET a.cs 3 false 0", K::Invalid, "", 0, ""},
      {"BRKCLR a.cs 7", K::ClearBreakpoint, "a.cs", 7, ""},
      {"BRKCLRALL", K::ClearAll, "", 0, ""},
      {"BRKCLRALL x", K::Invalid, "", 0, ""},
      {"CONTINUE", K::Continue, "", 0, ""},
      {"CONTINUE ", K::Invalid, "", 0, ""},
      {"STEPIN", K::StepIn, "", 0, ""},
      {"STEPOVER", K::StepOver, "", 0, ""},
      {"STEPOUT", K::StepOut, "", 0, ""},
      {"BRKNEXT", K::BreakNext, "", 0, ""},
      {"EVAL t 0 1+2", K::Watch, "t", 0, "1+2"},
      {"EVAL t -1 %a", K::Watch, "t", -1, "%a"},
      {"EVAL t x 1", K::Invalid, "", 0, ""},
      {"FILELIST", K::FileList, "", 0, ""},
      {"BREAKLIST nosuch.cs", K::BreakList, "nosuch.cs", 0, ""},
      {"BRKVARSET v 1 x", K::SetVariableBreak, "v", 1, "x"},
      {"BRKVARCLR v", K::ClearVariableBreak, "v", 0, ""},
      {"hello", K::Invalid, "", 0, ""},
      {"CONTINUE\nmore", K::Continue, "", 0, ""},
   };
   for (const auto& test : cases)
   {
      const DebuggerCommand command = parseDebuggerCommand(test.line.data(), test.line.size());
      EXPECT_EQ(test.kind, command.kind) << test.line;
      EXPECT_EQ(test.word, command.word) << test.line;
      EXPECT_EQ(test.number, command.number) << test.line;
      EXPECT_EQ(test.rest, command.rest) << test.line;
   }
}

// configure() acts on a change of port, so the order of calls matters here: -1 to -1 is ignored,
// -1 to 0 takes the new settings, 0 to 0 is ignored again and 0 to -1 takes them once more.
TEST(TelnetConsoleSettings, APortAlreadySetKeepsPasswordsAndEcho)
{
   TelnetConsole console;
   // The first call with -1 changes nothing: -1 is the port already.
   console.configure(-1, "first", "firstListen", true);
   EXPECT_TRUE(console.passwordsAre("", ""));
   EXPECT_FALSE(console.remoteEcho());

   console.configure(0, "pw", "lpw", true);
   EXPECT_TRUE(console.passwordsAre("pw", "lpw"));
   EXPECT_TRUE(console.remoteEcho());
   // Port 0 stores the settings without opening a listener.
   EXPECT_FALSE(console.isListening());

   console.configure(0, "other", "otherListen", false);
   EXPECT_TRUE(console.passwordsAre("pw", "lpw"));
   EXPECT_TRUE(console.remoteEcho());

   // Passwords are cut to 32 characters.
   console.configure(-1, std::string(40, 'a').c_str(), "", false);
   // 40 letters were given and 32 are kept; the return to -1 is a change of port, so this call is
   // not ignored.
   EXPECT_TRUE(console.passwordsAre(std::string(32, 'a').c_str(), ""));
}
