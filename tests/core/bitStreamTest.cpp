// Bit streams: the layout of values and strings, the word-wise bit copy against
// the bit-by-bit one, round trips of every value kind, the growing streams, the
// shared packet stream, and reads of crafted packets staying in bounds.
#include "core/bitStream.h"
#include "core/huffmanCode.h"
#include "core/memStream.h"
#include "core/resizeBitStream.h"
#include "math/mathScalar.h"
#include "math/point3.h"
#include "support/bitByBitStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
// Tests write through one stream, read the same bytes through a second one, and compare the
// values, the final bit position and the error flag. For layouts, the bytes are read back as plain
// fixed-width Fields, so the expected side doesn't depend on the string or float readers. Guard
// bytes, exact-size buffers and hand-built packets show where a read or write stops. Some state
// outlives a single stream: the class id lookup, the datagram sender and the packet stream are set
// through static calls, so tests that replace the first two put the previous one back.
struct Field
{
   U32 bits;
   U32 value;
};

// Bits of one stream read back as fields of the given widths.
std::vector<U32> readFields(const U8* buffer, U32 size, U32 startBit, const std::vector<Field>& fields)
{
   // The stream takes a writable pointer, but this helper only reads, so casting away const leaves
   // the bytes unchanged.
   BitStream stream(const_cast<U8*>(buffer), size);
   stream.setBitPosition(startBit);
   std::vector<U32> values;
   for (const Field& field : fields)
      values.push_back(stream.readUnsigned(field.bits));
   return values;
}

// Gives the expected side as a list in field order, so that one comparison with readFields covers
// all fields and a mismatch prints them together.
std::vector<U32> valuesOf(const std::vector<Field>& fields)
{
   std::vector<U32> values;
   for (const Field& field : fields)
      values.push_back(field.value);
   return values;
}

// Installs a stand-in for the class registry's id widths for one test.
class FakeClassIds
{
public:
   // The setter returns the lookup it replaces. Keeping that and restoring it in the destructor
   // limits the fake ids to the scope of this object.
   FakeClassIds() { mPrevious = BitStream::setClassIdRangeLookup(&lookup); }
   ~FakeClassIds() { BitStream::setClassIdRangeLookup(mPrevious); }

private:
   // Group 1 holds 13 datablock classes (type 1) and 16 event classes (type 2).
   static NetClassIdRange lookup(U32 classGroup, U32 classType)
   {
      // The pair is bit width, then class count. Four bits can carry 0 to 15 but only 0 to 12 are
      // classes, which leaves 13 to 15 for the out-of-range case.
      if (classGroup == 1 && classType == 1)
         return NetClassIdRange{4, 13};
      if (classGroup == 1 && classType == 2)
         return NetClassIdRange{5, 16};
      // A width of 0 makes an unknown group or type take no bits from the stream.
      return NetClassIdRange{0, 0};
   }
   BitStream::ClassIdRangeLookup mPrevious;
};

// Writes two texts with a string buffer set; the fields begin at the second.
std::function<U32(BitStream&)> secondOfTwo(const char* first, const char* second)
{
   return [first, second](BitStream& stream) {
      // Static because the stream still has this pointer after the lambda has returned.
      static char shared[BitStream::StringBufferSize];
      // The static buffer keeps the text of the previous case, so it is emptied here; otherwise
      // the first string could share a prefix with that text.
      shared[0] = 0;
      stream.setStringBuffer(shared);
      stream.writeString8(first);
      const U32 start = stream.getBitPosition();
      stream.writeString8(second);
      return start;
   };
}

TEST(BitStream, ValuesAndStringsLandWhereTheFormatSays)
{
   // Fields are listed in stream order, the first one in the lowest bits. Writing 1, then 3 in two
   // bits, then 0 and 1 sets bits 0, 1, 2 and 4, which is 0x17. Floats are scaled by 255 and cut,
   // so 0.5 gives 127.5 and is stored as 127. A string is a coded flag, an 8-bit length and its
   // characters; with a string buffer set, a shared-prefix flag comes first, followed by an 8-bit
   // count if it is 1.
   const struct
   {
      const char* name;
      // Writes into the stream and returns the bit where the fields begin.
      std::function<U32(BitStream&)> write;
      std::vector<Field> fields;
      // What readString8 (without a string buffer) then finds, if anything.
      const char* tail;
   } cases[] = {
      {"three bits of 5", [](BitStream& s) { s.writeUnsigned(5, 3); return 0u; }, {{8, 0x05}}, nullptr},
      {"bits above the width are dropped", [](BitStream& s) { s.writeUnsigned(0xFD, 3); return 0u; }, {{8, 0x05}}, nullptr},
      {"least significant bit first", [](BitStream& s) { s.putFlag(true); s.writeUnsigned(0x3, 2); s.putFlag(false); s.putFlag(true); return 0u; }, {{8, 0x17}}, nullptr},
      {"unit float 1.0 in 8 bits", [](BitStream& s) { s.writeUnitFloat(1.0f, 8); return 0u; }, {{8, 255}}, nullptr},
      {"unit float 0.5 in 8 bits", [](BitStream& s) { s.writeUnitFloat(0.5f, 8); return 0u; }, {{8, 127}}, nullptr},
      {"signed unit float -1, 0, 1", [](BitStream& s) { s.writeSignedUnitFloat(-1, 8); s.writeSignedUnitFloat(0, 8); s.writeSignedUnitFloat(1, 8); return 0u; }, {{8, 0}, {8, 127}, {8, 255}}, nullptr},
      {"empty text", [](BitStream& s) { s.writeString8(""); return 0u; }, {{1, 0}, {8, 0}}, nullptr},
      {"null text", [](BitStream& s) { s.writeString8(nullptr); return 0u; }, {{1, 0}, {8, 0}}, nullptr},
      {"letters are coded", [](BitStream& s) { s.writeString8("hello"); return 0u; }, {{1, 1}, {8, 5}}, nullptr},
      {"high bytes go raw", [](BitStream& s) { s.writeString8("\x7F\xC3\xFF"); return 0u; }, {{1, 0}, {8, 3}, {8, 0x7F}, {8, 0xC3}, {8, 0xFF}}, nullptr},
      {"maximum length cuts", [](BitStream& s) { s.writeString8("\x80\x81\x82\x83", 2); return 0u; }, {{1, 0}, {8, 2}, {8, 0x80}, {8, 0x81}}, nullptr},
      {"texts over 255 are cut", [](BitStream& s) { s.writeString8(std::string(300, 'e').c_str(), 1000); return 0u; }, {{1, 1}, {8, 255}}, nullptr},
      {"second name shares ten characters", secondOfTwo("PlayerName1", "PlayerName2"), {{1, 1}, {8, 10}}, "2"},
      {"two shared characters are not worth a count", secondOfTwo("abc", "abz"), {{1, 0}, {1, 1}, {8, 3}}, nullptr},
   };
   for (const auto& c : cases)
   {
      // Zeroed because some cases write fewer bits than they read back: three bits of 5 are
      // checked as a whole byte, 0x05.
      U8 buffer[512] = {};
      BitStream writer(buffer, sizeof(buffer));
      const U32 start = c.write(writer);
      EXPECT_FALSE(writer.hasError()) << c.name;
      EXPECT_EQ(readFields(buffer, sizeof(buffer), start, c.fields), valuesOf(c.fields)) << c.name;
      if (c.tail)
      {
         // This reader has no string buffer, so it must start behind the prefix flag and count.
         // For "PlayerName2" that is 9 bits after the start, and the ordinary string found there
         // is just "2".
         BitStream reader(buffer, sizeof(buffer));
         U32 fieldBits = 0;
         for (const Field& field : c.fields)
            fieldBits += field.bits;
         reader.setBitPosition(start + fieldBits);
         char text[BitStream::StringBufferSize];
         reader.readString8(text);
         EXPECT_EQ(std::string(text), c.tail) << c.name;
         // Equal end positions show that the string was the last thing written and was consumed
         // completely.
         EXPECT_EQ(reader.getBitPosition(), writer.getBitPosition()) << c.name;
      }
   }
}

TEST(BitStream, LimitsSetTheStickyErrorFlag)
{
   U8 byte = 0;
   BitStream stream(&byte, 1);
   // putFlag returns the flag it was given, so only writing true lets a refused write show up as
   // false.
   for (int i = 0; i < 8; ++i)
      EXPECT_TRUE(stream.putFlag(true));
   EXPECT_FALSE(stream.hasError());
   EXPECT_FALSE(stream.putFlag(true));
   EXPECT_TRUE(stream.hasError());
   EXPECT_EQ(byte, 0xFF);

   stream.attachBuffer(&byte, 1);
   EXPECT_FALSE(stream.hasError());
   // Bit 8 is the end of the one-byte buffer. Moving there is allowed; it is the read that fails,
   // and it leaves the position where it was.
   stream.setBitPosition(8);
   EXPECT_FALSE(stream.getFlag());
   EXPECT_TRUE(stream.hasError());
   EXPECT_EQ(stream.getBitPosition(), 8u);

   // A later read that fits does not clear it; only clearStateFlag or attachBuffer does.
   stream.setBitPosition(0);
   EXPECT_EQ(stream.readUnsigned(8), 0xFFu);
   EXPECT_TRUE(stream.hasError());
   stream.clearStateFlag();
   EXPECT_FALSE(stream.hasError());

   // A maximum write size smaller than the buffer stops writes early; a larger
   // one never reaches past the buffer.
   U8 pair[3] = {0, 0, 0x5A};
   // Only two of the three bytes are attached, and 0x5A in the third is the guard. With a limit of
   // one byte, the flag after the first 8 bits is refused although the buffer has a second byte.
   stream.attachBuffer(pair, 2, 1);
   stream.writeUnsigned(0xFF, 8);
   EXPECT_FALSE(stream.putFlag(true));
   stream.attachBuffer(pair, 2, 100);
   stream.writeUnsigned(0xFFFFFF, 24);
   EXPECT_TRUE(stream.hasError());
   // A write that doesn't fit stores none of its bits: 24 bits against 16 leave this byte at 0
   // instead of filling it with 0xFF. It also shows that the refused flag above didn't land here.
   EXPECT_EQ(pair[1], 0);
   EXPECT_EQ(pair[2], 0x5A);
}

TEST(BitStream, FailedReadsZeroFillAndFailedWritesReportIt)
{
   U8 bytes[4] = {0x11, 0x22, 0x33, 0x44};
   BitStream stream(bytes, sizeof(bytes));
   // Starting at bit 3 leaves 29 of the 32 bits, so four whole bytes fail, and so does a request
   // for 30 bits, which is just one too many.
   stream.setBitPosition(3);

   U8 out[8];
   std::memset(out, 0xEE, sizeof(out));
   EXPECT_FALSE(stream.readRaw(4, out));
   // A failed read clears the bytes that were asked for, so callers don't go on with old memory.
   // The fifth byte keeps 0xEE because the clearing stops at the requested size.
   EXPECT_EQ(std::vector<U8>(out, out + 4), std::vector<U8>(4, 0));
   EXPECT_EQ(out[4], 0xEE);
   EXPECT_EQ(stream.getLastReadCount(), 0u);
   EXPECT_EQ(stream.getStatus(), Stream::EOS);
   EXPECT_EQ(stream.getBitPosition(), 3u);

   std::memset(out, 0xEE, sizeof(out));
   EXPECT_FALSE(stream.getBits(30, out));
   // 30 bits round up to four bytes, and the zero fill covers all four.
   EXPECT_EQ(std::vector<U8>(out, out + 4), std::vector<U8>(4, 0));
   EXPECT_EQ(out[4], 0xEE);

   U32 value = 0xDEADBEEF;
   EXPECT_FALSE(stream.read(&value));
   EXPECT_EQ(value, 0u);

   EXPECT_FALSE(stream.writeRaw(4, "abcd"));
   // The refused write leaves the old bytes as they were, including those that would still have
   // fitted.
   EXPECT_EQ(std::vector<U8>(bytes, bytes + 4), (std::vector<U8>{0x11, 0x22, 0x33, 0x44}));

   stream.clearStateFlag();
   EXPECT_TRUE(stream.writeRaw(3, "abc"));
   // Three bytes written from bit 3 end at bit 27, and tell() counts a partly used byte as a whole
   // one, so it gives 4.
   EXPECT_EQ(stream.tell(), 4u);
   stream.setBitPosition(3);
   char text[4] = {};
   EXPECT_TRUE(stream.readRaw(3, text));
   EXPECT_EQ(std::string(text), "abc");
   EXPECT_EQ(stream.getStatus(), Stream::Ok);
}

TEST(BitStream, ClassIdsTakeTheRegistryWidthAndOutOfRangeReadsGiveMinusOne)
{
   U8 buffer[8] = {};
   {
      FakeClassIds classIds;
      BitStream writer(buffer, sizeof(buffer));
      // The stream calls take the type before the group, the reverse of the lookup's parameters.
      // Two ids of type 1 take 4 bits each and the one of type 2 takes 5, 13 bits in total.
      writer.writeClassIndex(12, 1, 1);
      writer.writeClassIndex(13, 1, 1);
      writer.writeClassIndex(15, 2, 1);
      EXPECT_EQ(writer.getBitPosition(), 13u);

      BitStream reader(buffer, sizeof(buffer));
      EXPECT_EQ(reader.readClassIndex(1, 1), 12);
      // 13 fits in four bits but is not below the count of 13, so it reads as -1. Its bits are
      // still consumed, which keeps the next id aligned.
      EXPECT_EQ(reader.readClassIndex(1, 1), -1);
      EXPECT_EQ(reader.readClassIndex(2, 1), 15);
      EXPECT_EQ(reader.getBitPosition(), 13u);
      // Group 0 has width 0 in the fake lookup, so the read fails without moving the position.
      EXPECT_EQ(reader.readClassIndex(2, 0), -1);
      EXPECT_EQ(reader.getBitPosition(), 13u);

      // From bit 6 of a single byte only two bits are left, too few for a 4-bit id.
      BitStream truncated(buffer, 1);
      truncated.setBitPosition(6);
      EXPECT_EQ(truncated.readClassIndex(1, 1), -1);
      EXPECT_TRUE(truncated.hasError());
   }
   // Before the registry answers, no group has classes.
   BitStream reader(buffer, sizeof(buffer));
   EXPECT_EQ(reader.readClassIndex(1, 1), -1);
   EXPECT_EQ(reader.getBitPosition(), 0u);
}

// Every start offset 0-63 and count 1-32, inside a roomy buffer (whole words)
// and in one that ends right after the field (byte by byte), and long runs at
// every offset within a byte.
TEST(BitStream, WordWiseBitsMatchBitByBit)
{
   // A fixed seed repeats the same bytes on each run, so a failure can be reproduced.
   std::mt19937 random(1403);
   auto randomBytes = [&](U32 count) {
      std::vector<U8> bytes(count);
      for (U8& byte : bytes)
         byte = U8(random());
      return bytes;
   };
   // Runs one put and one get through both streams on identical data. An ASSERT inside returns
   // from this lambda only, so the loops below carry on with the next case.
   auto check = [&](U32 offset, U32 count, U32 bufferSize) {
      // Random contents rather than zeros, so that a put which disturbs bits before or after the
      // field shows up when the whole buffers are compared.
      const std::vector<U8> original = randomBytes(bufferSize);
      const std::vector<U8> source = randomBytes((count + 7) / 8);

      std::vector<U8> wordWise = original, bitByBit = original;
      BitStream fast(wordWise.data(), bufferSize);
      BitByBitStream slow(bitByBit.data(), bufferSize);
      fast.setBitPosition(offset);
      slow.setBitPosition(offset);
      ASSERT_TRUE(fast.putBits(count, source.data()));
      ASSERT_TRUE(slow.putBits(count, source.data()));
      ASSERT_EQ(wordWise, bitByBit) << "put offset " << offset << " count " << count << " size " << bufferSize;
      ASSERT_EQ(fast.getBitPosition(), offset + count);

      // Four spare bytes of 0xA5 follow the output, so a get that stores a whole word past the
      // requested bits would make the two results differ.
      std::vector<U8> fastOut(source.size() + 4, 0xA5), slowOut(source.size() + 4, 0xA5);
      BitStream readFast(const_cast<U8*>(original.data()), bufferSize);
      BitByBitStream readSlow(const_cast<U8*>(original.data()), bufferSize);
      readFast.setBitPosition(offset);
      readSlow.setBitPosition(offset);
      ASSERT_TRUE(readFast.getBits(count, fastOut.data()));
      ASSERT_TRUE(readSlow.getBits(count, slowOut.data()));
      ASSERT_EQ(fastOut, slowOut) << "get offset " << offset << " count " << count << " size " << bufferSize;
      ASSERT_EQ(readFast.getBitPosition(), offset + count);
   };
   for (U32 offset = 0; offset < 64; ++offset)
   {
      for (U32 count = 1; count <= 32; ++count)
      {
         // The furthest field ends at bit 63 + 32 = 95, within 12 bytes, so 24 bytes leave at
         // least 12 spare behind it.
         check(offset, count, 24);
         // The smallest buffer that holds the field: offset 5 with 6 bits ends at bit 11 and gets
         // (5 + 6 + 7) / 8 = 2 bytes.
         check(offset, count, (offset + count + 7) / 8);
      }
   }
   for (U32 offset = 0; offset < 8; ++offset)
   {
      // These counts lie just around 32 and 64 bits or well above them. 4099 is 512 bytes and 3
      // bits, a long run with a partial byte at the end.
      for (U32 count : {33u, 63u, 64u, 65u, 100u, 1000u, 4099u})
      {
         check(offset, count, (offset + count + 7) / 8 + 16);
         check(offset, count, (offset + count + 7) / 8);
      }
   }
}

TEST(BitStream, HuffmanCodeIsCompleteAndFavoursCommonBytes)
{
   const HuffmanCode& code = HuffmanCode::get();
   EXPECT_LT(code.longestCode(), 32u);
   U64 totalWeight = 0;
   F64 kraftSum = 0;
   for (U32 byte = 0; byte < 256; ++byte)
   {
      const HuffmanCode::Leaf& leaf = code.leaf(U8(byte));
      totalWeight += leaf.weight;
      // Adds 2 to the power of minus the code length. A complete prefix code sums to exactly 1, as
      // lengths 1, 2 and 2 do with 0.5 + 0.25 + 0.25. The cast makes the negated length a signed
      // exponent.
      kraftSum += std::ldexp(1.0, -S32(leaf.codeLength));
      for (U32 other = 0; other < 256; ++other)
      {
         // Only strictly heavier bytes are compared, because bytes of equal weight may rightly end
         // up with codes of different length.
         if (code.leaf(U8(other)).weight > leaf.weight)
         {
            ASSERT_LE(code.leaf(U8(other)).codeLength, leaf.codeLength) << byte << " " << other;
         }
      }
   }
   // Node 0 is the root, so its weight must be the sum of all leaves.
   EXPECT_EQ(code.node(0).weight, totalWeight);
   // Both ends must build the same tree, ties included. The first merges, by
   // hand: bytes 0 and 1 are the first two of weight 1; byte 1's place then
   // goes to byte 255, found next, and byte 2 becomes its partner.
   const HuffmanCode::Node& first = code.node(1);
   const HuffmanCode::Node& second = code.node(2);
   EXPECT_EQ(first.weight, 2u);
   // A negative child stands for a leaf, stored as -(byte + 1): -1 is byte 0, -2 is byte 1 and
   // -256 is byte 255. The offset of one keeps byte 0 apart from node index 0.
   EXPECT_EQ(first.child[0], -1);
   EXPECT_EQ(first.child[1], -2);
   EXPECT_EQ(second.child[0], -256);
   EXPECT_EQ(second.child[1], -3);
   EXPECT_DOUBLE_EQ(kraftSum, 1.0);
   // Every byte is found again from its code, from the root along its bits.
   for (U32 byte = 0; byte < 256; ++byte)
   {
      U8 found = 0;
      // decode returns the number of bits it followed, which must equal the length stored with the
      // leaf.
      EXPECT_EQ(code.decode(code.leaf(U8(byte)).code, &found), code.leaf(U8(byte)).codeLength);
      EXPECT_EQ(found, byte);
   }
}

TEST(BitStream, EveryByteRoundTripsAsAOneCharacterString)
{
   for (U32 byte = 1; byte < 256; ++byte)
   {
      const char text[2] = {char(byte), 0};
      U8 buffer[16] = {};
      BitStream writer(buffer, sizeof(buffer));
      // The leading flag moves the string off the byte boundary, so its length and characters
      // straddle bytes. The reader has to skip it first.
      writer.putFlag(true);
      writer.writeString8(text);
      BitStream reader(buffer, sizeof(buffer));
      reader.getFlag();
      char read[BitStream::StringBufferSize];
      reader.readString8(read);
      EXPECT_EQ(std::string(read), std::string(text)) << byte;
      EXPECT_EQ(reader.getBitPosition(), writer.getBitPosition()) << byte;
   }
}

// A seeded run of every value kind: each reads back within its precision, the
// stream ends exactly where the widths add up to, and no error is raised.
class MixedValues : public testing::TestWithParam<bool>
{
};

// The parameter tells whether both ends get a string buffer; the same checks then run with and
// without shared prefixes.
INSTANTIATE_TEST_SUITE_P(StringBuffer, MixedValues, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Shared" : "Plain"; });

TEST_P(MixedValues, ReadBackEqualWithinPrecision)
{
   const bool sharePrefixes = GetParam();
   enum Kind
   {
      Unsigned,
      UnitFloat,
      SignedUnitFloat,
      UnitVector,
      Flag,
      Text,
      RawU32,
      // Used as the modulus when a kind is drawn, so it must stay last; no value ever has this
      // kind.
      KindCount
   };
   struct Value
   {
      Kind kind;
      U32 bits;
      U32 integer;
      F32 number;
      Point3F vector;
      std::string text;
   };

   std::mt19937 random(sharePrefixes ? 77 : 78);
   // Few prefixes, so neighbouring texts often begin alike. One contains bytes above 0x7F, and the
   // empty one leaves only the random tail.
   const char* prefixes[] = {"PlayerName", "Player", "score ", "\xC3\xA9t\xC3\xA9 ", ""};
   const HuffmanCode& code = HuffmanCode::get();
   // Mirrors the text that the writer's string buffer holds, to predict how many characters the
   // next text shares.
   std::string previous;
   U64 expectedBits = 0;
   std::vector<Value> values;
   for (int i = 0; i < 3000; ++i)
   {
      // Widths run from 1 to 32. Braced initialisers are evaluated left to right, so the order of
      // the random draws is fixed.
      Value v{Kind(random() % KindCount), 1 + U32(random() % 32), U32(random()), 0, Point3F(), ""};
      std::uniform_real_distribution<F32> unit(0, 1), signedUnit(-1, 1);
      switch (v.kind)
      {
      // The shift is done in 64 bits because a width of 32 would overflow a 32-bit one; here it
      // gives the full mask 0xFFFFFFFF.
      case Unsigned: v.integer &= U32((U64(1) << v.bits) - 1); expectedBits += v.bits; break;
      case UnitFloat: v.number = unit(random); expectedBits += v.bits; break;
      case SignedUnitFloat: v.number = signedUnit(random); expectedBits += v.bits; break;
      case UnitVector:
      {
         // Limits the width to between 5 and 24 bits. The vector then takes twice that plus one,
         // so 11 to 49 bits.
         v.bits = std::min<U32>(v.bits, 20) + 4;
         Point3F p(signedUnit(random), signedUnit(random), signedUnit(random));
         v.vector = p * (1.0f / p.length());
         expectedBits += 2 * v.bits + 1;
         break;
      }
      case Flag: v.integer &= 1; expectedBits += 1; break;
      case RawU32: expectedBits += 32; break;
      case Text:
      {
         v.text = prefixes[random() % countOf(prefixes)];
         for (U32 n = random() % 12; n; --n)
            v.text += char(' ' + random() % 95);
         size_t shared = 0;
         if (sharePrefixes)
         {
            while (shared < v.text.size() && shared < previous.size() && v.text[shared] == previous[shared])
               ++shared;
            // A prefix of one or two characters is not used. A longer one costs the flag and an
            // 8-bit count, 9 bits, against 1 bit for the flag alone.
            shared = shared > 2 ? shared : 0;
            expectedBits += shared ? 9 : 1;
            previous = v.text;
         }
         U32 codedBits = 0;
         for (size_t c = shared; c < v.text.size(); ++c)
            codedBits += code.leaf(U8(v.text[c])).codeLength;
         // The 9 bits are the coded flag and the length; the characters then go in the shorter of
         // the two forms. With sharing on, "Player" after "PlayerName" shares all 6 characters and
         // takes 9 + 9 + 0 = 18 bits.
         expectedBits += 9 + std::min<U64>(codedBits, 8 * (v.text.size() - shared));
         break;
      }
      case KindCount: break;
      }
      values.push_back(v);
   }

   char writerStrings[BitStream::StringBufferSize] = {};
   // Separate from the writer's buffer, as on two machines: the reader must rebuild the previous
   // text from what it has read. Both start empty, so the ends agree from the first string on.
   char readerStrings[BitStream::StringBufferSize] = {};
   InfiniteBitStream writer;
   if (sharePrefixes)
      writer.setStringBuffer(writerStrings);
   for (const Value& v : values)
   {
      switch (v.kind)
      {
      case Unsigned: writer.writeUnsigned(v.integer, v.bits); break;
      case UnitFloat: writer.writeUnitFloat(v.number, v.bits); break;
      case SignedUnitFloat: writer.writeSignedUnitFloat(v.number, v.bits); break;
      case UnitVector: writer.writeUnitVector(v.vector, v.bits); break;
      case Flag: EXPECT_EQ(writer.putFlag(v.integer != 0), v.integer != 0); break;
      case RawU32: writer.write(v.integer); break;
      case Text: writer.writeString8(v.text.c_str()); break;
      case KindCount: break;
      }
   }
   ASSERT_FALSE(writer.hasError());
   ASSERT_EQ(writer.getBitPosition(), expectedBits);
   ASSERT_EQ(writer.tell(), (expectedBits + 7) / 8);

   // Limited to the bytes written, so a reader that consumes too much runs into the end and raises
   // the error checked below.
   BitStream reader(writer.getBuffer(), writer.tell());
   if (sharePrefixes)
      reader.setStringBuffer(readerStrings);
   for (size_t i = 0; i < values.size(); ++i)
   {
      const Value& v = values[i];
      // The distance between neighbouring values of a fraction this wide: 1/255 for 8 bits, and a
      // full 1 for a single bit.
      const F64 step = 1.0 / F64((U64(1) << v.bits) - 1);
      switch (v.kind)
      {
      case Unsigned: ASSERT_EQ(reader.readUnsigned(v.bits), v.integer) << i; break;
      case UnitFloat: ASSERT_NEAR(reader.readUnitFloat(v.bits), v.number, step + 1e-6) << i; break;
      // The signed range is 2 wide instead of 1, so the same number of steps lies twice as far
      // apart.
      case SignedUnitFloat: ASSERT_NEAR(reader.readSignedUnitFloat(v.bits), v.number, 2 * step + 1e-6) << i; break;
      case UnitVector:
      {
         Point3F read;
         reader.readUnitVector(&read, v.bits);
         // Allows one step of a full turn, 2 * pi / (2^bits - 1), which is about 0.2 at the
         // smallest width of 5 bits.
         ASSERT_LT((read - v.vector).length(), 2 * kPi * step + 1e-5) << i;
         break;
      }
      case Flag: ASSERT_EQ(reader.getFlag(), v.integer != 0) << i; break;
      case RawU32:
      {
         U32 integer = 0;
         ASSERT_TRUE(reader.read(&integer));
         ASSERT_EQ(integer, v.integer) << i;
         break;
      }
      case Text:
      {
         char text[BitStream::StringBufferSize];
         reader.readString8(text);
         ASSERT_EQ(std::string(text), v.text) << i;
         break;
      }
      case KindCount: break;
      }
   }
   EXPECT_FALSE(reader.hasError());
   EXPECT_EQ(reader.getBitPosition(), expectedBits);
}

TEST(BitStream, GrowingStreamsKeepTheirContents)
{
   // A resizing stream grows only when asked, to twice its minimum space past tell().
   ResizeBitStream resizing(100);
   EXPECT_EQ(resizing.totalSize(), 200u);
   // Fills 100 of the 200 bytes. The 100 left still meet the minimum, so the next ensureSpace
   // changes nothing; one more byte leaves 99 and makes it grow.
   for (U32 i = 0; i < 100; ++i)
      resizing.writeUnsigned(i, 8);
   resizing.ensureSpace();
   EXPECT_EQ(resizing.totalSize(), 200u);
   resizing.writeUnsigned(100, 8);
   resizing.ensureSpace();
   EXPECT_EQ(resizing.totalSize(), 101u + 200u);
   for (U32 i = 101; i < 600; ++i)
   {
      // Writing doesn't enlarge this stream, so space has to be ensured beforehand. The 13-bit
      // values also begin at changing offsets within a byte, across several growths.
      resizing.ensureSpace();
      resizing.writeUnsigned(i * 7, 13);
   }
   EXPECT_FALSE(resizing.hasError());
   resizing.seek(0);
   for (U32 i = 0; i < 101; ++i)
      ASSERT_EQ(resizing.readUnsigned(8), i);
   for (U32 i = 101; i < 600; ++i)
      ASSERT_EQ(resizing.readUnsigned(13), (i * 7) & 0x1FFF);

   // An infinite stream takes any amount; its size stays 1500 bytes ahead of tell().
   InfiniteBitStream infinite;
   EXPECT_EQ(infinite.totalSize(), 3000u);
   std::vector<U8> bytes(100000);
   // i * 31 alone would repeat after 256 bytes. Adding i / 256 shifts each block, so data copied
   // to the wrong block would be noticed.
   for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = U8(i * 31 + i / 256);
   // One flag in front puts all the following bytes one bit off the byte boundary, and makes
   // tell() 100001 instead of 100000.
   infinite.putFlag(true);
   for (size_t i = 0; i < bytes.size(); i += 1000)
      ASSERT_TRUE(infinite.writeRaw(1000, &bytes[i]));
   EXPECT_FALSE(infinite.hasError());
   EXPECT_EQ(infinite.tell(), 100001u);
   // The last 1000-byte write began at byte 99001 and made room for 1001 more.
   EXPECT_EQ(infinite.totalSize(), 99001u + 1500u + 1001u);

   // The ten extra bytes of 0xCC show whether the copy stops at tell() or goes on into the
   // allocated space behind it.
   std::vector<U8> copy(infinite.tell() + 10, 0xCC);
   MemStream target(U32(copy.size()), copy.data());
   ASSERT_TRUE(infinite.copyToStream(target));
   EXPECT_EQ(target.tell(), infinite.tell());
   EXPECT_EQ(copy[infinite.tell()], 0xCC);
   BitStream check(copy.data(), infinite.tell());
   EXPECT_TRUE(check.getFlag());
   std::vector<U8> readBack(bytes.size());
   ASSERT_TRUE(check.readRaw(U32(readBack.size()), readBack.data()));
   EXPECT_EQ(readBack, bytes);

   // After a rewind writes start again at byte 0; compacting keeps what is there.
   infinite.rewind();
   infinite.writeUnsigned(0xAB, 8);
   infinite.compactBuffer();
   EXPECT_EQ(infinite.tell(), 1u);
   // Compacting counts from the rewound position: one byte used plus 3000. Bytes 1 to 3000
   // therefore still hold the earlier contents, which the copy confirms.
   EXPECT_EQ(infinite.totalSize(), 1u + 3000u);
   EXPECT_EQ(infinite.getBuffer()[0], 0xAB);
   EXPECT_EQ(std::vector<U8>(infinite.getBuffer() + 1, infinite.getBuffer() + 3001),
             std::vector<U8>(copy.begin() + 1, copy.begin() + 3001));
   // 5000 bytes no longer fit in the 3001 left by compacting, so this write has to grow the buffer
   // while keeping byte 0.
   infinite.writeRaw(5000, bytes.data());
   EXPECT_FALSE(infinite.hasError());
   EXPECT_EQ(infinite.getBuffer()[0], 0xAB);
   EXPECT_EQ(std::vector<U8>(infinite.getBuffer() + 1, infinite.getBuffer() + 5001),
             std::vector<U8>(bytes.begin(), bytes.begin() + 5000));
}

TEST(BitStream, PacketStreamReadsStayInsideItsBuffer)
{
   const struct
   {
      // The read size asked for: 0 selects the full 1500 bytes, and anything larger is cut to
      // 1500.
      U32 asked;
      U32 readable;
   } cases[] = {{0, 1500}, {100, 100}, {1500, 1500}, {4000, 1500}};
   for (const auto& c : cases)
   {
      BitStream* packet = BitStream::acquirePacketStream(c.asked);
      EXPECT_EQ(packet->getBitPosition(), 0u);
      EXPECT_EQ(packet->bytesLeftToRead(), c.readable) << c.asked;
      std::vector<U8> out(c.readable + 1);
      EXPECT_TRUE(packet->readRaw(c.readable, out.data())) << c.asked;
      EXPECT_FALSE(packet->readRaw(1, out.data())) << c.asked;
      EXPECT_TRUE(packet->hasError());
   }
   // Writes may always fill the whole buffer, even when reads are shorter.
   BitStream* packet = BitStream::acquirePacketStream(100);
   // The last case above left the shared stream with its error set; acquiring it again clears
   // that.
   EXPECT_FALSE(packet->hasError());
   std::vector<U8> payload(1500, 0x42);
   EXPECT_TRUE(packet->writeRaw(1500, payload.data()));
   EXPECT_FALSE(packet->putFlag(true));
}

struct SentDatagram
{
   const TransportAddress* address = nullptr;
   std::vector<U8> bytes;
   int calls = 0;
};
// At namespace scope because recordDatagram has no parameter through which a test could pass its
// own storage.
SentDatagram sSent;

S32 recordDatagram(const TransportAddress& address, const void* data, U32 length)
{
   // Only the pointer is kept, for an identity check; the address bytes are not looked at.
   sSent.address = &address;
   // Copied, because the data belongs to the shared packet buffer, which the next acquired packet
   // reuses.
   sSent.bytes.assign(static_cast<const U8*>(data), static_cast<const U8*>(data) + length);
   ++sSent.calls;
   return 3;
}

TEST(BitStream, SendPacketHandsTheWrittenBytesToTheSocketLayer)
{
   // The stream only passes the address through, so any 16 bytes stand in.
   const U8 addressBytes[16] = {};
   const TransportAddress& address = *reinterpret_cast<const TransportAddress*>(addressBytes);

   BitStream* packet = BitStream::acquirePacketStream();
   packet->writeUnsigned(0x1ABC, 13);
   // The recording sender is not installed yet. A result of 5 differs from the 3 it returns, which
   // tells the two routes apart.
   EXPECT_EQ(BitStream::sendPacket(address), 5);

   // Cleared so that the count and bytes below come from the next send alone. That send takes the
   // same packet, still 13 bits long.
   sSent = SentDatagram();
   const BitStream::DatagramSender previous = BitStream::setDatagramSender(&recordDatagram);
   EXPECT_EQ(BitStream::sendPacket(address), 3);
   BitStream::setDatagramSender(previous);

   EXPECT_EQ(sSent.calls, 1);
   EXPECT_EQ(sSent.address, &address);
   // Bits past the 13 written are whatever the shared buffer held before.
   ASSERT_EQ(sSent.bytes.size(), 2u);
   // The low eight of the 13 bits fill the first byte with 0xBC, and the other five, 0x1A, are the
   // low bits of the second. Hence two bytes and the mask 0x1F.
   EXPECT_EQ(sSent.bytes[0], 0xBC);
   EXPECT_EQ(sSent.bytes[1] & 0x1F, 0x1A);
}

// Crafted packets: the shared count and the length come from the peer, and
// neither may carry a read past the 256-byte buffers.
TEST(BitStream, CraftedSharedPrefixesStayInsideTheBuffers)
{
   // The shared count is cut to the previous text and the total to 255 characters. Offset 200
   // after "abc" keeps 3 characters; 250 shared leave room for 5 of the 100 sent; 10 shared leave
   // room for 245.
   const struct
   {
      const char* name;
      std::string previous;
      U32 offset;
      U32 length;
      std::string expected;
   } cases[] = {
      {"offset beyond the previous string", "abc", 200, 2, "abcxx"},
      {"offset plus length beyond 255", std::string(250, 'a'), 250, 100, std::string(250, 'a') + "xxxxx"},
      {"offset and length both beyond", std::string(10, 'b'), 255, 255, std::string(10, 'b') + std::string(245, 'x')},
   };
   for (const auto& c : cases)
   {
      U8 packet[600] = {};
      BitStream writer(packet, sizeof(packet));
      // Built by hand in the string layout: prefix flag, count, a 0 for raw characters, length,
      // then the characters. writeString8 would not produce such counts.
      writer.putFlag(true);
      writer.writeUnsigned(c.offset, 8);
      writer.putFlag(false);
      writer.writeUnsigned(c.length, 8);
      for (U32 i = 0; i < c.length; ++i)
         writer.writeUnsigned('x', 8);

      // Guard bytes after each 256-byte buffer show any write past it.
      char strings[BitStream::StringBufferSize + 16];
      char destination[BitStream::StringBufferSize + 16];
      std::memset(strings, 0x7E, sizeof(strings));
      std::memset(destination, 0x7E, sizeof(destination));
      // The extra byte is the terminator; without it the previous text would run on into the 0x7E
      // fill.
      std::memcpy(strings, c.previous.c_str(), c.previous.size() + 1);

      BitStream reader(packet, sizeof(packet));
      reader.setStringBuffer(strings);
      reader.readString8(destination);
      // The error is raised although a shortened text is delivered, so a caller must check the
      // flag and not just the string.
      EXPECT_TRUE(reader.hasError()) << c.name;
      EXPECT_EQ(std::string(destination), c.expected) << c.name;
      EXPECT_EQ(std::string(strings), c.expected) << c.name;
      // The guard has no terminator, so the string is built with an explicit length of 16.
      EXPECT_EQ(std::string(strings + BitStream::StringBufferSize, 16), std::string(16, '\x7E')) << c.name;
      EXPECT_EQ(std::string(destination + BitStream::StringBufferSize, 16), std::string(16, '\x7E')) << c.name;
   }
}

TEST(BitStream, TruncatedStringsReadEmptyOrCut)
{
   U8 packet[64] = {};
   BitStream writer(packet, sizeof(packet));
   writer.writeString8("\xF0\xF1\xF2\xF3\xF4\xF5");
   writer.writeString8("a fairly long line of letters");
   // The first string has six raw bytes, so the second begins after its 9 header bits and 48
   // character bits, at bit 57.
   const U32 codedStart = 9 + 6 * 8;

   // Raw bytes cut off by the end of the packet: nothing of them is delivered.
   char text[BitStream::StringBufferSize];
   // Four bytes are 32 bits; after the 9-bit header only 23 are left for the 48 bits of
   // characters.
   BitStream raw(packet, 4);
   raw.readString8(text);
   EXPECT_TRUE(raw.hasError());
   EXPECT_EQ(std::string(text), "");

   // Coded characters cut off: those that came in whole are kept.
   const U32 cutBytes = (codedStart + 9 + 40) / 8;
   BitStream coded(packet, cutBytes);
   coded.setBitPosition(codedStart);
   coded.readString8(text);
   EXPECT_TRUE(coded.hasError());
   const std::string prefix(text);
   // The full text has 29 characters, so a shorter result proves the cut, and the lower limit
   // proves that the codes before it were decoded.
   EXPECT_LT(prefix.size(), 29u);
   EXPECT_GT(prefix.size(), 3u);
   EXPECT_EQ(prefix, std::string("a fairly long line of letters").substr(0, prefix.size()));
   EXPECT_LE(coded.getBitPosition(), cutBytes * 8);
}
} // namespace
