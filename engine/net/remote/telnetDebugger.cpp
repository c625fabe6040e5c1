// The script debugger server: its connection, command lines, breakpoints,
// stepping and holds.
#include "net/remote/telnetDebugger.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "console/debuggerHooks.h"
#include "console/namespace.h"
#include "console/runtime/codeBlock.h"
#include "console/variableTable.h"
#include "core/secretText.h"
#include "net/remote/remoteListener.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformString.h"

#include <cstdio>
#include <cstring>

namespace
{
TelnetDebugger* gDebugger = nullptr;

// Only Running counts as connected: a caller at the password prompt or a client in HoldingStart
// still gives false.
bool hookConnected()
{
   return gDebugger && gDebugger->state() == TelnetDebugger::Running;
}

void hookFrameEntered()
{
   if (gDebugger)
      gDebugger->onFrameEntered();
}

void hookFrameLeft()
{
   if (gDebugger)
      gDebugger->onFrameLeft();
}

void hookBreakInstruction(CodeBlock* code, U32 line)
{
   if (gDebugger)
      gDebugger->onBreakInstruction(code, line);
}

void hookForgetCodeBlock(CodeBlock* code)
{
   if (gDebugger)
      gDebugger->forgetCodeBlock(code);
}

void hookApplyBreakpoints(CodeBlock* code)
{
   if (gDebugger)
      gDebugger->applyBreakpoints(code);
}

// Closes a caller's or the client's connection once what was sent to it left.
void hangUp(Net::Socket socket)
{
   // Taken out of the wait set first, while the handle still names this open socket.
   Platform::removeWaitDescriptor(socket);
   Net::closeAfterSending(socket);
}

// A null name matches nothing, so code blocks without a name are never taken for a file.
bool sameFile(StringEntry a, StringEntry b)
{
   return a && b && compareStringNoCase(a, b) == 0;
}

// The loaded block of that file (letter case ignored), or null.
CodeBlock* loadedBlock(StringEntry file)
{
   for (CodeBlock* block = CodeBlock::firstLoaded(); block; block = block->nextLoaded())
      if (sameFile(block->name(), file))
         return block;
   return nullptr;
}

std::string formatted(const char* format, ...) KORVAL_PRINTF(1, 2);
std::string formatted(const char* format, ...)
{
   // Formats twice: the first pass only measures, the second writes. A pass uses up its argument
   // list, so the second needs the copy made beforehand.
   va_list arguments;
   va_start(arguments, format);
   va_list again;
   va_copy(again, arguments);
   const int size = std::vsnprintf(nullptr, 0, format, arguments);
   va_end(arguments);
   // A format error gives a negative size and so an empty string. Otherwise the string has exactly
   // the measured length, and the second pass puts its zero on the string's own terminator, hence
   // size + 1.
   std::string text(size > 0 ? size_t(size) : 0, '\0');
   if (size > 0)
      std::vsnprintf(&text[0], size_t(size) + 1, format, again);
   va_end(again);
   return text;
}
} // namespace

TelnetDebugger::TelnetDebugger()
{
   Con::attachOutputListener(&TelnetDebugger::echoConsoleLine);
   Con::evaluateFormatted("$dbgVersion = %d;", ProtocolVersion);
}

TelnetDebugger::~TelnetDebugger()
{
   // Output is detached first, so that no console line is sent through an object being taken
   // apart. Callers still waiting for a refusal are closed without getting its text.
   Con::detachOutputListener(&TelnetDebugger::echoConsoleLine);
   dropClient();
   for (const PendingRefusal& refusal : mRefusals)
      Net::closeSocketHandle(refusal.socket);
   closeRemoteListener(mListenSocket);
}

TelnetDebugger* TelnetDebugger::instance()
{
   return gDebugger;
}

void createTelnetDebugger()
{
   if (gDebugger)
      return;
   // The object exists before the hooks are set. A second call leaves the existing debugger and
   // its client alone.
   gDebugger = new TelnetDebugger;
   Con::debugger = DebuggerHooks{&hookConnected,        &hookFrameEntered,    &hookFrameLeft,
                                 &hookBreakInstruction, &hookForgetCodeBlock, &hookApplyBreakpoints};
}

void destroyTelnetDebugger()
{
   // The interpreter's hooks are emptied before the delete, since gDebugger still points at the
   // object while its destructor runs.
   Con::debugger = DebuggerHooks{};
   delete gDebugger;
   gDebugger = nullptr;
}

// ---------------------------------------------------------------------------
// The connection

void TelnetDebugger::configure(S32 port, const char* password, bool waitForClient)
{
   // The listener is reopened even for an unchanged port, and a client already logged in keeps its
   // connection.
   closeRemoteListener(mListenSocket);
   mPort = port;
   mListenSocket = openRemoteListener(port);
   mPassword.assign(password, strnlen(password, MaxPasswordLength));
   mWaitForClient = waitForClient;
   if (!waitForClient)
      return;
   if (mListenSocket == Net::NoSocket)
   {
      Con::printWarning("dbgSetParameters: no port to wait for a client on.");
      return;
   }
   // Blocks the caller until the state is Running. Nothing else polls meanwhile, so the loop does
   // it: a login moves the state to HoldingStart, and the client's continue or step-in command
   // then moves it to Running. A client that is already Running ends the wait at once.
   while (mState != Running)
   {
      Platform::sleepMs(10);
      pollConnection();
   }
}

bool TelnetDebugger::mustNotGuess(const TransportAddress& peer, U32 nowMs)
{
   // Asked both when a connection arrives and when its password is read, because several callers
   // from one address may already be waiting when one of them guesses wrong.
   if (mGuard.isLockedOut(peer, nowMs))
      return true;
   // One guess at a time from an address: the next waits for the refusal.
   for (const PendingRefusal& refusal : mRefusals)
      if (Net::sameHost(refusal.peer, peer))
         return true;
   return false;
}

bool TelnetDebugger::turnsAway(const TransportAddress& peer, U32 nowMs)
{
   // With a client logged in, or 16 refusals pending, newcomers are closed before they take up a
   // caller slot.
   return mClientSocket != Net::NoSocket || mRefusals.size() >= MaxPendingRefusals || mustNotGuess(peer, nowMs);
}

void TelnetDebugger::acceptConnection(U32 nowMs)
{
   TransportAddress peer;
   const Net::Socket accepted = Net::acceptConnection(mListenSocket, peer);
   if (accepted == Net::NoSocket)
      return;
   if (turnsAway(peer, nowMs))
   {
      // This socket was never added to the wait set, so it is closed directly and not through
      // hangUp.
      Net::closeAfterSending(accepted);
      return;
   }
   // The oldest caller has had the longest to send its password.
   if (mCallers.size() >= MaxWaitingCallers)
   {
      hangUp(mCallers.front().socket);
      mCallers.erase(mCallers.begin());
   }
   Con::printNormal("Debugger connection from %i.%i.%i.%i", peer.network[0], peer.network[1], peer.network[2],
                    peer.network[3]);
   Net::setSocketBlocking(accepted, false);
   Platform::addWaitDescriptor(accepted);
   mCallers.push_back(Caller{accepted, peer, nowMs, {}});
   settleWaitingState();
}

// Alternates between taking a line from the buffer and receiving more, until a line is there, the
// caller is lost or the socket has nothing to give. The line is written only when the result is
// Password.
TelnetDebugger::Hearing TelnetDebugger::hearCaller(Caller& caller, U32 nowMs, std::string& line)
{
   for (;;)
   {
      // Tried before the fullness test, so a full buffer that does contain a line end still counts
      // as a password.
      if (caller.lines.takeLine(line))
         return Hearing::Password;
      // No password is that long.
      if (caller.lines.isFull())
         return Hearing::Gone;
      switch (receiveInto(caller.socket, caller.lines))
      {
      case Receipt::Bytes:
         break;
      case Receipt::NothingYet:
         // The time limit matters only when no bytes are waiting. The unsigned difference stays
         // right when the clock wraps: accepted at 0xFFFFFF00 and now 0x100 gives 512 ms. A caller
         // at exactly 10000 ms is gone.
         return nowMs - caller.acceptedMs >= LoginTimeMs ? Hearing::Gone : Hearing::Waiting;
      case Receipt::Ended:
         return Hearing::Gone;
      }
   }
}

void TelnetDebugger::readCallers(U32 nowMs)
{
   std::string line;
   // The index advances only past a caller that keeps waiting. In the other cases the entry is
   // erased and the next one slides into the same index.
   for (size_t at = 0; at < mCallers.size();)
   {
      Caller& caller = mCallers[at];
      const Hearing heard = hearCaller(caller, nowMs, line);
      if (heard == Hearing::Waiting)
      {
         ++at;
         continue;
      }
      // A caller of an address whose guess waits for its refusal, or that
      // was locked out meanwhile, guesses nothing, and nobody does while
      // refusals can't be queued: it is closed without a word.
      if (heard == Hearing::Password && mRefusals.size() < MaxPendingRefusals && !mustNotGuess(caller.peer, nowMs))
      {
         // The line still ends in its line feed, which is not part of the password. takeLine skips
         // blank lines, so the length is at least one.
         const size_t length = line.size() - 1;
         // An empty stored password lets nobody in: each guess is then handled as a wrong one.
         if (!mPassword.empty() && sameSecret(line.data(), length, mPassword.data(), mPassword.size()))
         {
            // logIn clears mCallers, which leaves the caller reference and the index dangling, so
            // the loop must end right here.
            logIn(caller);
            return;
         }
         // The refusal list now owns the socket. The erase below removes only the caller's record
         // and must not close it.
         refuseLater(caller, nowMs);
      }
      else
         hangUp(caller.socket);
      mCallers.erase(mCallers.begin() + std::ptrdiff_t(at));
   }
   settleWaitingState();
}

// Moves the caller's socket and unread bytes into the client slot. The reference points into
// mCallers, so everything needed from it is taken before closeCallers empties that vector.
void TelnetDebugger::logIn(Caller& caller)
{
   mGuard.noteRightPassword(caller.peer);
   mClientSocket = caller.socket;
   // What came after the password are the client's first commands.
   mClientLines = caller.lines;
   // Marks the socket as handed over, so closeCallers doesn't hang up on the new client.
   caller.socket = Net::NoSocket;
   // One client at a time: the others would be turned away now.
   closeCallers();
   // Sent while the state is still AwaitingPassword: echoConsoleLine forwards nothing in that
   // state, so no console line can get ahead of this reply.
   sendText("PASS Connected.\r\n");
   mState = mWaitForClient ? HoldingStart : Running;
}

void TelnetDebugger::refuseLater(const Caller& caller, U32 nowMs)
{
   // The wrong guess is counted before the lock-out is asked for, so the guess that reaches the
   // limit is the one that prints the warning.
   const U32 delay = mGuard.noteWrongPassword(caller.peer, nowMs);
   if (mGuard.isLockedOut(caller.peer, nowMs))
      Con::printWarning("Debugger: %i.%i.%i.%i locked out after %u wrong passwords.", caller.peer.network[0],
                        caller.peer.network[1], caller.peer.network[2], caller.peer.network[3],
                        PasswordGuard::LockOutAfter);
   // Nothing this caller sends is read any more, so its bytes needn't wake the main thread.
   Platform::removeWaitDescriptor(caller.socket);
   mRefusals.push_back(PendingRefusal{caller.socket, caller.peer, nowMs + delay});
}

void TelnetDebugger::sendDueRefusals(U32 nowMs)
{
   for (auto at = mRefusals.begin(); at != mRefusals.end();)
   {
      // The signed difference works across a clock wrap: due at 0x10 and now 0xFFFFFFF0 gives -32,
      // so the refusal waits 32 ms more.
      if (S32(nowMs - at->dueMs) < 0)
      {
         ++at;
         continue;
      }
      static const char refusal[] = "PASS WrongPassword.\r\n";
      Net::sendOnSocket(at->socket, refusal, U32(sizeof(refusal) - 1));
      Net::closeAfterSending(at->socket);
      at = mRefusals.erase(at);
   }
}

void TelnetDebugger::closeCallers()
{
   for (const Caller& caller : mCallers)
      if (caller.socket != Net::NoSocket)
         hangUp(caller.socket);
   mCallers.clear();
}

void TelnetDebugger::settleWaitingState()
{
   // With a client logged in the state belongs to the session (HoldingStart or Running) and is
   // left alone.
   if (mClientSocket == Net::NoSocket)
      mState = mCallers.empty() ? NotConnected : AwaitingPassword;
}

void TelnetDebugger::pollConnection()
{
   const U32 nowMs = Platform::getRealMilliseconds();
   // Due refusals go first: each one sent frees a queue place and lets its address guess again,
   // which the two steps after it check.
   sendDueRefusals(nowMs);
   if (mListenSocket != Net::NoSocket)
      acceptConnection(nowMs);
   // Runs after the accept, so a caller whose password has already arrived can log in during the
   // same poll.
   readCallers(nowMs);
   if (mClientSocket == Net::NoSocket)
      return;
   readClient();
   if (mClientSocket == Net::NoSocket)
      dropAllBreakpoints();
}

// Ends the session and returns the debugger to its unconnected state, waiting callers included.
// Pending refusals stay queued and the listener stays open, so a new client can connect.
void TelnetDebugger::dropClient()
{
   closeCallers();
   if (mClientSocket != Net::NoSocket)
   {
      hangUp(mClientSocket);
      mClientSocket = Net::NoSocket;
   }
   // The breakpoints go before the step trap: switching the trap off puts the listed breakpoints
   // back into the code, and by then the list must be empty.
   dropAllBreakpoints();
   if (mStepTrap)
      setStepTrap(false);
   mStepFrameLimit = -1;
   mClientLines.length = 0;
   mState = NotConnected;
   // Ends a hold as well: holdAtBreak loops on this flag and may be further up the call stack.
   mPaused = false;
}

// Cuts the first whole line off the front of the buffer and moves the rest down. From
// "abc\r\ndef\n" the first call takes "abc\n" and leaves "\ndef\n"; the second skips that line
// feed and takes "def\n". An unfinished line stays for the next bytes, and the result is false.
bool TelnetDebugger::LineBuffer::takeLine(std::string& line)
{
   U32 start = 0;
   // Leading line ends and zeros are skipped, so the second half of a CR LF pair makes no empty
   // line.
   while (start < length && (bytes[start] == 0 || bytes[start] == '\r' || bytes[start] == '\n'))
      ++start;
   if (start)
   {
      std::memmove(bytes, bytes + start, length - start);
      length -= start;
   }
   for (U32 at = 0; at < length; ++at)
   {
      char& byte = bytes[at];
      // A zero inside a line becomes an underscore, so code that reads the line as a C string sees
      // all of it.
      if (byte == 0)
         byte = '_';
      else if (byte == '\r' || byte == '\n')
      {
         byte = '\n';
         const U32 lineLength = at + 1;
         line.assign(bytes, lineLength);
         std::memmove(bytes, bytes + lineLength, length - lineLength);
         length -= lineLength;
         return true;
      }
   }
   return false;
}

// Appends to the buffer, which must have room: callers test isFull first, since a request for zero
// bytes could not be told from a closed stream.
TelnetDebugger::Receipt TelnetDebugger::receiveInto(Net::Socket socket, LineBuffer& buffer)
{
   S32 count = -1;
   const S32 error =
      Net::receiveFromSocket(socket, buffer.bytes + buffer.length, LineBufferSize - buffer.length, count);
   if (error == Net::WouldBlock)
      return Receipt::NothingYet;
   // A successful receive of zero bytes means that the peer closed its side.
   if (error != Net::NoError || count <= 0)
      return Receipt::Ended;
   buffer.length += U32(count);
   return Receipt::Bytes;
}

void TelnetDebugger::readClient()
{
   // Local to each call, so a nested readClient, run while a command is held at a break, can't
   // overwrite the line being run.
   std::string line;
   for (;;)
   {
      // Each line leaves the buffer before it runs: running it may hold at
      // a break, which reads the client again.
      while (mClientLines.takeLine(line))
      {
         runCommandLine(line.data(), line.size());
         // The command may have lost the client in such a nested read. What is left in the buffer
         // must not run without one.
         if (mClientSocket == Net::NoSocket)
         {
            mClientLines.length = 0;
            return;
         }
      }
      // No whole line was found above, so a full buffer holds 2048 bytes without a line end and
      // can't ever complete one.
      if (mClientLines.isFull() || mClientSocket == Net::NoSocket)
      {
         dropClient();
         return;
      }
      switch (receiveInto(mClientSocket, mClientLines))
      {
      case Receipt::Bytes:
         break;
      case Receipt::NothingYet:
         return;
      case Receipt::Ended:
         dropClient();
         return;
      }
   }
}

void TelnetDebugger::sendText(const char* text)
{
   if (mClientSocket != Net::NoSocket)
      Net::sendOnSocket(mClientSocket, text, U32(std::strlen(text)));
}

void TelnetDebugger::sendText(const std::string& text)
{
   if (mClientSocket != Net::NoSocket)
      Net::sendOnSocket(mClientSocket, text.data(), U32(text.size()));
}

void TelnetDebugger::echoConsoleLine(ConsoleLogLevel, const char* text)
{
   // Callers that have not logged in see no console output, while a client in HoldingStart already
   // does.
   if (!gDebugger || (gDebugger->mState != HoldingStart && gDebugger->mState != Running))
      return;
   gDebugger->sendText("COUT ");
   gDebugger->sendText(text);
   gDebugger->sendText("\r\n");
}

// ---------------------------------------------------------------------------
// Commands

void TelnetDebugger::runCommandLine(const char* line, size_t length)
{
   const size_t textLength = length && line[length - 1] == '\n' ? length - 1 : length;
   runCommand(line, textLength);
}

void TelnetDebugger::runCommand(const char* line, size_t length)
{
   const DebuggerCommand command = parseDebuggerCommand(line, length);
   switch (command.kind)
   {
   case DebuggerCommand::Evaluate:
      // The script isn't run here: it is posted as a console line event, so it waits until the
      // game handles its events.
      queueConsoleLine(command.rest, line, length);
      return;
   case DebuggerCommand::SetVariableBreak:
      sendText("addVariableBreakpoint\r\n");
      return;
   case DebuggerCommand::ClearVariableBreak:
      sendText("removeVariableBreakpoint\r\n");
      return;
   case DebuggerCommand::SetBreakpoint:
      // The parsed fields are, in order, file, line, clear-on-hit, pass count and condition.
      putBreakpoint(command.word.c_str(), command.number, parseBool(command.word2.c_str()), command.number2,
                    command.rest);
      return;
   case DebuggerCommand::ClearBreakpoint:
      dropBreakpoint(command.word.c_str(), command.number);
      return;
   case DebuggerCommand::ClearAll:
      dropAllBreakpoints();
      return;
   case DebuggerCommand::BreakNext:
      // Ignored while held, where execution is stopped already and the next step command sets its
      // own trap.
      if (mState == Running && !mPaused)
         setStepTrap(true);
      return;
   case DebuggerCommand::Continue:
      // Not limited to Running, unlike stepping over or out, because it also releases a client in
      // HoldingStart.
      resume();
      return;
   case DebuggerCommand::StepIn:
      stepInto();
      return;
   case DebuggerCommand::StepOver:
      if (mState == Running)
         stepOverCall();
      return;
   case DebuggerCommand::StepOut:
      if (mState == Running)
         stepOutOfCall();
      return;
   case DebuggerCommand::Watch:
      evaluateWatch(command.word, command.number, command.rest);
      return;
   case DebuggerCommand::FileList:
      sendFileList();
      return;
   case DebuggerCommand::BreakList:
      sendBreakableLines(command.word.c_str());
      return;
   case DebuggerCommand::Invalid:
      break;
   }
   sendText("DBGERR Invalid command(" + std::string(line, length) + ")!\r\n");
}

void TelnetDebugger::queueConsoleLine(const std::string& text, const char* line, size_t length)
{
   // A console line carries at most 511 characters: a longer text, cut,
   // would run other script than was sent.
   if (text.size() > MaxConsoleLineText)
   {
      sendText("DBGERR Invalid command(" + std::string(line, length) + ")!\r\n");
      return;
   }
   // Without a game object there is no event queue, and the text is dropped with no reply.
   if (Game)
      Game->postEvent(makeConsoleLineEvent(text.c_str(), U32(text.size())));
}

void TelnetDebugger::sendFileList()
{
   std::string reply = "FILELISTOUT ";
   bool first = true;
   for (CodeBlock* block = CodeBlock::firstLoaded(); block; block = block->nextLoaded())
   {
      if (!block->name())
         continue;
      if (!first)
         reply += ' ';
      reply += block->name();
      first = false;
   }
   sendText(reply + "\r\n");
}

void TelnetDebugger::sendBreakableLines(const char* file)
{
   const CodeBlock* block = loadedBlock(StringTable::intern(file));
   if (!block)
   {
      sendText("DBGERR No such file!\r\n");
      return;
   }
   // The list is flat, two numbers to an entry: a size of 4 gives 2 pairs, read at indices 0 and
   // 2. The pair count goes ahead of them in the reply.
   const U32 pairs = block->breakListSize() / 2;
   std::string reply = formatted("BREAKLISTOUT %s %u", block->name(), pairs);
   for (U32 i = 0; i < pairs * 2; i += 2)
      reply += formatted(" %u %u", block->breakList()[i], block->breakList()[i + 1]);
   sendText(reply + "\r\n");
}

void TelnetDebugger::evaluateWatch(const std::string& tag, S32 frame, const std::string& expression)
{
   const S32 frameCount = S32(gEvalState.frameCount());
   // The frame is clamped to those running: of 3 frames, 5 becomes 2 and -1 becomes 0. The lower
   // bound comes last because with no frames the upper one gives -1; the call below then passes -1
   // itself.
   if (frame >= frameCount)
      frame = frameCount - 1;
   if (frame < 0)
      frame = 0;
   const std::string script = "return " + expression + ";";
   std::string value;
   if (Con::hooks.compileAndExecute)
      value = Con::hooks.compileAndExecute(nullptr, script.c_str(), false, frameCount ? frame : -1);
   // An empty result is sent as two quote marks, so the reply still has a value after the tag.
   sendText("EVALOUT " + tag + " " + (value.empty() ? std::string("\"\"") : value) + "\r\n");
}

// ---------------------------------------------------------------------------
// Breakpoints

TelnetDebugger::Breakpoint* TelnetDebugger::findBreakpoint(StringEntry file, S32 line) const
{
   for (Breakpoint* at = mBreakpoints; at; at = at->next)
      if (at->line == line && sameFile(at->file, file))
         return at;
   return nullptr;
}

void TelnetDebugger::putBreakpoint(const char* fileName, S32 line, bool clearOnHit, S32 passCount,
                                   const std::string& condition)
{
   const StringEntry file = StringTable::intern(fileName);
   // Setting the same file and line again replaces the settings and restarts the hit count; no
   // second entry is made, so findBreakpoint stays unambiguous.
   if (Breakpoint* existing = findBreakpoint(file, line))
   {
      existing->condition = condition;
      existing->passCount = passCount;
      existing->hitCount = 0;
      existing->clearOnHit = clearOnHit;
      return;
   }
   // If the file isn't loaded, the breakpoint is stored with a null block and the line as asked.
   // applyBreakpoints places it, or moves or drops it, when a block of that name arrives.
   CodeBlock* code = loadedBlock(file);
   if (code)
   {
      // Zero stands for no breakable line, and a line below 1 is treated the same way.
      const U32 breakable = line > 0 ? code->nextBreakableLine(U32(line)) : 0;
      if (!breakable)
      {
         sendText(formatted("BRKCLR %s %d\r\n", file, line));
         return;
      }
      // A line without code slides to the next breakable one: asked for 10 with 12 breakable, the
      // client is told of the move and 12 is stored. If 12 already has a breakpoint, that one
      // stays and the client is told that 10 is cleared.
      if (S32(breakable) != line)
      {
         if (findBreakpoint(file, S32(breakable)))
         {
            sendText(formatted("BRKCLR %s %d\r\n", file, line));
            return;
         }
         sendText(formatted("BRKMOV %s %d %u\r\n", file, line, breakable));
         line = S32(breakable);
      }
      code->placeBreakpoint(U32(line));
   }
   mBreakpoints = new Breakpoint{file, code, line, passCount, 0, condition, clearOnHit, mBreakpoints};
}

void TelnetDebugger::unlinkBreakpoint(Breakpoint* breakpoint)
{
   // Walks the links rather than the nodes, so removing the head needs no case of its own.
   for (Breakpoint** link = &mBreakpoints; *link; link = &(*link)->next)
   {
      if (*link == breakpoint)
      {
         *link = breakpoint->next;
         break;
      }
   }
   // The block is null while the file isn't loaded, and then there is nothing in any code to take
   // out.
   if (breakpoint->code)
      breakpoint->code->removeBreakpoint(U32(breakpoint->line));
   delete breakpoint;
}

void TelnetDebugger::dropBreakpoint(const char* file, S32 line)
{
   if (Breakpoint* breakpoint = findBreakpoint(StringTable::intern(file), line))
      unlinkBreakpoint(breakpoint);
}

void TelnetDebugger::dropAllBreakpoints()
{
   while (mBreakpoints)
      unlinkBreakpoint(mBreakpoints);
}

// Ties the stored breakpoints to a block of their file, settling lines by the same rules as
// putBreakpoint, and arms the block for a step in progress.
void TelnetDebugger::applyBreakpoints(CodeBlock* code)
{
   if (mState == NotConnected)
      return;
   Breakpoint* next = nullptr;
   for (Breakpoint* at = mBreakpoints; at; at = next)
   {
      // Read now, because unlinking frees the entry.
      next = at->next;
      if (!sameFile(at->file, code->name()))
         continue;
      at->code = code;
      const U32 breakable = at->line > 0 ? code->nextBreakableLine(U32(at->line)) : 0;
      // Dropped if no breakable line follows, or if the line it would move to is taken: with
      // breakpoints on 10 and 12 and only 12 breakable, the one on 10 goes.
      if (!breakable || (S32(breakable) != at->line && findBreakpoint(at->file, S32(breakable))))
      {
         sendText(formatted("BRKCLR %s %d\r\n", at->file, at->line));
         // Nothing was placed for this entry, so unlinking must not remove a breakpoint from the
         // block, where the same line may belong to another entry.
         at->code = nullptr;
         unlinkBreakpoint(at);
         continue;
      }
      if (S32(breakable) != at->line)
      {
         sendText(formatted("BRKMOV %s %d %u\r\n", at->file, at->line, breakable));
         at->line = S32(breakable);
      }
      code->placeBreakpoint(U32(at->line));
   }
   // A block that arrives during a step has to stop on each line like those already loaded.
   if (mStepTrap)
      code->breakOnEveryLine();
}

// The breakpoints themselves stay, by file name, so they apply again if the file is reloaded. Only
// the pointer is cleared, before it can dangle.
void TelnetDebugger::forgetCodeBlock(CodeBlock* code)
{
   for (Breakpoint* at = mBreakpoints; at; at = at->next)
      if (at->code == code)
         at->code = nullptr;
}

// ---------------------------------------------------------------------------
// Running, stepping and holding

void TelnetDebugger::setStepTrap(bool on)
{
   if (on)
   {
      for (CodeBlock* block = CodeBlock::firstLoaded(); block; block = block->nextLoaded())
         block->breakOnEveryLine();
      mStepTrap = true;
      return;
   }
   // Code can't tell a trap stop from a breakpoint, so all stops are removed and the listed
   // breakpoints placed anew.
   for (CodeBlock* block = CodeBlock::firstLoaded(); block; block = block->nextLoaded())
      block->removeAllBreakpoints();
   for (Breakpoint* at = mBreakpoints; at; at = at->next)
      if (at->code)
         at->code->placeBreakpoint(U32(at->line));
   mStepTrap = false;
}

void TelnetDebugger::resume()
{
   // Leaving HoldingStart only changes the state, which ends the wait in configure. No break is
   // being held, so no RUNNING message is sent.
   if (mState == HoldingStart)
   {
      mState = Running;
      return;
   }
   setStepTrap(false);
   mStepFrameLimit = -1;
   // The command runs inside holdAtBreak's loop, which ends once this flag is false.
   mPaused = false;
   sendText("RUNNING\r\n");
}

void TelnetDebugger::stepInto()
{
   setStepTrap(true);
   // With no frame limit the trap stays on through calls, so the next breakable line stops at any
   // depth.
   mStepFrameLimit = -1;
   mPaused = false;
   // From HoldingStart the trap is already set, so the first breakable line run afterwards stops.
   if (mState == HoldingStart)
   {
      mState = Running;
      return;
   }
   sendText("RUNNING\r\n");
}

void TelnetDebugger::stepOverCall()
{
   setStepTrap(true);
   // The limit is the present depth. At depth 3, entering a fourth frame switches the trap off,
   // and leaving it switches the trap on again, so the called function runs without stopping.
   mStepFrameLimit = S32(gEvalState.frameCount());
   mPaused = false;
   sendText("RUNNING\r\n");
}

void TelnetDebugger::stepOutOfCall()
{
   setStepTrap(false);
   // The trap stays off until the present frame is left: from depth 3 the limit is 2. From depth 1
   // it would be 0, and -1 is stored instead, so execution simply runs on to the next breakpoint.
   const S32 limit = S32(gEvalState.frameCount()) - 1;
   mStepFrameLimit = limit > 0 ? limit : -1;
   mPaused = false;
   sendText("RUNNING\r\n");
}

void TelnetDebugger::onFrameEntered()
{
   if (mClientSocket != Net::NoSocket && mStepTrap && mStepFrameLimit > -1 &&
       S32(gEvalState.frameCount()) > mStepFrameLimit)
      setStepTrap(false);
}

void TelnetDebugger::onFrameLeft()
{
   // One is taken off the count for the frame being left: with a limit of 3, a count of 4 sets the
   // trap again, while 5, a deeper call returning, doesn't.
   if (mClientSocket != Net::NoSocket && mStepFrameLimit > -1 &&
       S32(gEvalState.frameCount()) - 1 <= mStepFrameLimit)
      setStepTrap(true);
}

void TelnetDebugger::onBreakInstruction(CodeBlock* code, U32 line)
{
   // Script that the debugger itself runs while paused, such as a condition or a watch, passes
   // through breaks without stopping.
   if (mPaused)
      return;
   // A step stops without looking at breakpoints: one on the same line has neither its condition
   // run nor its hit counted.
   if (mStepTrap)
   {
      setStepTrap(false);
      holdAtBreak();
      return;
   }
   Breakpoint* breakpoint = findBreakpoint(code->name(), S32(line));
   if (!breakpoint)
      return;
   // Set while the condition runs, so a break inside it can't start another hold.
   mPaused = true;
   // The condition is script: it may do anything, also clear this breakpoint.
   const std::string condition = breakpoint->condition;
   // The condition's value comes back through a script variable, read as a bool just below.
   Con::evaluateText(("$Debug::result = " + condition + ";").c_str());
   if (Con::readBoolVariable("$Debug::result", false))
   {
      // Looked up again because the condition may have freed the entry. Only hits with a true
      // condition count: a pass count of 3 lets two go by, stops on the third and starts over,
      // while 0 or 1 stops each time.
      breakpoint = findBreakpoint(code->name(), S32(line));
      if (breakpoint && ++breakpoint->hitCount >= breakpoint->passCount)
      {
         breakpoint->hitCount = 0;
         // Removed before the hold, so the client finds it gone while stopped.
         if (breakpoint->clearOnHit)
            unlinkBreakpoint(breakpoint);
         holdAtBreak();
      }
   }
   mPaused = false;
}

std::string TelnetDebugger::callStackMessage()
{
   std::string message = "BREAK";
   // Starts at the newest frame and goes down to frame 0. The test comes before the decrement
   // takes effect, which keeps the unsigned index from running below zero.
   for (U32 i = gEvalState.frameCount(); i-- > 0;)
   {
      const VariableTable* frame = gEvalState.mStack[i];
      const CodeBlock* code = frame->mCode;
      // A placeholder stands in for a missing name, and the line stays 0 without code, so each
      // frame still has its file, line and scope.
      const char* file = code && code->name() && *code->name() ? code->name() : "<none>";
      U32 line = 0;
      if (code)
      {
         U32 opcode;
         code->lineForInstruction(frame->mInstruction, line, opcode);
      }
      std::string scope;
      if (const Namespace* space = frame->mScopeNamespace)
      {
         const Namespace* parent = space->parent();
         // The prefix comes from the parent's package: package Extra, namespace Player and
         // function onAdd give Extra::Player::onAdd.
         if (parent && parent->package() && *parent->package())
            scope = std::string(parent->package()) + "::";
         if (space->name() && *space->name())
            scope += std::string(space->name()) + "::";
      }
      scope += frame->mScopeName && *frame->mScopeName ? frame->mScopeName : "<none>";
      message += formatted(" %s %u %s", file, line, scope.c_str());
   }
   return message + "\r\n";
}

void TelnetDebugger::holdAtBreak()
{
   // The stack is sent before the first read, so the client knows where it stopped before its
   // commands are answered.
   sendText(callStackMessage());
   mPaused = true;
   while (mPaused)
   {
      Platform::sleepMs(10);
      // Commands run from in here; continuing or stepping clears the flag and lets the interpreter
      // go on. Only the client is read, so new connections and due refusals wait until the hold
      // ends.
      readClient();
      // With the client gone nobody could end the hold, so the script runs on, with the step trap
      // and frame limit cleared by resume.
      if (mClientSocket == Net::NoSocket)
      {
         mPaused = false;
         dropAllBreakpoints();
         resume();
         return;
      }
   }
}
