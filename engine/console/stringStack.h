// The interpreter's text stack: the current text value, texts kept for
// concatenation and comparison, argument frames of pending calls, and the
// result and argument texts that native script bindings reserve.
#pragma once

#include "console/textNumbers.h"
#include "core/byteMove.h"
#include "core/stringTable.h"
#include "platform/numberText.h"
#include "platform/types.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Letter case as "$=" and switch$ ignore it: A-Z read as a-z; every other
// byte, 0x80 and above too, is itself.
struct FoldedBytes
{
   U8 byte[256];
   constexpr FoldedBytes() : byte()
   {
      for (U32 c = 0; c < 256; ++c)
         byte[c] = U8(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
   }
};
inline constexpr FoldedBytes foldedBytes{};

namespace textCompareDetail
{
// True when the count bytes (Word fits at most count and at least half of
// them) are the same in both texts, read as a first and a last Word.
template <class Word>
inline bool sameEnds(const char* a, const char* b, U32 count)
{
   Word aHead, bHead, aTail, bTail;
   std::memcpy(&aHead, a, sizeof(Word));
   std::memcpy(&bHead, b, sizeof(Word));
   std::memcpy(&aTail, a + count - sizeof(Word), sizeof(Word));
   std::memcpy(&bTail, b + count - sizeof(Word), sizeof(Word));
   return ((aHead ^ bHead) | (aTail ^ bTail)) == 0;
}
} // namespace textCompareDetail

// True when two texts are equal but for letter case. Each length is the
// text's own (up to its terminator), as every text of the interpreter
// knows it: texts of different lengths are never equal. Texts the same byte
// for byte, as most that match are, need no folding.
inline bool equalTextsNoCase(const char* a, U32 aLength, const char* b, U32 bLength)
{
   if (aLength != bLength)
      return false;
   if (aLength >= 4 && aLength <= 8 && textCompareDetail::sameEnds<U32>(a, b, aLength))
      return true;
   if (aLength > 8 && aLength <= 16 && textCompareDetail::sameEnds<U64>(a, b, aLength))
      return true;
   const U8* left = reinterpret_cast<const U8*>(a);
   const U8* right = reinterpret_cast<const U8*>(b);
   for (U32 i = 0; i < aLength; ++i)
      if (left[i] != right[i] && foldedBytes.byte[left[i]] != foldedBytes.byte[right[i]])
         return false;
   return true;
}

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
   const char* currentText()
   {
      writePendingDigits();
      ensureBuffer(mStart + 1);
      return mBuffer + mStart;
   }
   U32 currentLength()
   {
      writePendingDigits();
      return mLength;
   }
   // Where the current text lies, its digits possibly not written yet: for a
   // caller that hands the result straight to popFrameWithResult.
   const char* currentPlace()
   {
      ensureBuffer(mStart + 1);
      return mBuffer + mStart;
   }

   void setText(const char* text);
   // The text with what it parses to, known already.
   void setText(const char* text, U32 length, TextNumbers numbers)
   {
      if (mStart + length + 1 > mWritable)
         text = makeRoomFor(text, mStart + length + 1);
      moveBytes(mBuffer + mStart, text, length);
      mBuffer[mStart + length] = 0;
      mLength = length;
      mNumbers = numbers;
      mDigitsPending = false;
   }
   // The empty text, where the current one was.
   void clearText()
   {
      prepareWrite(mStart + 1);
      mBuffer[mStart] = 0;
      mLength = 0;
      forgetNumbers();
   }
   // The digits are written only when something reads the text: a number that
   // is only used as a number (a call's result added up) never becomes text.
   void setInt(S32 value)
   {
      prepareWrite(mStart + 32);
      mNumbers = TextNumbers::ofInt(value);
      mDigitsPending = true;
   }
   void setFloat(F64 value)
   {
      S32 whole;
      if (printsAsInt(value, whole))
         setInt(whole);
      else
         setOtherFloat(value);
   }

   // True when the current text is an integer whose digits are not written yet.
   bool holdsPendingInt() const { return mDigitsPending; }
   // What the current text parses to, when that is known without parsing.
   const TextNumbers& currentNumbers() const { return mNumbers; }
   // Pops the innermost argument frame and makes result, a text of the run
   // that just ended, the current text, keeping what is known of its numbers.
   // result may be currentPlace(): an integer whose digits are still pending
   // stays so.
   void popFrameWithResult(const char* result)
   {
      // The numbers belong to the result only while it is still the current text.
      if (result == mBuffer + mStart)
      {
         popFrameWithCurrent();
         return;
      }
      const U32 length = U32(std::strlen(result));
      popFrame();
      setText(result, length, TextNumbers::unknown());
   }
   // popFrameWithResult(currentPlace()): the current text, with what is known
   // of its numbers, becomes the caller's.
   void popFrameWithCurrent()
   {
      if (mDigitsPending)
      {
         const S32 value = mNumbers.intValue();
         popFrame();
         setInt(value);
         return;
      }
      ensureBuffer(mStart + 1);
      const char* const text = mBuffer + mStart;
      const U32 length = mLength;
      const TextNumbers numbers = mNumbers;
      popFrame();
      setText(text, length, numbers);
   }
   // Makes result, the text a native routine handed back, the current text.
   // Called just after the routine's argument frame was popped: a result
   // lying in the space the frame held (the tail of an argument, as
   // nextToken gives) stays where it lies instead of being moved down, until
   // a text is kept after it or joined with it.
   void takeRoutineResult(const char* result);
   // The current text interned without letter case.
   StringEntry internText();

   // Keeps the current text; the next text is written right after it, so a
   // later rewind yields both joined.
   void advance()
   {
      lowerRaisedText();
      writePendingDigits();
      // The numbers hold again only if the text comes back alone (rewindTerminate).
      pushKept(mStart, mLength, mNumbers);
      forgetNumbers();
      mStart += mLength;
      mLength = 0;
      ensureBuffer(mStart + 1);
      mBuffer[mStart] = 0;
   }
   // Keeps the current text followed by c; with c = 0 the kept text ends there
   // and the next text is a separate string.
   void advanceChar(char c)
   {
      lowerRaisedText();
      if (mDigitsPending && c == 0)
      {
         // An integer argument keeps its number; its digits are written in
         // the room left for them when something reads its text.
         pushKept(mStart, PendingLength, mNumbers);
         forgetNumbers();
         mStart += IntTextRoom;
         mLength = 0;
         ensureBuffer(mStart + 1);
         mBuffer[mStart] = 0;
         return;
      }
      writePendingDigits();
      // Only a text kept whole (an argument, or a text to compare) keeps its numbers.
      pushKept(mStart, c == 0 ? mLength : mLength + 1, c == 0 ? mNumbers : TextNumbers::unknown());
      forgetNumbers();
      mStart += mLength;
      ensureBuffer(mStart + 2);
      mBuffer[mStart] = c;
      mBuffer[mStart + 1] = 0;
      mStart += 1;
      mLength = 0;
   }
   void rewind();
   void rewindTerminate();
   // Compares the last kept text with the current one, ignoring letter case,
   // and drops both.
   bool compare();

   // setInt(value) then advanceChar(0) in one: an integer argument kept with
   // its digits still to write.
   void pushIntArgument(S32 value)
   {
      prepareWrite(mStart + 32);
      pushKept(mStart, PendingLength, TextNumbers::ofInt(value));
      forgetNumbers();
      mStart += IntTextRoom;
      mLength = 0;
      mBuffer[mStart] = 0;
   }
   // setFloat(value) then advanceChar(0).
   void pushFloatArgument(F64 value)
   {
      S32 whole;
      if (printsAsInt(value, whole))
         pushIntArgument(whole);
      else
      {
         setOtherFloat(value);
         advanceChar(0);
      }
   }

   // A whole number above -1e6 and below 1e6 prints as its digits (whole),
   // except negative zero.
   static bool printsAsInt(F64 value, S32& whole)
   {
#if defined(__SSE2__)
      // The processor's truncation gives the one value out of range for NaN
      // and for numbers beyond 32 bits, which fails the comparison.
      whole = _mm_cvttsd_si32(_mm_set_sd(value));
      return F64(whole) == value && U32(whole) + 999999u <= 1999998u && (whole != 0 || !std::signbit(value));
#else
      if (!(value > -1e6 && value < 1e6))
         return false;
      whole = S32(value);
      return F64(whole) == value && (value != 0.0 || !std::signbit(value));
#endif
   }

   // An argument that lies outside the stack, where it is (a variable's long
   // text lent to the call: see TextLends), with what it parses to. No byte
   // of it is copied; the current text is left empty, as advanceChar(0) leaves it.
   void pushLentArgument(const char* text, TextNumbers numbers)
   {
      prepareWrite(mStart + 1);
      pushKept(mStart, LentLength, numbers);
      mKeptPlaces[mKeptCount - 1] = text;
      forgetNumbers();
      mLength = 0;
      mBuffer[mStart] = 0;
   }

   // Opens an argument frame: texts advanced from now on are the arguments of
   // the pending call.
   void pushFrame()
   {
      prepareWrite(mStart + ResultSpace + 1);
      if (mFrameCount == mFrameCapacity)
         growFrames();
      mFrames[mFrameCount++] = mKeptCount;
      // The text below a frame is dropped when the frame pops (popFrame leaves
      // an empty text there): pending digits need not be written.
      pushKept(mStart, mLength, TextNumbers::unknown());
      forgetNumbers();
      mStart += ResultSpace;
      mLength = 0;
      mBuffer[mStart] = 0;
   }
   void popFrame()
   {
      if (!mFrameCount)
         return;
      mKeptCount = mFrames[--mFrameCount];
      mStart = mKept[mKeptCount];
      endRaise();
      mLength = 0;
      forgetNumbers();
   }
   // argv (room for MaxCallArguments + 1) gets name and up to MaxCallArguments
   // arguments of the innermost frame; later ones are dropped.
   // digitsMayWait: the caller reads the text of an integer argument only
   // after writeArgumentDigits (a script function's parameters).
   void getArgs(StringEntry name, S32& argc, const char** argv, bool popFrameToo, bool digitsMayWait = false)
   {
      argv[0] = name;
      U32 count = 0;
      mArgumentNumbers = nullptr;
      if (mFrameCount)
      {
         const U32 first = mFrames[mFrameCount - 1] + 1;
         mArgumentNumbers = mKeptNumbers + first;
         count = mKeptCount > first ? mKeptCount - first : 0;
         if (count > MaxCallArguments)
            count = MaxCallArguments;
         for (U32 i = 0; i < count; ++i)
         {
            if (!digitsMayWait)
               writeKeptDigits(first + i);
            argv[i + 1] = keptText(first + i);
         }
      }
      argc = S32(count + 1);
      if (popFrameToo)
         popFrame();
   }
   // The innermost frame's arguments where they lie, as getArgs gives them
   // without argv: the kept index of the first, how many there are (up to
   // MaxCallArguments), and each one's text and what it is known to parse to.
   U32 firstArgument() const { return mFrameCount ? mFrames[mFrameCount - 1] + 1 : mKeptCount; }
   U32 argumentCount(U32 first) const
   {
      const U32 count = mKeptCount > first ? mKeptCount - first : 0;
      return count < MaxCallArguments ? count : MaxCallArguments;
   }
   const char* keptText(U32 index) const
   {
      return mKeptLengths[index] == LentLength ? mKeptPlaces[index] : mBuffer + mKept[index];
   }
   const TextNumbers* keptNumbers(U32 index) const { return mKeptNumbers + index; }
   // What is known of the numbers of the arguments getArgs gave last (one per
   // argument, argv[1] first); valid until texts are advanced again.
   const TextNumbers* argumentNumbers() const { return mArgumentNumbers; }
   // Writes the digits still pending in the innermost frame's arguments; the
   // argv pointers getArgs gave stay valid.
   void writeArgumentDigits()
   {
      if (!mFrameCount)
         return;
      for (U32 i = mFrames[mFrameCount - 1] + 1; i < mKeptCount; ++i)
         writeKeptDigits(i);
   }

   // Result texts of native routines: up to ResultSpace bytes at the start
   // position, more in the separate large-result buffer.
   char* reserveResult(U32 size);
   // A result that is a copy of text (length bytes, which may lie in the
   // stack itself, as a tail of an argument does), zero-terminated.
   char* copyResult(const char* text, U32 length);
   // Argument texts for nested calls, in blocks that never move, so they stay
   // put while the stack grows.
   char* reserveArgumentText(U32 size);

   // True when text lies in the stack's own buffer (and may move when it grows).
   bool holds(const char* text) const { return text >= mBuffer && text < mBuffer + mBufferSize; }

   Position position();
   void restore(const Position& position);
   // Ends a native routine's call: the stack as it was at position, taken
   // while the routine's argument frame was the innermost, with that frame
   // closed.
   void endRoutineCall(const Position& position)
   {
      if (!position.frameCount)
      {
         restore(position);
         return;
      }
      mArgumentBlock = position.argumentBlock;
      mArgumentOffset = position.argumentOffset;
      mFrameCount = position.frameCount - 1;
      mKeptCount = mFrames[mFrameCount];
      mStart = mKept[mKeptCount];
      endRaise();
      mLength = 0;
      forgetNumbers();
   }
   // endRoutineCall for a text routine whose result is result. A result
   // written where the stack stood while the routine ran (reserved or
   // copied there, above its arguments) moves down to where the frame began
   // and is the current text: true. Any other is the caller's to take
   // (takeRoutineResult): false.
   bool endRoutineCall(const Position& position, const char* result)
   {
      const bool inPlace = mBuffer && result == mBuffer + position.start;
      endRoutineCall(position);
      if (!inPlace)
         return false;
      const U32 length = U32(std::strlen(result));
      moveBytes(mBuffer + mStart, result, size_t(length) + 1);
      mLength = length;
      return true;
   }

   U32 frameCount() const { return mFrameCount; }
   U32 keptCount() const { return mKeptCount; }
   U32 bufferSize() const { return mBufferSize; }
   U32 largeResultSize() const { return mLargeSize; }

private:
   // The kept length of an integer whose digits are not written yet.
   static const U32 PendingLength = ~0u;
   // The kept length of an argument lying outside the stack (mKeptPlaces).
   static const U32 LentLength = ~0u - 1;
   // Room for the longest "%d" text of an S32 and its terminator.
   static const U32 IntTextRoom = IntTextSize;

   struct ArgumentBlock
   {
      char* data;
      U32 size;
   };

   // A current text that takeRoutineResult left above its own place is
   // dropped when a new text is written (it starts at that place: see
   // makeRoom), and moved down to it where a text is kept after it or joined
   // with it.
   bool raised() const { return mRaisedHome != NotRaised; }
   void endRaise()
   {
      mRaisedHome = NotRaised;
      mWritable = mBufferSize;
   }
   void lowerRaisedText()
   {
      if (raised())
      {
         moveBytes(mBuffer + mRaisedHome, mBuffer + mStart, size_t(mLength) + 1);
         mStart = mRaisedHome;
         endRaise();
      }
   }
   // Room for a new current text up to end (a buffer offset counted from
   // mStart): writers come here before writing, and only a raised text or a
   // buffer too small takes them further.
   void prepareWrite(U32 end)
   {
      if (end > mWritable)
         makeRoom(end);
   }
   void makeRoom(U32 end);
   // makeRoom for writing text, which may lie in the stack itself: where it
   // lies afterwards.
   const char* makeRoomFor(const char* text, U32 end);
   // Room in the buffer, a raised text left where it is: for reading the
   // current text, and for writers that lowered a raised text first.
   void ensureBuffer(U32 size)
   {
      if (size > mBufferSize)
         growBuffer(size);
   }
   void growBuffer(U32 size);
   // A buffer the stack grew out of while frames were open: a native routine
   // running may still read its arguments there, so it is kept as it was
   // until no frame is open.
   void retireBuffer(char* buffer);
   void releaseRetiredBuffers();
   // length: of the kept text as a later rewindTerminate gives it back.
   void pushKept(U32 offset, U32 length, TextNumbers numbers)
   {
      if (mKeptCount == mKeptCapacity)
         growKept();
      mKeptNumbers[mKeptCount] = numbers;
      mKeptLengths[mKeptCount] = length;
      mKept[mKeptCount++] = offset;
   }
   void growKept();
   void growFrames();
   void setOtherFloat(F64 value);
   U32 popKept();
   // Also drops pending digits: every caller has written them or replaces the text.
   void forgetNumbers()
   {
      mNumbers = TextNumbers::unknown();
      mDigitsPending = false;
   }
   void writeKeptDigits(U32 index)
   {
      if (mKeptLengths[index] == PendingLength)
         mKeptLengths[index] = formatIntText(mKeptNumbers[index].intValue(), mBuffer + mKept[index]);
   }
   void writePendingDigits()
   {
      if (mDigitsPending)
      {
         mLength = formatIntText(mNumbers.intValue(), mBuffer + mStart);
         mDigitsPending = false;
      }
   }

   char* mBuffer = nullptr;
   U32 mBufferSize = 0;
   U32 mStart = 0;
   U32 mLength = 0;
   TextNumbers mNumbers = TextNumbers::unknown();
   // The current text is the "%d" text of mNumbers' integer, not yet written
   // (setInt made room for it).
   bool mDigitsPending = false;
   // Where the current text belongs when it lies higher up (see
   // takeRoutineResult; nothing live lies between), else NotRaised.
   static const U32 NotRaised = ~0u;
   U32 mRaisedHome = NotRaised;
   // What a writer may fill from the buffer's start without a check: the
   // buffer's size, or 0 while a text is raised, so writers drop it first.
   U32 mWritable = 0;

   // Start-stack size at each open argument frame.
   U32* mFrames = nullptr;
   U32 mFrameCount = 0;
   U32 mFrameCapacity = 0;
   // Kept text start positions, and what is known of each kept text's numbers
   // (only a text kept whole, as an argument is, keeps them).
   U32* mKept = nullptr;
   TextNumbers* mKeptNumbers = nullptr;
   U32* mKeptLengths = nullptr;
   // Where each argument kept with LentLength lies.
   const char** mKeptPlaces = nullptr;
   U32 mKeptCount = 0;
   U32 mKeptCapacity = 0;
   const TextNumbers* mArgumentNumbers = nullptr;

   char* mLargeResult = nullptr;
   U32 mLargeSize = 0;

   char** mRetiredBuffers = nullptr;
   U32 mRetiredCount = 0;
   U32 mRetiredCapacity = 0;

   ArgumentBlock* mArgumentBlocks = nullptr;
   U32 mArgumentBlockCount = 0;
   U32 mArgumentBlock = 0;
   U32 mArgumentOffset = 0;
};

extern StringStack gStringStack;
