// Shared stream operations and short reads, run on every kind of stream.
#include "streamCases.h"

#include "math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

// Runs one set of reading cases per StreamKind, each test building its own streams from GetParam()
// and known bytes. writtenBytes supplies encoded input by letting a lambda write to a memory
// stream. The plain TEST cases need no parameter: they pin down the byte layout of values and
// colours, the statuses of a memory stream and the rules of a window over another stream. Statuses
// are checked right after the call that sets them, because later calls on the same stream replace
// them.
class StreamKinds : public testing::TestWithParam<StreamKind>
{
};

// The lambda supplies the last part of the test name, as in
// AllKinds/StreamKinds.GetLineSplitsLines/Window. googletest does not accept "?" there, so a new
// kind also needs its case in streamKindName.
INSTANTIATE_TEST_SUITE_P(AllKinds, StreamKinds,
                         testing::Values(StreamKind::File, StreamKind::Memory, StreamKind::Window),
                         [](const testing::TestParamInfo<StreamKind>& info) { return streamKindName(info.param); });

namespace
{
// The length comes from tell(), so zero bytes inside the output survive. A writer has 2048 bytes
// of room.
std::string writtenBytes(const std::function<void(Stream&)>& writer)
{
   char block[2048];
   MemStream stream(sizeof(block), block);
   writer(stream);
   return std::string(block, stream.tell());
}
} // namespace

TEST_P(StreamKinds, String8IsCutTo255AndNullWritesOneZero)
{
   const std::string text(300, 'q');
   // The limit of 1000 would allow all 300 characters; the cut comes from the single length byte,
   // whose largest value is 255. That makes 1 + 255 = 256 bytes.
   const std::string bytes = writtenBytes([&](Stream& s) { s.writeString8(text.c_str(), 1000); });
   ASSERT_EQ(bytes.size(), 256u);
   EXPECT_EQ(U8(bytes[0]), 255);

   ReadableStream stream(GetParam(), bytes);
   char buffer[256];
   // With no zeros left in the buffer, the comparison below holds only if the read writes its own
   // terminator.
   std::memset(buffer, 'x', sizeof(buffer));
   stream->readString8(buffer);
   EXPECT_EQ(std::string(buffer), text.substr(0, 255));

   EXPECT_EQ(writtenBytes([](Stream& s) { s.writeString8(nullptr); }), std::string(1, '\0'));
   EXPECT_EQ(writtenBytes([](Stream& s) { s.writeString8("abcdef", 3); }), std::string("\3abc"));
}

TEST_P(StreamKinds, ByteByByteReadsEndWithEos)
{
   ReadableStream stream(GetParam(), "xyz");
   for (char expected : std::string("xyz"))
   {
      char byte = 0;
      EXPECT_TRUE(stream->readRaw(1, &byte));
      EXPECT_EQ(byte, expected);
      EXPECT_EQ(stream->getStatus(), Stream::Ok);
   }
   // The first read that finds nothing: a file still answers true, as its
   // reads of fewer bytes than asked do; memory and windows answer false.
   char byte = 'q';
   EXPECT_EQ(stream->readRaw(1, &byte), GetParam() == StreamKind::File);
   EXPECT_EQ(stream->getStatus(), Stream::EOS);
   EXPECT_EQ(stream->getLastReadCount(), 0u);
   // The missing byte is cleared, so the 'q' does not survive even where the read answered true.
   EXPECT_EQ(byte, 0);
   // With the status already at EOS, a file refuses the read as well.
   EXPECT_FALSE(stream->readRaw(1, &byte));
   EXPECT_EQ(stream->getStatus(), Stream::EOS);
}

// A line ends at \n, at a full buffer or at the end of the stream, and each \r is dropped wherever
// it stands. A buffer of 4 takes three characters and the terminator, so "abcdef" arrives as "abc"
// and "def"; a buffer of 1 has room for the terminator alone.
TEST_P(StreamKinds, GetLineSplitsLines)
{
   const struct
   {
      const char* bytes;
      U32 bufferSize;
      std::vector<std::string> lines;
   } cases[] = {
      {"ab\r\nc", 64, {"ab", "c", ""}},
      {"one\n", 64, {"one", ""}},
      {"\r\r\nx\ry\n", 64, {"", "xy"}},
      {"abcdef", 4, {"abc", "def", ""}},
      {"abc\ndef", 1, {"", ""}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.bytes);
      ReadableStream stream(GetParam(), c.bytes);
      for (const std::string& line : c.lines)
      {
         // Must be at least as large as the biggest bufferSize in the table.
         char buffer[64];
         std::memset(buffer, 'x', sizeof(buffer));
         stream->getLine(buffer, c.bufferSize);
         EXPECT_EQ(std::string(buffer), line);
      }
   }
}

TEST_P(StreamKinds, CopyingTheRemainderCopiesFromThePositionOn)
{
   std::string bytes(3000, '\0');
   // Steps of 7 modulo 256 repeat only after 256 bytes, so a copy that starts a few bytes off does
   // not match.
   for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = char(i * 7);
   ReadableStream stream(GetParam(), bytes);
   ASSERT_TRUE(stream->seek(100));

   // Larger than the 2900 bytes left in the source, so the copy has to stop at the source's end
   // and not at the sink's.
   std::string target(4000, '\0');
   MemStream sink(U32(target.size()), target.data());
   EXPECT_TRUE(sink.copyRemainderFrom(stream.get()));
   EXPECT_EQ(sink.tell(), 2900u);
   EXPECT_TRUE(target.substr(0, 2900) == bytes.substr(100));

   // From the end: nothing to copy, and still true.
   MemStream again(U32(target.size()), target.data());
   EXPECT_TRUE(again.copyRemainderFrom(stream.get()));
   EXPECT_EQ(again.tell(), 0u);
}

TEST_P(StreamKinds, TruncatedValuesFailAndAreZeroFilled)
{
   {
      ReadableStream stream(GetParam(), std::string("\x01\x02\x03\x04\xAB\xCD", 6));
      U32 value = 0;
      EXPECT_TRUE(stream->read(&value));
      EXPECT_EQ(value, 0x04030201u);
      // All bits set beforehand show that the two missing bytes are cleared: AB CD 00 00 reads as
      // 0x0000CDAB.
      value = 0xFFFFFFFF;
      EXPECT_FALSE(stream->read(&value));
      EXPECT_EQ(value, 0x0000CDABu);
      EXPECT_EQ(stream->getStatus(), Stream::EOS);
   }
   {
      ReadableStream stream(GetParam(), "");
      char buffer[256];
      std::memset(buffer, 'x', sizeof(buffer));
      stream->readString8(buffer);
      EXPECT_STREQ(buffer, "");
   }
   {
      // The length byte promises 5 bytes; two come.
      ReadableStream stream(GetParam(), "\x05hi");
      char buffer[256];
      std::memset(buffer, 'x', sizeof(buffer));
      stream->readString8(buffer);
      EXPECT_STREQ(buffer, "hi");
      EXPECT_EQ(stream->getStatus(), Stream::EOS);
   }
   {
      // The prefix announces 9 bytes where the caller allows 8. The string is refused before any
      // text is read, which leaves the position at 4, just past the prefix.
      ReadableStream stream(GetParam(), std::string("\x09\0\0\0longer than 8", 17));
      char buffer[9];
      std::memset(buffer, 'x', sizeof(buffer));
      EXPECT_FALSE(stream->readString32(8, buffer));
      EXPECT_STREQ(buffer, "");
      EXPECT_EQ(stream->getStatus(), Stream::IOError);
      EXPECT_EQ(stream->tell(), 4u);
   }
   {
      ReadableStream stream(GetParam(), std::string("\x04\0\0\0abcd", 8));
      char buffer[9];
      EXPECT_TRUE(stream->readString32(8, buffer));
      EXPECT_STREQ(buffer, "abcd");
   }
   {
      ReadableStream stream(GetParam(), "\x10\x20\x30");
      ColorI color(9, 9, 9, 9);
      // Three of four channels arrive; the missing alpha becomes 0 and does not keep its old 9.
      EXPECT_FALSE(stream->readColorI(&color));
      EXPECT_EQ(color, ColorI(0x10, 0x20, 0x30, 0));
   }
   {
      ReadableStream stream(GetParam(), "\x02");
      U16 value = 7;
      bool flag = false;
      // The one byte present becomes the low byte, giving 2, and is used up although the read
      // fails. The bool read then finds nothing.
      EXPECT_FALSE(stream->read(&value));
      EXPECT_EQ(value, 2);
      EXPECT_FALSE(stream->read(&flag));
      EXPECT_FALSE(flag);
   }
}

TEST(Stream, TypedValuesRoundTripAsLittleEndianBytes)
{
   const std::string bytes = writtenBytes([](Stream& s) {
      s.write(U8(0xF1));
      s.write(S8(-2));
      s.write(U16(0x1234));
      s.write(S16(-3));
      s.write(U32(0xA1B2C3D4));
      s.write(S32(-4));
      s.write(F32(1.5f));
      s.write(F64(-0.25));
      s.write(true);
      s.writeString32(100, "long");
      s.putLine("line");
   });
   // The explicit length is needed because the literal contains zero bytes: 27 for the numbers and
   // the bool, 4 + 4 for the string with its 32-bit length, and 4 + 2 for the line with \r\n.
   const std::string expected("\xF1\xFE\x34\x12\xFD\xFF\xD4\xC3\xB2\xA1\xFC\xFF\xFF\xFF"
                              "\x00\x00\xC0\x3F"
                              "\x00\x00\x00\x00\x00\x00\xD0\xBF"
                              "\x01"
                              "\x04\x00\x00\x00long"
                              "line\r\n",
                              41);
   EXPECT_TRUE(bytes == expected);

   // The cast only satisfies the parameter type: the stream is opened for reading and not for
   // writing.
   MemStream stream(U32(bytes.size()), const_cast<char*>(bytes.data()), true, false);
   U8 u8 = 0;
   S8 s8 = 0;
   U16 u16 = 0;
   S16 s16 = 0;
   U32 u32 = 0;
   S32 s32 = 0;
   F32 f32 = 0;
   F64 f64 = 0;
   bool flag = false;
   char text[101];
   char line[16];
   // Values carry no type tag, so they must be read in the order they were written. The chain
   // stops at the first failure, leaving later variables at 0.
   EXPECT_TRUE(stream.read(&u8) && stream.read(&s8) && stream.read(&u16) && stream.read(&s16) && stream.read(&u32) &&
               stream.read(&s32) && stream.read(&f32) && stream.read(&f64) && stream.read(&flag) &&
               stream.readString32(100, text));
   stream.getLine(line, sizeof(line));
   EXPECT_EQ(u8, 0xF1);
   EXPECT_EQ(s8, -2);
   EXPECT_EQ(u16, 0x1234);
   EXPECT_EQ(s16, -3);
   EXPECT_EQ(u32, 0xA1B2C3D4u);
   EXPECT_EQ(s32, -4);
   EXPECT_EQ(f32, 1.5f);
   EXPECT_EQ(f64, -0.25);
   EXPECT_TRUE(flag);
   EXPECT_STREQ(text, "long");
   EXPECT_STREQ(line, "line");
}

TEST(Stream, ColoursTravelAsFourBytesWithFloatChannelsClamped)
{
   const std::string bytes = writtenBytes([](Stream& s) {
      s.writeColorF(ColorF(1.5f, -0.1f, 0.5f, 1.0f));
      s.writeColorF(ColorF(0.2f, NAN, 0.0f, 0.999f));
      s.writeColorI(ColorI(1, 2, 3, 4));
   });
   // 1.5 is clamped to 0xFF, -0.1 and NaN become 0, and 0.5 becomes 0x80. That reads back as 128 /
   // 255, so a float colour need not survive the trip exactly.
   EXPECT_TRUE(bytes == std::string("\xFF\x00\x80\xFF\x33\x00\x00\xFF\x01\x02\x03\x04", 12));

   MemStream stream(U32(bytes.size()), const_cast<char*>(bytes.data()), true, false);
   ColorF first;
   ColorF second;
   ColorI third;
   EXPECT_TRUE(stream.readColorF(&first) && stream.readColorF(&second) && stream.readColorI(&third));
   EXPECT_EQ(first, ColorF(1.0f, 0.0f, 128 / 255.0f, 1.0f));
   EXPECT_FLOAT_EQ(second.red, 0.2f);
   EXPECT_EQ(third, ColorI(1, 2, 3, 4));
   EXPECT_FALSE(stream.readColorI(&third));
}

TEST(MemStream, FourByteBlock)
{
   char block[4] = {1, 2, 3, 4};
   char bytes[4];
   MemStream reader(4, block, true, false);
   EXPECT_TRUE(reader.readRaw(4, bytes));
   // Reading up to the last byte leaves the status at Ok; only the next read reports EOS. Writing
   // differs: filling the block sets EOS at once, as the writer below shows.
   EXPECT_EQ(reader.getStatus(), Stream::Ok);
   EXPECT_FALSE(reader.readRaw(1, bytes));
   EXPECT_EQ(reader.getStatus(), Stream::EOS);
   // The refused write replaces the earlier EOS with IllegalCall.
   EXPECT_FALSE(reader.writeRaw(1, bytes));
   EXPECT_EQ(reader.getStatus(), Stream::IllegalCall);

   MemStream writer(4, block, false, true);
   EXPECT_TRUE(writer.writeRaw(4, "abcd"));
   EXPECT_EQ(writer.getStatus(), Stream::EOS);
   EXPECT_FALSE(writer.writeRaw(1, "e"));
   EXPECT_FALSE(writer.readRaw(1, bytes));
   EXPECT_EQ(writer.getStatus(), Stream::IllegalCall);

   // A refused seek leaves the position where it was.
   MemStream seeker(4, block);
   EXPECT_TRUE(seeker.seek(2));
   EXPECT_FALSE(seeker.seek(5));
   EXPECT_EQ(seeker.getStatus(), Stream::UnknownError);
   EXPECT_EQ(seeker.tell(), 2u);
   // 4 is one past the last byte and still a valid position, though it reports EOS.
   EXPECT_TRUE(seeker.seek(4));
   EXPECT_EQ(seeker.getStatus(), Stream::EOS);
}

TEST(ResizeFilterStream, WindowsMustFitAndLeaveTheInnerPositionAlone)
{
   for (bool innerIsFile : {false, true})
   {
      SCOPED_TRACE(innerIsFile ? "file" : "memory");
      std::string bytes(100, '\0');
      for (size_t i = 0; i < bytes.size(); ++i)
         bytes[i] = char(i);
      ReadableStream inner(innerIsFile ? StreamKind::File : StreamKind::Memory, bytes);
      // An arbitrary position that each window read below must leave unchanged, since the inner
      // stream may have another user.
      ASSERT_TRUE(inner->seek(37));

      ResizeFilterStream window;
      EXPECT_FALSE(window.setStreamOffset(0, 1));
      EXPECT_TRUE(window.attachSource(inner.get()));
      // Attaching alone gives no readable window: the status stays EOS until setStreamOffset
      // succeeds.
      EXPECT_EQ(window.getStatus(), Stream::EOS);
      EXPECT_EQ(window.totalSize(), 100u);
      // 90 + 20 = 110 runs past the 100 bytes. The next call shows that the offset itself must lie
      // below the size, even for an empty window.
      EXPECT_FALSE(window.setStreamOffset(90, 20));
      EXPECT_FALSE(window.setStreamOffset(100, 0));
      ASSERT_TRUE(window.setStreamOffset(90, 10));
      EXPECT_EQ(window.getStatus(), Stream::Ok);

      char got[10];
      EXPECT_TRUE(window.readRaw(6, got));
      // Each byte holds its own offset in the inner stream, so the first byte of the window is 90
      // and its last is 99.
      EXPECT_EQ(got[0], 90);
      EXPECT_EQ(inner->tell(), 37u);
      EXPECT_TRUE(window.readRaw(4, got));
      EXPECT_EQ(got[3], 99);
      EXPECT_EQ(window.getStatus(), Stream::Ok);
      EXPECT_EQ(inner->tell(), 37u);
      EXPECT_FALSE(window.readRaw(1, got));
      EXPECT_EQ(window.getStatus(), Stream::EOS);
      EXPECT_EQ(inner->tell(), 37u);

      EXPECT_TRUE(window.seek(9));
      EXPECT_FALSE(window.seek(10));
      // Unlike the memory stream, a window moves to its end when it refuses this seek.
      EXPECT_EQ(window.tell(), 10u);
      EXPECT_FALSE(window.writeRaw(1, "x"));

      window.detachSource();
      EXPECT_EQ(window.getStatus(), Stream::Closed);
      EXPECT_EQ(window.tell(), 0u);
      EXPECT_FALSE(window.readRaw(1, got));
   }
}
