// The message path: formatted prints handed to the output listeners, the
// in-memory log buffer (the most recent lines only) and the log file
// "console.log" with its modes; and the log sink through which the layers
// below the console print into it.
#include "console/console.h"

#include "console/formattedText.h"
#include "console/variableTable.h"
#include "core/tVector.h"
#include "platform/platformFile.h"
#include "platform/platformString.h"

#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

namespace
{
const char* const logFileName = "console.log";
const U32 traceIndentPerFrame = 3;

// The text of the kept log lines, carved one after another from blocks that
// are given back whole once every line in them has been dropped: printing
// neither allocates nor frees line by line, and the log holds at most one
// block more than its kept lines need.
class LogText
{
public:
   ~LogText() { releaseAll(); }

   // A copy of the text of the line numbered lineNumber.
   const char* copy(const char* text, U32 length, U64 lineNumber)
   {
      if (!mNewest || mNewest->size - mNewest->used < length + 1)
         addBlock(length + 1 > blockSize ? length + 1 : blockSize);
      char* copy = mNewest->data() + mNewest->used;
      copyMemory(copy, text, length + 1);
      mNewest->used += length + 1;
      mNewest->lastLine = lineNumber;
      return copy;
   }

   // Gives back the blocks holding only lines numbered below oldestKept.
   void releaseBefore(U64 oldestKept)
   {
      while (mOldest && mOldest->lastLine < oldestKept)
         releaseOldest();
   }

   void releaseAll()
   {
      while (mOldest)
         releaseOldest();
   }

private:
   static const U32 blockSize = 16376;

   struct Block
   {
      Block* next;
      U64 lastLine;
      U32 used;
      U32 size;
      char* data() { return reinterpret_cast<char*>(this + 1); }
   };

   void addBlock(U32 size)
   {
      Block* block = new (::operator new(sizeof(Block) + size)) Block{nullptr, 0, 0, size};
      if (mNewest)
         mNewest->next = block;
      else
         mOldest = block;
      mNewest = block;
   }

   void releaseOldest()
   {
      Block* block = mOldest;
      mOldest = block->next;
      if (!mOldest)
         mNewest = nullptr;
      ::operator delete(block);
   }

   Block* mOldest = nullptr;
   Block* mNewest = nullptr;
};

// The in-memory log keeps the most recent "$Con::maxLogLines" lines, so a
// program that prints for days holds a bounded amount. The kept lines stay
// one array for the readers: dropped lines leave a gap at the front that is
// closed once it is as long as the kept part, so dropping a line costs no
// more than appending one.
class LogBuffer
{
public:
   const ConsoleLogLine* lines() const { return mLines.data() + mFirstKept; }
   U32 count() const { return U32(mLines.size()) - mFirstKept; }
   U64 linesAdded() const { return mLinesAdded; }

   void append(ConsoleLogLevel level, ConsoleMessageType type, const char* text, U32 maxLines)
   {
      const U64 lineNumber = mLinesAdded++;
      if (count() >= maxLines)
      {
         const U32 dropped = count() - (maxLines > 0 ? maxLines - 1 : 0);
         mFirstKept += dropped;
         if (mFirstKept >= count())
         {
            mLines.erase(mLines.begin(), mLines.begin() + mFirstKept);
            mFirstKept = 0;
         }
         mText.releaseBefore(lineNumber - count());
      }
      if (maxLines == 0)
      {
         mText.releaseAll();
         return;
      }
      const U32 length = U32(stringLength(text));
      mLines.push_back(ConsoleLogLine{level, type, mText.copy(text, length, lineNumber)});
   }

   void clear()
   {
      mLines.clear();
      mFirstKept = 0;
      mText.releaseAll();
   }

private:
   std::vector<ConsoleLogLine> mLines;
   U32 mFirstKept = 0;
   U64 mLinesAdded = 0;
   LogText mText;
};

struct OutputState
{
   Vector<ConsoleOutputListener> listeners;
   LogBuffer logBuffer;
   bool logBufferLocked = false;
   S32 logMode = 0;
   File logFile;
};

// Made on first use and never destroyed: prints may come from any static
// initialiser or destructor.
OutputState& output()
{
   static OutputState* state = new OutputState;
   return *state;
}

void writeText(File& file, const char* text)
{
   file.write(U32(stringLength(text)), text);
}

// Good or at its end: the file takes more lines.
bool isWritable(const File& file)
{
   return file.getStatus() == File::Ok || file.getStatus() == File::EOS;
}

void writeLogHeader(File& file)
{
   const time_t now = time(nullptr);
   struct tm local;
   localtime_r(&now, &local);
   char header[128];
   formatString(header, sizeof(header), "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n",
                local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
   writeText(file, header);
}

// The layers below print into the console's log exactly as Con:: prints do.
class ConsoleLogSink : public LogSink
{
public:
   void write(ConsoleLogLevel level, ConsoleMessageType type, const char* format, va_list arguments) override
   {
      Con::printMessage(level, type, format, arguments);
   }
   bool isReady() const override { return Con::isAvailable(); }
   void flush() override { Con::flushLog(); }
   void attachListener(ConsoleOutputListener listener) override { Con::attachOutputListener(listener); }
   void detachListener(ConsoleOutputListener listener) override { Con::detachOutputListener(listener); }
};

// Installed during static initialisation, so the lower layers' prints join the
// log from the start, as the console's own prints do; never destroyed, like
// the output state.
const bool gLogSinkInstalled = (Log::install(new ConsoleLogSink), true);
} // namespace

namespace Con
{
void printMessage(ConsoleLogLevel level, ConsoleMessageType type, const char* format, va_list arguments)
{
   // A print hands the text out with the console marked unavailable, and leaves
   // the flag as it found it: printing after shut-down never turns it back on.
   const bool wasActive = gActive;
   gActive = false;

   const U32 frames = gEvalState.frameCount();
   const U32 indent = gEvalState.mTraceOn ? frames * traceIndentPerFrame : 0;
   FormattedText message(indent, format, arguments);

   OutputState& state = output();
   for (U32 i = 0; i < state.listeners.count(); ++i)
      state.listeners[i](level, message.text());

   if (gLogBufferEnabled || state.logMode != 0)
   {
      char* text = message.text();
      const U32 length = message.length();
      for (U32 i = 0; i < length; ++i)
      {
         if (text[i] == '\t')
            text[i] = '^';
      }
      char* line = text;
      for (;;)
      {
         char* end = findChar(line, '\n');
         if (end)
            *end = 0;
         writeLogLine(line);
         if (gLogBufferEnabled && !state.logBufferLocked)
            state.logBuffer.append(level, type, line, gMaxLogLines > 0 ? U32(gMaxLogLines) : 0);
         if (!end)
            break;
         line = end + 1;
      }
   }

   gActive = wasActive;
}

#define KORVAL_PRINT_BODY(level, type)                                                                        \
   va_list arguments;                                                                                         \
   va_start(arguments, format);                                                                               \
   printMessage(level, type, format, arguments);                                                              \
   va_end(arguments)

void printNormal(const char* format, ...)
{
   KORVAL_PRINT_BODY(ConsoleLogNormal, ConsoleMessageGeneral);
}

void printWarning(const char* format, ...)
{
   KORVAL_PRINT_BODY(ConsoleLogWarning, ConsoleMessageGeneral);
}

void printError(const char* format, ...)
{
   KORVAL_PRINT_BODY(ConsoleLogError, ConsoleMessageGeneral);
}

void printWarningOfType(ConsoleMessageType type, const char* format, ...)
{
   KORVAL_PRINT_BODY(ConsoleLogWarning, type);
}

void printErrorOfType(ConsoleMessageType type, const char* format, ...)
{
   KORVAL_PRINT_BODY(ConsoleLogError, type);
}

#undef KORVAL_PRINT_BODY

void attachOutputListener(ConsoleOutputListener listener)
{
   output().listeners.pushBack(listener);
}

void detachOutputListener(ConsoleOutputListener listener)
{
   Vector<ConsoleOutputListener>& listeners = output().listeners;
   const S32 index = listeners.findIndex(listener);
   if (index >= 0)
      listeners.eraseAt(U32(index));
}

void lockLogBuffer(const ConsoleLogLine*& lines, U32& count)
{
   OutputState& state = output();
   lines = state.logBuffer.lines();
   count = state.logBuffer.count();
   state.logBufferLocked = true;
}

void unlockLogBuffer()
{
   output().logBufferLocked = false;
}

void clearLogBuffer()
{
   OutputState& state = output();
   if (state.logBufferLocked)
      return;
   state.logBuffer.clear();
}

U64 logLinesAdded()
{
   return output().logBuffer.linesAdded();
}

U64 oldestLogLineNumber()
{
   const LogBuffer& buffer = output().logBuffer;
   return buffer.linesAdded() - buffer.count();
}

S32 logMode()
{
   return output().logMode;
}

void setLogMode(S32 mode)
{
   OutputState& state = output();
   if ((mode & 3) == (state.logMode & 3))
      return;
   if (mode != 0 && state.logMode == 0)
      gNewLogFile = true;
   if ((state.logMode & 3) == 2)
      state.logFile.close();
   else if ((mode & 3) == 2)
      state.logFile.open(logFileName, File::Write);
   state.logMode = mode;
}

void writeLogLine(const char* text)
{
   OutputState& state = output();
   const S32 fileMode = state.logMode & 3;
   if (fileMode == 0)
      return;
   if (fileMode == 1 && state.logFile.open(logFileName, File::ReadWrite) == File::Ok)
      state.logFile.setPosition(state.logFile.getSize());

   // A file that cannot be opened or written takes nothing and says nothing.
   if (isWritable(state.logFile))
   {
      if (gNewLogFile)
      {
         writeLogHeader(state.logFile);
         gNewLogFile = false;
         if (state.logMode & 4)
         {
            state.logMode &= ~4;
            const ConsoleLogLine* lines;
            U32 count;
            lockLogBuffer(lines, count);
            for (U32 i = 0; i < count; ++i)
            {
               writeText(state.logFile, lines[i].text);
               writeText(state.logFile, "\r\n");
            }
            unlockLogBuffer();
         }
      }
      writeText(state.logFile, text);
      writeText(state.logFile, "\r\n");
   }

   if (fileMode == 1)
      state.logFile.close();
}

void closeLogFile()
{
   output().logFile.close();
}

void flushLog()
{
   // Log lines go straight to the file; what listeners printed to the standard
   // streams is pushed out.
   std::fflush(stdout);
   std::fflush(stderr);
}
} // namespace Con
