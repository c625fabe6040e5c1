// The interpreter's text stack: the current text value, texts kept for
// concatenation and comparison, argument frames of pending calls, and the
// result and argument texts that native script bindings reserve.
#pragma once

#include "core/stringTable.h"
#include "platform/types.h"

class StringStack
{
public:
   // A call hands its routine the name and at most this many arguments.
   static const U32 MaxCallArguments = 20;
   // Bytes kept below each argument frame for the call's result.
   static const U32 ResultSpace = 512;

   // Where the stack stands; a caller that runs script from native code puts it
   // back afterwards (see Con::executeFunction).
   struct Position
   {
      U32 start;
      U32 length;
      U32 frameCount;
      U32 keptCount;
      U32 argumentBlock;
      U32 argumentOffset;
   };

   // Constant-initialised, so it is usable from any static initialiser; storage
   // is made on first use.
   constexpr StringStack() = default;
   ~StringStack();
   StringStack(const StringStack&) = delete;
   StringStack& operator=(const StringStack&) = delete;

   // The current text: zero-terminated, at the start position.
   const char* currentText() { ensureBuffer(mStart + 1); return mBuffer + mStart; }
   U32 currentLength() const { return mLength; }

   void setText(const char* text);
   void setInt(S32 value);
   void setFloat(F64 value);
   // The current text interned without letter case.
   StringEntry internText();

   // Keeps the current text; the next text is written right after it, so a
   // later rewind yields both joined.
   void advance();
   // Keeps the current text followed by c; with c = 0 the kept text ends there
   // and the next text is a separate string.
   void advanceChar(char c);
   void rewind();
   void rewindTerminate();
   // Compares the last kept text with the current one, ignoring letter case,
   // and drops both.
   bool compare();

   // Opens an argument frame: texts advanced from now on are the arguments of
   // the pending call.
   void pushFrame();
   void popFrame();
   // argv (room for MaxCallArguments + 1) gets name and up to MaxCallArguments
   // arguments of the innermost frame; later ones are dropped.
   void getArgs(StringEntry name, S32& argc, const char** argv, bool popFrameToo);

   // Result texts of native routines: up to ResultSpace bytes at the start
   // position, more in the separate large-result buffer.
   char* reserveResult(U32 size);
   // Argument texts for nested calls, in blocks that never move, so they stay
   // put while the stack grows.
   char* reserveArgumentText(U32 size);

   // True when text lies in the stack's own buffer (and may move when it grows).
   bool holds(const char* text) const { return text >= mBuffer && text < mBuffer + mBufferSize; }

   Position position() const;
   void restore(const Position& position);

   U32 frameCount() const { return mFrameCount; }
   U32 keptCount() const { return mKeptCount; }
   U32 bufferSize() const { return mBufferSize; }
   U32 largeResultSize() const { return mLargeSize; }

private:
   struct ArgumentBlock
   {
      char* data;
      U32 size;
   };

   void ensureBuffer(U32 size);
   void pushKept(U32 offset);
   U32 popKept();

   char* mBuffer = nullptr;
   U32 mBufferSize = 0;
   U32 mStart = 0;
   U32 mLength = 0;

   // Start-stack size at each open argument frame.
   U32* mFrames = nullptr;
   U32 mFrameCount = 0;
   U32 mFrameCapacity = 0;
   // Kept text start positions.
   U32* mKept = nullptr;
   U32 mKeptCount = 0;
   U32 mKeptCapacity = 0;

   char* mLargeResult = nullptr;
   U32 mLargeSize = 0;

   ArgumentBlock* mArgumentBlocks = nullptr;
   U32 mArgumentBlockCount = 0;
   U32 mArgumentBlock = 0;
   U32 mArgumentOffset = 0;
};

extern StringStack gStringStack;
