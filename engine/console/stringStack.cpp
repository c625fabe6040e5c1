// The interpreter's text stack and the result and argument texts of native
// script bindings.
#include "console/stringStack.h"

#include "console/scriptBinding.h"
#include "platform/numberText.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>

StringStack gStringStack;

namespace
{
const U32 initialBufferRequest = 8192;
const U32 initialLargeRequest = 2048;
// Every growth adds this much beyond the request.
const U32 growthSlack = 2048;
const U32 initialStackDepth = 1024;
const U32 argumentBlockSize = 4096;

template <typename T>
void growArray(T*& array, U32& capacity, U32 wanted)
{
   if (wanted <= capacity)
      return;
   U32 newCapacity = capacity ? capacity : initialStackDepth;
   while (newCapacity < wanted)
      newCapacity *= 2;
   array = static_cast<T*>(reallocateMemory(array, size_t(newCapacity) * sizeof(T)));
   capacity = newCapacity;
}
} // namespace

StringStack::~StringStack()
{
   reallocateMemory(mBuffer, 0);
   reallocateMemory(mFrames, 0);
   reallocateMemory(mKept, 0);
   reallocateMemory(mKeptNumbers, 0);
   reallocateMemory(mKeptLengths, 0);
   reallocateMemory(mKeptPlaces, 0);
   reallocateMemory(mLargeResult, 0);
   releaseRetiredBuffers();
   reallocateMemory(mRetiredBuffers, 0);
   for (U32 i = 0; i < mArgumentBlockCount; ++i)
      reallocateMemory(mArgumentBlocks[i].data, 0);
   reallocateMemory(mArgumentBlocks, 0);
   // Left empty, not dangling: a print from a later static destructor may
   // still format a number through the global stack.
   mBuffer = nullptr;
   mFrames = nullptr;
   mKept = nullptr;
   mKeptNumbers = nullptr;
   mKeptLengths = nullptr;
   mKeptPlaces = nullptr;
   mArgumentNumbers = nullptr;
   mLargeResult = nullptr;
   mRetiredBuffers = nullptr;
   mArgumentBlocks = nullptr;
   mBufferSize = mStart = mLength = 0;
   mDigitsPending = false;
   mRaisedHome = NotRaised;
   mWritable = 0;
   mFrameCount = mFrameCapacity = mKeptCount = mKeptCapacity = mLargeSize = 0;
   mRetiredCount = mRetiredCapacity = 0;
   mArgumentBlockCount = mArgumentBlock = mArgumentOffset = 0;
}

void StringStack::growBuffer(U32 size)
{
   if (!mBuffer && size < initialBufferRequest)
      size = initialBufferRequest;
   // Half as much again at least: a stack that deep recursion fills a little
   // at a time is copied a few times, not once for every few kilobytes.
   const U32 newSize = std::max(size + growthSlack, mBufferSize + mBufferSize / 2);
   if (mFrameCount && mBuffer)
   {
      // The arguments of open frames are read where getArgs found them, by
      // native routines still running: the stack goes on in a copy.
      char* const grown = static_cast<char*>(reallocateMemory(nullptr, newSize));
      copyMemory(grown, mBuffer, mBufferSize);
      retireBuffer(mBuffer);
      mBuffer = grown;
   }
   else
      mBuffer = static_cast<char*>(reallocateMemory(mBuffer, newSize));
   if (mBufferSize == 0)
      mBuffer[0] = 0;
   mBufferSize = newSize;
   if (!raised())
      mWritable = newSize;
}

void StringStack::retireBuffer(char* buffer)
{
   if (mRetiredCount == mRetiredCapacity)
   {
      mRetiredCapacity = mRetiredCapacity ? mRetiredCapacity * 2 : 8;
      mRetiredBuffers =
         static_cast<char**>(reallocateMemory(mRetiredBuffers, sizeof(char*) * size_t(mRetiredCapacity)));
   }
   mRetiredBuffers[mRetiredCount++] = buffer;
}

void StringStack::releaseRetiredBuffers()
{
   for (U32 i = 0; i < mRetiredCount; ++i)
      reallocateMemory(mRetiredBuffers[i], 0);
   mRetiredCount = 0;
}

void StringStack::makeRoom(U32 end)
{
   if (raised())
   {
      end -= mStart - mRaisedHome;
      mStart = mRaisedHome;
      endRaise();
   }
   if (end > mBufferSize)
      growBuffer(end);
}

const char* StringStack::makeRoomFor(const char* text, U32 end)
{
   // A text from the stack itself moves with the buffer when it grows.
   const bool ownText = holds(text);
   const size_t offset = ownText ? size_t(text - mBuffer) : 0;
   makeRoom(end);
   return ownText ? mBuffer + offset : text;
}

void StringStack::setText(const char* text)
{
   if (!text)
      text = "";
   const U32 length = U32(stringLength(text));
   if (mStart + length + 1 > mWritable)
      text = makeRoomFor(text, mStart + length + 1);
   moveMemory(mBuffer + mStart, text, length + 1);
   mLength = length;
   forgetNumbers();
}

void StringStack::setOtherFloat(F64 value)
{
   prepareWrite(mStart + 32);
   mLength = formatFloatText(value, mBuffer + mStart);
   forgetNumbers();
}

StringEntry StringStack::internText()
{
   return StringTable::intern(currentText(), false);
}

void StringStack::growKept()
{
   U32 capacity = mKeptCapacity;
   growArray(mKept, capacity, mKeptCount + 1);
   capacity = mKeptCapacity;
   growArray(mKeptLengths, capacity, mKeptCount + 1);
   capacity = mKeptCapacity;
   growArray(mKeptPlaces, capacity, mKeptCount + 1);
   growArray(mKeptNumbers, mKeptCapacity, mKeptCount + 1);
}

void StringStack::growFrames()
{
   growArray(mFrames, mFrameCapacity, mFrameCount + 1);
}

U32 StringStack::popKept()
{
   // Unbalanced pops are an interpreter fault; stay inside the array.
   return mKeptCount ? mKept[--mKeptCount] : 0;
}

void StringStack::rewind()
{
   // The current text joins the kept one: its digits are part of the result.
   lowerRaisedText();
   writePendingDigits();
   if (mKeptCount)
      writeKeptDigits(mKeptCount - 1);
   mStart = popKept();
   mLength = U32(stringLength(currentText()));
   forgetNumbers();
}

void StringStack::rewindTerminate()
{
   mDigitsPending = false;
   prepareWrite(mStart + 1);
   mBuffer[mStart] = 0;
   if (!mKeptCount)
   {
      rewind();
      return;
   }
   // The kept text comes back alone, so its length and what was known of its
   // numbers hold again.
   --mKeptCount;
   mStart = mKept[mKeptCount];
   mLength = mKeptLengths[mKeptCount];
   mNumbers = mKeptNumbers[mKeptCount];
   mDigitsPending = mLength == PendingLength;
}

bool StringStack::compare()
{
   if (mKeptCount)
      writeKeptDigits(mKeptCount - 1);
   // A kept text ends where its kept length says when it was kept whole, as
   // a text to compare is; any other (code out of step) is compared to its
   // terminator.
   const U32 keptLength = mKeptCount ? mKeptLengths[mKeptCount - 1] : 0;
   const U32 kept = popKept();
   const U32 length = currentLength();
   const char* const text = currentText();
   const char* const keptText = mBuffer + kept;
   const bool equal = size_t(kept) + keptLength < mBufferSize && keptText[keptLength] == 0
                         ? equalTextsNoCase(keptText, keptLength, text, length)
                         : compareStringNoCase(keptText, text) == 0;
   mStart = kept;
   endRaise();
   mLength = 0;
   mBuffer[mStart] = 0;
   forgetNumbers();
   return equal;
}

char* StringStack::reserveResult(U32 size)
{
   // The caller writes a text of its own where the current one was.
   forgetNumbers();
   if (size <= ResultSpace)
   {
      prepareWrite(mStart + size + 1);
      return mBuffer + mStart;
   }
   if (size > mLargeSize)
   {
      const U32 request = size < initialLargeRequest ? initialLargeRequest : size;
      // The old content is not kept: a result is written afresh.
      reallocateMemory(mLargeResult, 0);
      mLargeResult = static_cast<char*>(reallocateMemory(nullptr, request + growthSlack));
      mLargeSize = request + growthSlack;
   }
   return mLargeResult;
}

char* StringStack::copyResult(const char* text, U32 length)
{
   // A text of the stack itself is found again at its offset should reserving
   // grow the buffer; the result's place may overlap it.
   const bool ownText = holds(text);
   const size_t offset = ownText ? size_t(text - mBuffer) : 0;
   char* result = reserveResult(length + 1);
   if (ownText)
      text = mBuffer + offset;
   moveMemory(result, text, length);
   result[length] = 0;
   return result;
}

char* StringStack::reserveArgumentText(U32 size)
{
   if (!size)
      size = 1;
   while (mArgumentBlock < mArgumentBlockCount)
   {
      ArgumentBlock& block = mArgumentBlocks[mArgumentBlock];
      if (mArgumentOffset + size <= block.size)
      {
         char* text = block.data + mArgumentOffset;
         mArgumentOffset += size;
         return text;
      }
      ++mArgumentBlock;
      mArgumentOffset = 0;
   }
   // A new block goes after the used ones; blocks never move once made.
   mArgumentBlocks = static_cast<ArgumentBlock*>(
      reallocateMemory(mArgumentBlocks, sizeof(ArgumentBlock) * (mArgumentBlockCount + 1)));
   ArgumentBlock& block = mArgumentBlocks[mArgumentBlockCount++];
   block.size = size > argumentBlockSize ? size : argumentBlockSize;
   block.data = static_cast<char*>(reallocateMemory(nullptr, block.size));
   mArgumentBlock = mArgumentBlockCount - 1;
   mArgumentOffset = size;
   return block.data;
}

void StringStack::takeRoutineResult(const char* result)
{
   if (!result)
      result = "";
   const char* const home = mBuffer + mStart;
   if (result == home && !raised())
   {
      // Written in place already (a result the routine reserved or copied).
      mLength = U32(stringLength(result));
      forgetNumbers();
      return;
   }
   if (raised() || !mBuffer || result < home || !holds(result))
   {
      setText(result);
      return;
   }
   // Everything above the current place is the popped frame's, dead now.
   mRaisedHome = mStart;
   mWritable = 0;
   mStart = U32(result - mBuffer);
   mLength = U32(stringLength(result));
   forgetNumbers();
}

StringStack::Position StringStack::position()
{
   writePendingDigits();
   return Position{mStart, mLength, mFrameCount, mKeptCount, mArgumentBlock, mArgumentOffset};
}

void StringStack::restore(const Position& position)
{
   // With no frame open no routine reads an argument any more.
   if (!position.frameCount && mRetiredCount)
      releaseRetiredBuffers();
   endRaise();
   mStart = position.start;
   mLength = position.length;
   mFrameCount = position.frameCount;
   mKeptCount = position.keptCount;
   mArgumentBlock = position.argumentBlock;
   mArgumentOffset = position.argumentOffset;
   forgetNumbers();
}

namespace Con
{
char* reserveResultText(U32 size)
{
   return gStringStack.reserveResult(size);
}

char* copyResultText(const char* text)
{
   if (!text)
      text = "";
   return copyResultText(text, U32(stringLength(text)));
}

char* copyResultText(const char* text, U32 length)
{
   return gStringStack.copyResult(text, length);
}

char* reserveArgText(U32 size)
{
   return gStringStack.reserveArgumentText(size);
}

char* intToArgText(S32 value)
{
   char* text = reserveArgText(32);
   formatString(text, 32, "%d", value);
   return text;
}

char* floatToArgText(F64 value)
{
   char* text = reserveArgText(32);
   formatString(text, 32, "%g", value);
   return text;
}
} // namespace Con
