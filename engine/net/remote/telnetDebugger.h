// TelnetDebugger: the script debugger server. One client at a time connects
// over TCP (to 127.0.0.1 unless "$Pref::Net::AdminBindAddress" names another
// address), sends the password as its first line and then drives the
// debugger in plain ASCII lines: breakpoints with pass counts, conditions and
// clear-on-hit, stops with the call stack, stepping, evaluation in any call
// frame, queued console lines, the loaded files and their breakable lines,
// and every console line forwarded. A wrong password is refused after a
// delay that grows for each one from the same address, which a few lock out
// for a while (PasswordGuard); a caller that has not logged in within
// LoginTimeMs is closed, so nobody holds the one client slot without the
// password. While execution is held at a break, or while start-up waits for
// the client, the main thread stays inside the debugger and reads the client
// every 10 ms; no frame runs meanwhile.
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

   // Reads the client and runs its whole lines; nowMs is the time the poll
   // read.
   void readClient(U32 nowMs);
   // The next whole line (its end turned into a line feed) out of the
   // buffer, or false.
   bool takeLine(std::string& line);
   void runCommandLine(const char* line, size_t length, U32 nowMs);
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
   // The refusal of a wrong password leaves when its delay is over; the
   // client slot is free meanwhile.
   void refuseLater(U32 nowMs);
   void sendDueRefusals(U32 nowMs);
   void closeSlowLogin(U32 nowMs);

   static void echoConsoleLine(ConsoleLogLevel level, const char* text);

   S32 mPort = -1;
   Net::Socket mListenSocket = Net::NoSocket;
   Net::Socket mClientSocket = Net::NoSocket;
   std::string mPassword;
   State mState = NotConnected;
   char mLineBuffer[LineBufferSize];
   U32 mLineLength = 0;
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
   TransportAddress mClientPeer = {};
   U32 mAcceptedMs = 0;
   PasswordGuard mGuard;
   std::vector<PendingRefusal> mRefusals;
};

// Library start-up and shut-down make and delete the one debugger.
void createTelnetDebugger();
void destroyTelnetDebugger();
