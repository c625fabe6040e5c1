// TelnetDebugger: the script debugger server. One client at a time connects
// over TCP (to 127.0.0.1 unless "$Pref::Net::AdminBindAddress" names another
// address), sends the password as its first line and then drives the
// debugger in plain ASCII lines: breakpoints with pass counts, conditions and
// clear-on-hit, stops with the call stack, stepping, evaluation in any call
// frame, queued console lines, the loaded files and their breakable lines,
// and every console line forwarded. Callers wait for their password side
// by side (at most MaxWaitingCallers, the oldest making room for a new one),
// each closed if it has not logged in within LoginTimeMs, and the first with
// the right password takes the one client slot: callers without it can't
// keep the owner out. A wrong password is refused after a delay that grows
// for each one from the same address, which a few lock out for a while
// (PasswordGuard). While execution is held at a break, or while start-up
// waits for the client, the main thread stays inside the debugger and reads
// the client every 10 ms; no frame runs meanwhile.
#pragma once

#include "core/stringTable.h"
#include "net/remote/debuggerCommands.h"
#include "net/remote/passwordGuard.h"
#include "platform/logSink.h"
#include "platform/platformNet.h"

#include <string>
#include <vector>

class CodeBlock;

class TelnetDebugger
{
public:
   enum State
   {
      NotConnected,
      AwaitingPassword,
      HoldingStart,
      Running
   };

   static const U32 LineBufferSize = 2048;
   static const U32 MaxPasswordLength = 32;
   // The longest text a queued console line carries.
   static const U32 MaxConsoleLineText = 511;
   static const S32 ProtocolVersion = 2;
   // How long a caller may take to send the right password.
   static constexpr U32 LoginTimeMs = 10000;
   // Callers waiting for their password at once.
   static constexpr U32 MaxWaitingCallers = 8;
   // Refusals waiting for their time at once; callers beyond are closed.
   static constexpr U32 MaxPendingRefusals = 16;

   TelnetDebugger();
   virtual ~TelnetDebugger();
   TelnetDebugger(const TelnetDebugger&) = delete;
   TelnetDebugger& operator=(const TelnetDebugger&) = delete;

   // The one debugger, or null.
   static TelnetDebugger* instance();

   // Opens the listener (none for port 0 or -1), stores the password and,
   // when asked to, waits for a client's CONTINUE or STEPIN.
   void configure(S32 port, const char* password, bool waitForClient);
   // Once a frame: takes one waiting connection and reads the client, all
   // at one reading of the clock.
   void pollConnection();
   void dropClient();

   State state() const { return mState; }
   bool isListening() const { return mListenSocket != Net::NoSocket; }

   // The interpreter's hooks.
   virtual void onBreakInstruction(CodeBlock* code, U32 line);
   void onFrameEntered();
   void onFrameLeft();
   void applyBreakpoints(CodeBlock* code);
   void forgetCodeBlock(CodeBlock* code);

   // The call-stack message of the frames running now.
   static std::string callStackMessage();
   // Runs one command line of a logged-in client (without its line end).
   void runCommand(const char* line, size_t length);

private:
   struct Breakpoint
   {
      StringEntry file;
      CodeBlock* code;
      S32 line;
      S32 passCount;
      S32 hitCount;
      std::string condition;
      bool clearOnHit;
      Breakpoint* next;
   };

   // Bytes received from one connection and not yet used.
   struct LineBuffer
   {
      char bytes[LineBufferSize];
      U32 length = 0;

      // The next whole line (its end turned into a line feed), or false.
      bool takeLine(std::string& line);
      bool isFull() const { return length >= LineBufferSize; }
   };
   enum class Receipt
   {
      Bytes,
      NothingYet,
      // The peer closed, or the stream failed.
      Ended
   };
   static Receipt receiveInto(Net::Socket socket, LineBuffer& buffer);

   // A caller that has not sent its password yet.
   struct Caller
   {
      Net::Socket socket;
      TransportAddress peer;
      U32 acceptedMs;
      LineBuffer lines;
   };

   // Reads the client and runs its whole lines.
   void readClient();
   void runCommandLine(const char* line, size_t length);
   void sendText(const std::string& text);
   void sendText(const char* text);

   void putBreakpoint(const char* file, S32 line, bool clearOnHit, S32 passCount, const std::string& condition);
   void dropBreakpoint(const char* file, S32 line);
   void dropAllBreakpoints();
   void unlinkBreakpoint(Breakpoint* breakpoint);
   Breakpoint* findBreakpoint(StringEntry file, S32 line) const;
   void setStepTrap(bool on);
   void resume();
   void stepInto();
   void stepOverCall();
   void stepOutOfCall();
   void holdAtBreak();
   void evaluateWatch(const std::string& tag, S32 frame, const std::string& expression);
   void sendBreakableLines(const char* file);
   void sendFileList();
   void queueConsoleLine(const std::string& text, const char* line, size_t length);
   void acceptConnection(U32 nowMs);
   // Whether a caller from there is turned away without a word.
   bool turnsAway(const TransportAddress& peer, U32 nowMs);
   // Whether the address may not try a password now: it is locked out, or
   // its last guess still waits for its refusal.
   bool mustNotGuess(const TransportAddress& peer, U32 nowMs);
   // Reads the waiting callers: the first with the right password logs in,
   // and those with a wrong one, too slow or gone leave.
   void readCallers(U32 nowMs);
   enum class Hearing
   {
      Waiting,
      // Its first line came (in line): the password to check.
      Password,
      // It closed, sent a line too long, or took too long.
      Gone
   };
   Hearing hearCaller(Caller& caller, U32 nowMs, std::string& line);
   void logIn(Caller& caller);
   // The refusal of a wrong password leaves when its delay is over.
   void refuseLater(const Caller& caller, U32 nowMs);
   void sendDueRefusals(U32 nowMs);
   void closeCallers();
   // Waiting for a password while callers wait and no client is logged in.
   void settleWaitingState();

   static void echoConsoleLine(ConsoleLogLevel level, const char* text);

   S32 mPort = -1;
   Net::Socket mListenSocket = Net::NoSocket;
   Net::Socket mClientSocket = Net::NoSocket;
   std::string mPassword;
   State mState = NotConnected;
   LineBuffer mClientLines;
   bool mWaitForClient = false;
   Breakpoint* mBreakpoints = nullptr;
   bool mPaused = false;
   bool mStepTrap = false;
   S32 mStepFrameLimit = -1;

   struct PendingRefusal
   {
      Net::Socket socket;
      TransportAddress peer;
      U32 dueMs;
   };
   std::vector<Caller> mCallers;
   PasswordGuard mGuard;
   std::vector<PendingRefusal> mRefusals;
};

// Library start-up and shut-down make and delete the one debugger.
void createTelnetDebugger();
void destroyTelnetDebugger();
