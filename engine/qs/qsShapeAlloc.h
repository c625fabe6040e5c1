// QSShapeAlloc: the reader's view of a shape buffer's three interleaved
// streams (words, half-words, bytes) and the one memory block a shape's fixed
// arrays and meshes are assembled into, measured in a first pass and filled in
// a second. Every take from a stream is checked against what is left of that
// stream: a short stream marks the allocator failed and gives zeros, so a bad
// file is refused and never read past. The writing side puts meshes back into
// three growable streams of the same form.
#pragma once

#include "core/tVector.h"
#include "platform/types.h"

#include <cstddef>

class QSShapeAlloc
{
public:
   // The three streams of one read, each with its element count. A null block
   // is the measuring pass.
   void setRead(const U8* words, U32 wordCount, const U8* halves, U32 halfCount, const U8* bytes, U32 byteCount,
                U8* block);

   bool failed() const { return mFailed; }
   void fail() { mFailed = true; }
   bool measuring() const { return mBlock == nullptr; }
   U64 blockSize() const { return mBlockSize; }

   U32 wordsLeft() const { return mWordCount - mWordPos; }
   U32 halvesLeft() const { return mHalfCount - mHalfPos; }
   U32 bytesLeft() const { return mByteCount - mBytePos; }

   // False (and failed) unless count elements of width w remain in its stream.
   bool haveWords(S64 count);
   bool haveHalves(S64 count);
   bool haveBytes(S64 count);

   S32 getWord();
   F32 getFloat();
   S16 getHalf();
   S8 getByte();
   void copyWords(void* out, U32 count);

   // The stream position, then the stream moves on; null when the stream is short.
   const U8* skipWords(U32 count) { return skip(count, 4, mWordBase, mWordPos, mWordCount); }
   const U8* skipHalves(U32 count) { return skip(count, 2, mHalfBase, mHalfPos, mHalfCount); }
   const U8* skipBytes(U32 count) { return skip(count, 1, mByteBase, mBytePos, mByteCount); }

   // Copies count elements into the block (second pass) and returns where
   // they went; in the first pass returns the stream position when wantSource
   // is set, else null.
   U8* copyWordsToBlock(U32 count, bool wantSource);
   U8* copyHalvesToBlock(U32 count, bool wantSource);
   U8* copyBytesToBlock(U32 count, bool wantSource);

   // Room in the block: the destination (null when measuring), the block
   // growing by the bytes after aligning to the alignment.
   U8* reserve(U64 bytes, size_t alignment = 4);
   void align4() { reserve(0, 4); }

   // Reads one element of each stream; its value must be the counter of that
   // stream truncated to the stream's width.
   void checkpoint();

   // Writing side.
   void beginWrite();
   void putWord(S32 value) { mWrittenWords.pushBack(value); }
   void putFloat(F32 value);
   void putHalf(S16 value) { mWrittenHalves.pushBack(value); }
   void putByte(S8 value) { mWrittenBytes.pushBack(value); }
   void putWords(const void* source, U32 count);
   void putHalves(const void* source, U32 count);
   void putCheckpoint();
   const Vector<S32>& writtenWords() const { return mWrittenWords; }
   const Vector<S16>& writtenHalves() const { return mWrittenHalves; }
   const Vector<S8>& writtenBytes() const { return mWrittenBytes; }

   // The one allocator of the program: shapes load on the main thread.
   static QSShapeAlloc& instance();

private:
   const U8* skip(U32 count, U32 width, const U8* base, U32& position, U32 total);
   U8* copyToBlock(U32 count, U32 width, const U8* base, U32& position, U32 total, bool wantSource);

   const U8* mWordBase = nullptr;
   const U8* mHalfBase = nullptr;
   const U8* mByteBase = nullptr;
   U32 mWordCount = 0, mHalfCount = 0, mByteCount = 0;
   U32 mWordPos = 0, mHalfPos = 0, mBytePos = 0;
   S32 mWordCheck = 0;
   S16 mHalfCheck = 0;
   S8 mByteCheck = 0;
   U8* mBlock = nullptr;
   U64 mBlockSize = 0;
   bool mFailed = false;

   S32 mWriteCheck = 0;
   Vector<S32> mWrittenWords;
   Vector<S16> mWrittenHalves;
   Vector<S8> mWrittenBytes;
};
