// The TCP services against bare loops over the same loopback streams:
// 100 MB of 80-byte lines into a TCPObject with no "onLine" script against a
// loop that receives and splits them itself (and lines per second with a
// one-statement "onLine"); a 50 MB chunked body in 4 KB chunks into an
// HTTPObject against a loop that decodes the chunks and splits the lines;
// and script calls with a debugger client connected, not stepping, against
// none. Each pair runs in the same process, one after the other.
#include "benchConsole.h"
#include "net/remote/telnetDebugger.h"
#include "net/stream/httpObject.h"
#include "net/stream/tcpObject.h"
#include "platform/socketEvents.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace
{
const size_t LineBytes = 80;

// Only whole lines are added, so the text never passes the requested size and ends in a newline; a
// remainder under 80 bytes is left out. 100 MB is 104,857,600 bytes, which is exactly 1,310,720
// lines.
std::string linesOf(size_t bytes)
{
   std::string line(LineBytes - 1, 'x');
   line += '\n';
   std::string text;
   text.reserve(bytes);
   while (text.size() + LineBytes <= bytes)
      text += line;
   return text;
}

std::string chunkedBody(size_t bytes)
{
   const std::string body = linesOf(bytes);
   std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
   // A full chunk costs 8 bytes of framing, "1000\r\n" before it and "\r\n" after it, and 8 in
   // 4096 is 1 in 512. The reserve covers that much; the headers and the end chunk come on top and
   // may make the string grow.
   reply.reserve(bytes + bytes / 512);
   // Lines do not fit evenly into chunks: 4096 is 51 lines and 16 bytes, so the first chunk ends
   // inside the 52nd line and a reader has to join lines across chunk borders.
   for (size_t at = 0; at < body.size(); at += 4096)
   {
      const size_t size = std::min<size_t>(4096, body.size() - at);
      char head[16];
      std::snprintf(head, sizeof(head), "%zx\r\n", size);
      reply += head;
      reply.append(body, at, size);
      reply += "\r\n";
   }
   return reply + "0\r\n\r\n";
}

// A loopback connection with a thread writing the text into one end; the
// reader's end is handed to receive, which reads until the end.
template <class Receive>
void overLoopback(const std::string& text, Receive receive)
{
   int ends[2];
   // A connected pair of Unix-domain stream sockets: there is no port to choose and no listener to
   // set up.
   socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
   // The writer needs its own thread: send blocks once the socket buffer is full, so sending the
   // whole text before receiving would never finish.
   std::thread writer([&] {
      for (size_t at = 0; at < text.size();)
      {
         // send may take only part of what is offered, so the offset moves by what it returned.
         // MSG_NOSIGNAL turns a closed reader into an error return that ends the loop, instead of
         // a SIGPIPE that ends the process.
         const ssize_t sent = send(ends[1], text.data() + at, text.size() - at, MSG_NOSIGNAL);
         if (sent <= 0)
            break;
         at += size_t(sent);
      }
      // Closing this end is what makes the reader's recv return 0 once the buffered bytes are
      // drained; without it the receive loops would wait forever.
      close(ends[1]);
   });
   receive(ends[0]);
   // The thread uses text and ends by reference, so it must be finished before this function
   // returns.
   writer.join();
   close(ends[0]);
}

// Receives as the socket layer does, a packet's worth at a time, and hands
// each piece to the object as the receive event the layer would post.
void feedObject(int fd, TCPObject& object)
{
   // The receive handler is static and is given only the event, which carries the descriptor, so
   // the object has to hold this descriptor before the first event is handed over.
   object.adoptSocket(fd);
   U8 data[PlatformEventLayout::MaxPacketBytes];
   for (;;)
   {
      const ssize_t count = recv(fd, data, sizeof(data), 0);
      if (count <= 0)
         break;
      const EventRecord event = makeConnectedReceiveEvent(U32(fd), data, U32(count));
      TCPObject::handleReceiveEvent(event);
   }
   // overLoopback closes the descriptor after this returns, and the system may give the same
   // number to a later socket, so the object lets go of it first.
   object.adoptSocket(Net::NoSocket);
}

// The floor: the same receives, each line found and copied out.
size_t bareLines(int fd)
{
   // The same buffer size as in feedObject, so both sides of the comparison ask for equally large
   // receives.
   U8 data[PlatformEventLayout::MaxPacketBytes];
   std::string partial;
   std::string line;
   size_t lines = 0;
   for (;;)
   {
      const ssize_t count = recv(fd, data, sizeof(data), 0);
      if (count <= 0)
         break;
      const U8* at = data;
      const U8* end = data + count;
      while (at < end)
      {
         const U8* feed = static_cast<const U8*>(std::memchr(at, '\n', size_t(end - at)));
         if (!feed)
         {
            // The piece ends inside a line. Its start is kept here and put in front of what the
            // next receive brings up to the newline.
            partial.append(reinterpret_cast<const char*>(at), size_t(end - at));
            break;
         }
         // Assigning also empties the line left from the round before while its storage can be
         // reused; partial is empty unless the line began in an earlier receive.
         line.assign(partial);
         line.append(reinterpret_cast<const char*>(at), size_t(feed - at));
         partial.clear();
         benchmark::DoNotOptimize(line.data());
         ++lines;
         at = feed + 1;
      }
   }
   return lines;
}

// The floor of a chunked body: sizes read, chunk data split into lines.
size_t bareChunkedLines(int fd)
{
   U8 data[PlatformEventLayout::MaxPacketBytes];
   std::string pending;
   std::string partial;
   std::string line;
   size_t lines = 0;
   // Zero means that a size line, or the blank line closing a chunk's data, comes next; above
   // zero, it is how many data bytes of the current chunk are still to come.
   size_t chunkLeft = 0;
   bool inHeaders = true;
   for (;;)
   {
      const ssize_t count = recv(fd, data, sizeof(data), 0);
      if (count <= 0)
         break;
      // Bytes are gathered before parsing because a header or size line can be cut anywhere by a
      // receive.
      pending.append(reinterpret_cast<const char*>(data), size_t(count));
      size_t at = 0;
      for (;;)
      {
         if (inHeaders || chunkLeft == 0)
         {
            const size_t feed = pending.find('\n', at);
            if (feed == std::string::npos)
               break;
            const std::string head = pending.substr(at, feed - at);
            at = feed + 1;
            // Splitting at the newline leaves the carriage return on, so a blank line reads as
            // "\r". In the headers it ends them; later it is the end of a chunk and is skipped.
            // Another line is a hexadecimal size: "1000\r" gives 4096, as strtoul stops at the
            // carriage return. The final "0" leaves chunkLeft at zero.
            if (inHeaders)
               inHeaders = !(head.empty() || head == "\r");
            else if (!(head.empty() || head == "\r"))
               chunkLeft = std::strtoul(head.c_str(), nullptr, 16);
            continue;
         }
         // Takes no more than the chunk still holds, so framing never gets into a line, and no
         // more than has arrived. Zero means the pending bytes are used up and another receive is
         // needed.
         const size_t take = std::min(chunkLeft, pending.size() - at);
         if (!take)
            break;
         const char* piece = pending.data() + at;
         size_t done = 0;
         while (done < take)
         {
            const void* feed = std::memchr(piece + done, '\n', take - done);
            if (!feed)
            {
               partial.append(piece + done, take - done);
               break;
            }
            const size_t length = size_t(static_cast<const char*>(feed) - (piece + done));
            line.assign(partial);
            line.append(piece + done, length);
            partial.clear();
            benchmark::DoNotOptimize(line.data());
            ++lines;
            // The extra one steps over the newline.
            done += length + 1;
         }
         at += take;
         chunkLeft -= take;
      }
      // Drops what was parsed and keeps an incomplete header or size line for the next receive,
      // where at starts from zero again.
      pending.erase(0, at);
   }
   return lines;
}

// The machine is shared: the best of several runs is the figure.
double fastest(const std::vector<double>& runs)
{
   return *std::min_element(runs.begin(), runs.end());
}

// The name is what ties script functions such as BenchTcpCounting::onLine to the object. Once it
// is registered, callers end its life with deleteSelf, not with delete.
template <class Object>
Object* newRegistered(const char* name)
{
   ensureSimulationStarted();
   Object* object = new Object;
   object->addToSimulationWithName(name);
   return object;
}

void BM_TcpLinesIntoObject(benchmark::State& state)
{
   TCPObject* object = newRegistered<TCPObject>("BenchTcpQuiet");
   // Static, because the benchmark function runs again for each repetition and the text needs
   // building only once, outside the timed loop.
   static const std::string text = linesOf(100u << 20);
   for (auto _ : state)
      overLoopback(text, [&](int fd) { feedObject(fd, *object); });
   object->deleteSelf();
   state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
// One pass is long enough to time alone, so each of the five repetitions is a single pass and
// fastest picks the shortest. Real time is used since the reader also waits in recv for the writer
// thread, which CPU time would not show.
BENCHMARK(BM_TcpLinesIntoObject)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TcpLinesBareLoop(benchmark::State& state)
{
   static const std::string text = linesOf(100u << 20);
   for (auto _ : state)
      overLoopback(text, [&](int fd) { benchmark::DoNotOptimize(bareLines(fd)); });
   state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_TcpLinesBareLoop)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TcpLinesWithScript(benchmark::State& state)
{
   TCPObject* object = newRegistered<TCPObject>("BenchTcpCounting");
   // Defined before any bytes are fed, so the first line already reaches the script.
   Con::evaluateText("function BenchTcpCounting::onLine(%this, %line) { $benchTcpLines++; }");
   static const std::string text = linesOf(10u << 20);
   for (auto _ : state)
      overLoopback(text, [&](int fd) { feedObject(fd, *object); });
   object->deleteSelf();
   // Counts lines, not bytes: 10 MB over 80 is 131,072 lines a pass.
   state.SetItemsProcessed(int64_t(state.iterations() * (text.size() / LineBytes)));
}
BENCHMARK(BM_TcpLinesWithScript)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpChunkedIntoObject(benchmark::State& state)
{
   HTTPObject* object = newRegistered<HTTPObject>("BenchHttpQuiet");
   static const std::string reply = chunkedBody(50u << 20);
   for (auto _ : state)
   {
      // Each pass sends a complete reply with its own status line and headers, so the object is
      // told to begin a reply before the bytes come.
      object->beginReply();
      overLoopback(reply, [&](int fd) { feedObject(fd, *object); });
   }
   object->deleteSelf();
   state.SetBytesProcessed(int64_t(state.iterations() * reply.size()));
}
BENCHMARK(BM_HttpChunkedIntoObject)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpChunkedBareLoop(benchmark::State& state)
{
   static const std::string reply = chunkedBody(50u << 20);
   for (auto _ : state)
      overLoopback(reply, [&](int fd) { benchmark::DoNotOptimize(bareChunkedLines(fd)); });
   state.SetBytesProcessed(int64_t(state.iterations() * reply.size()));
}
BENCHMARK(BM_HttpChunkedBareLoop)->Iterations(1)->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const kCallScript = "function benchDbgAdd(%a, %b) { return %a + %b; }"
                                "function benchDbgLoop(%n) { %s = 0; for (%i = 0; %i < %n; %i++) %s = benchDbgAdd(%s, %i); return %s; }";

void runCalls(benchmark::State& state)
{
   Con::evaluateText(kCallScript);
   // The short call text is evaluated anew in each iteration, but that cost is spread over the
   // 100,000 calls it makes.
   for (auto _ : state)
      benchmark::DoNotOptimize(Con::evaluateText("benchDbgLoop(100000);"));
   state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_ScriptCallsNoDebugger(benchmark::State& state)
{
   ensureSimulationStarted();
   runCalls(state);
}
BENCHMARK(BM_ScriptCallsNoDebugger)->Unit(benchmark::kMillisecond);

// A client logged in on loopback, not stepping.
void BM_ScriptCallsDebuggerConnected(benchmark::State& state)
{
   ensureSimulationStarted();
   createTelnetDebugger();
   TelnetDebugger* debugger = TelnetDebugger::instance();
   // The process id spreads the port over 47000 to 48999, so that benchmarks running side by side
   // seldom want the same one; process 12345 takes 47345.
   const int port = 47000 + int(getpid() % 2000);
   debugger->configure(port, "bench", false);
   const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   sockaddr_in to{};
   to.sin_family = AF_INET;
   to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   to.sin_port = htons(uint16_t(port));
   if (connect(client, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0)
   {
      // The line must match the password given to configure above.
      send(client, "bench\r\n", 7, MSG_NOSIGNAL);
      // Nothing else drives the debugger here, so it is polled by hand until the login is through,
      // for at most 200 rounds of 5 ms, about one second.
      for (int tries = 0; tries < 200 && debugger->state() != TelnetDebugger::Running; ++tries)
      {
         debugger->pollConnection();
         usleep(5000);
      }
   }
   // Also catches a failed connect, which skips the polling above.
   if (debugger->state() != TelnetDebugger::Running)
      state.SkipWithError("the debugger client did not log in");
   else
      runCalls(state);
   close(client);
   // Removed again so that benchmarks run later in this process do not carry the debugger's cost.
   destroyTelnetDebugger();
}
BENCHMARK(BM_ScriptCallsDebuggerConnected)->Unit(benchmark::kMillisecond);
} // namespace
