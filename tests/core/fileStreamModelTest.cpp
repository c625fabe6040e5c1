// FileStream against an in-memory model of the file: random reads, writes and
// seeks around the edges of the 8192-byte blocks, checked at every step.
#include "core/fileStream.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace
{
// Sizes just below, at and above one 8192-byte block, and one that spans several.
const U32 kSizes[] = {1, 2, 7, 8191, 8192, 8193, 20000};

// What the stream should hold and report. The position may lie past the end of the data after a
// seek; the data grows to meet it only when something is written there.
struct Model
{
   std::string data;
   U32 position = 0;
   Stream::Status status = Stream::Ok;
};

// Makes each random call on the real stream and on the model, then compares the two. All choices
// come from one generator, so a seed repeats the same run.
class FileStreamModel
{
public:
   FileStreamModel(const std::string& path, U32 seed) : mRandom(seed)
   {
      EXPECT_TRUE(mStream.openFile(path.c_str(), File::ReadWrite));
   }

   void step(int index)
   {
      SCOPED_TRACE(testing::Message() << "step " << index);
      switch (mRandom() % 3)
      {
      case 0: write(pickSize()); break;
      case 1: read(pickSize()); break;
      case 2: seek(pickPosition()); break;
      }
      // Compared after every step, so a mismatch is reported at the call that caused it and not at
      // some later read.
      EXPECT_EQ(mStream.tell(), mModel.position);
      EXPECT_EQ(mStream.totalSize(), U32(mModel.data.size()));
      EXPECT_EQ(mStream.getStatus(), mModel.status);
   }

   FileStream& stream() { return mStream; }
   const std::string& contents() const { return mModel.data; }

private:
   U32 pickSize() { return kSizes[mRandom() % std::size(kSizes)]; }

   U32 pickPosition()
   {
      const U32 size = U32(mModel.data.size());
      // The size itself and size + 3 give positions at and past the end. An empty file uses 0 for
      // the last byte, because size - 1 would wrap around to 4294967295.
      const U32 around[] = {0, 1, 8191, 8192, 8193, 16383, 16384, size, size ? size - 1 : 0, size + 3};
      // One seek in four goes anywhere from 0 to the size, both included.
      if (mRandom() % 4 == 0)
         return U32(mRandom() % (size + 1));
      return around[mRandom() % std::size(around)];
   }

   void write(U32 size)
   {
      SCOPED_TRACE(testing::Message() << "write " << size << " at " << mModel.position);
      std::string bytes(size, '\0');
      for (char& byte : bytes)
         byte = char('a' + mRandom() % 26);
      EXPECT_TRUE(mStream.writeRaw(size, bytes.data()));
      // A write past the end fills the gap with zero bytes, as the file must.
      if (mModel.data.size() < mModel.position)
         mModel.data.resize(mModel.position, '\0');
      // Only the bytes that exist are replaced and the rest is appended. With 10 bytes of data, 7
      // written at 8 replace 2 and leave 15.
      mModel.data.replace(mModel.position, std::min<size_t>(size, mModel.data.size() - mModel.position), bytes);
      mModel.position += size;
      // A write clears an earlier end-of-stream status, so the next read is tried again.
      mModel.status = Stream::Ok;
   }

   // With 10 bytes of data, reading 7 at 8 delivers 2, moves to 10 and ends in EOS, yet still
   // returns true. Reading exactly up to the end keeps Ok.
   void read(U32 size)
   {
      SCOPED_TRACE(testing::Message() << "read " << size << " at " << mModel.position);
      // Filled with '#' so that the comparison shows the stream zeroing whatever it does not
      // deliver, in refused reads too.
      std::string bytes(size, '#');
      const bool result = mStream.readRaw(size, bytes.data());
      std::string expected(size, '\0');
      // Once the status is not Ok, reads are refused until a seek or write restores it. While it
      // is Ok the position is never past the data, which the replace below needs.
      if (mModel.status == Stream::Ok)
      {
         EXPECT_TRUE(result);
         const size_t left = mModel.data.size() - std::min<size_t>(mModel.position, mModel.data.size());
         const size_t delivered = std::min<size_t>(size, left);
         expected.replace(0, delivered, mModel.data, mModel.position, delivered);
         mModel.position += U32(delivered);
         mModel.status = delivered < size ? Stream::EOS : Stream::Ok;
         EXPECT_EQ(mStream.getLastReadCount(), delivered);
      }
      else
      {
         EXPECT_FALSE(result);
         EXPECT_EQ(mStream.getLastReadCount(), 0u);
      }
      EXPECT_TRUE(bytes == expected) << "bytes differ";
   }

   void seek(U32 position)
   {
      SCOPED_TRACE(testing::Message() << "seek " << position);
      EXPECT_TRUE(mStream.seek(position));
      mModel.position = position;
      // Seeking to the end or beyond succeeds but reports EOS at once, unlike a read that stops
      // exactly at the end.
      mModel.status = position < mModel.data.size() ? Stream::Ok : Stream::EOS;
   }

   std::mt19937 mRandom;
   FileStream mStream;
   Model mModel;
};
} // namespace

TEST(FileStream, RandomReadsWritesAndSeeksMatchAModelOfTheFile)
{
   for (U32 seed = 1; seed <= 24; ++seed)
   {
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      ScratchFolder folder;
      FileStreamModel model(folder / "model.bin", seed);
      // Stops at the first failure, since stream and model would disagree on every later step.
      for (int index = 0; index < 250 && !testing::Test::HasFailure(); ++index)
         model.step(index);
      // The stream is closed first, so that what it still buffers is on disk for the comparison.
      model.stream().closeFile();
      EXPECT_EQ(model.stream().getStatus(), Stream::Closed);
      EXPECT_TRUE(folder.readFile("model.bin") == model.contents()) << "file on disk differs";
      if (testing::Test::HasFailure())
         break;
   }
}

// One stream opened on files of other sizes in turn, in every mode: its size
// is the file's as it opens, grows with writes past the end (held in the
// buffer, then written straight through), and is what the disk holds after.
TEST(FileStream, TotalSizeIsTheOpenFilesAndGrowsWithWritesPastTheEnd)
{
   struct OpenCase
   {
      const char* name;
      File::AccessMode mode;
      U32 sizeAtOpen;
   };
   // The order matters: small follows big to show that no size is left over from the last file.
   // The third case leaves big.bin at 18007 bytes, and Write then opens it emptied, at 0.
   const OpenCase cases[] = {
      {"big.bin", File::Read, 9000},       {"small.bin", File::Read, 3},       {"big.bin", File::ReadWrite, 9000},
      {"small.bin", File::WriteAppend, 3}, {"big.bin", File::Write, 0},
   };
   ScratchFolder folder;
   folder.writeFile("big.bin", std::string(9000, 'b'));
   folder.writeFile("small.bin", "abc");
   const std::string block(9000, 'w');
   FileStream stream;
   for (const OpenCase& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.name << " mode " << c.mode);
      ASSERT_TRUE(stream.openFile((folder / c.name).c_str(), c.mode));
      EXPECT_EQ(stream.totalSize(), c.sizeAtOpen);
      if (c.mode == File::Read)
      {
         stream.closeFile();
         continue;
      }
      ASSERT_TRUE(stream.seek(c.sizeAtOpen + 5));
      ASSERT_TRUE(stream.writeRaw(2, "xy"));
      // 5 bytes of gap and 2 written: 9000 becomes 9007, and the block after it makes 18007.
      EXPECT_EQ(stream.totalSize(), c.sizeAtOpen + 7);
      ASSERT_TRUE(stream.writeRaw(U32(block.size()), block.data()));
      EXPECT_EQ(stream.totalSize(), c.sizeAtOpen + 7 + block.size());
      stream.closeFile();
      EXPECT_EQ(stream.totalSize(), 0u);
      EXPECT_EQ(folder.readFile(c.name).size(), c.sizeAtOpen + 7 + block.size());
   }
}
