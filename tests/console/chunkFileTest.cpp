// Chunk files: the class map made without making objects, the bytes of a
// small tree, chunks no class reads kept and written back, members that are
// no chunks, and files from outside that are cut short or crafted, which must
// fail and leave nothing behind.
#include "simTestSupport.h"

#include "console/library/chunkFile.h"
#include "core/bitStream.h"
#include "core/crc.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "support/zipFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A chunk class of the tests that counts its live objects.
class ProbeChunk : public TextChunk
{
   DECLARE_SCRIPT_CLASS(ProbeChunk, TextChunk);

public:
   // Construction and destruction keep live in step, so a value of 0 after a failed load shows
   // that each probe the loader made was destroyed again.
   ProbeChunk() { ++live; }
   ~ProbeChunk() override { --live; }
   static S32 live;
};
S32 ProbeChunk::live = 0;
DEFINE_SCRIPT_CLASS(ProbeChunk);
DECLARE_CHUNK_CODE(ProbeChunk, "PRB1", 3);

// Lowest byte first, whatever the byte order of the machine: 2 becomes 02 00 00 00.
std::string u32Bytes(U32 value)
{
   std::string bytes;
   for (int i = 0; i < 4; ++i)
      bytes += char(value >> (8 * i));
   return bytes;
}

// One chunk as the file holds it: the length byte, the packed header, the data.
std::string chunkBytes(U32 version, const std::string& data, const char* code, U32 children)
{
   // The buffer starts zeroed, so the unused bits of the last header byte are 0 and the result can
   // be compared byte for byte.
   U8 header[256] = {};
   BitStream bits(header, sizeof(header));
   // The order is fixed by the format: version, data size, code, child count, checksum. The counts
   // are packed at varying widths, so a reader can't find a later value without decoding the
   // earlier ones.
   bits.writeCompactU32(version);
   bits.writeCompactU32(U32(data.size()));
   bits.writeString8(code, 4);
   bits.writeCompactU32(children);
   // The checksum covers the data alone, so a test can alter a header value without invalidating
   // it.
   bits.write(updateCrc32(data.data(), data.size(), crc32Start));
   // The length byte counts the header only, neither itself nor the data behind it.
   return std::string(1, char(bits.tell())) + std::string(reinterpret_cast<char*>(header), bits.tell()) + data;
}

std::string fileBytes(const std::string& chunks)
{
   return "KCHK" + u32Bytes(2) + chunks;
}

// The length stands twice before the characters, which have no terminator. "abc" gives 03 00 00
// 00, again 03 00 00 00, then three characters, 11 bytes in all.
std::string textData(const std::string& text)
{
   return u32Bytes(U32(text.size())) + u32Bytes(U32(text.size())) + text;
}

class ChunkFileTest : public SimTest
{
protected:
   // The base fixture comes first, then the resource manager, whose writable directory is the
   // scratch folder that save() writes into. The capture keeps the mapping lines printed by the
   // registration out of the test output.
   void SetUp() override
   {
      SimTest::SetUp();
      ResManager::startUp();
      ResManager::setWritableDirectories(mScratch.path().c_str());
      OutputCapture quiet;
      ChunkFile::registerChunkClasses();
   }
   // Undoes SetUp in reverse order, closing the resource manager before the base fixture goes.
   void TearDown() override
   {
      ResManager::closeDown();
      SimTest::TearDown();
   }

   // Loads the bytes; the root or null, with what was printed.
   SimChunk* load(std::string bytes, std::vector<std::string>* printed = nullptr)
   {
      // The parameter is taken by value to get a writable pointer without a cast. Empty input has
      // no first character to point at, so it is passed as null with size 0.
      MemStream stream(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
      OutputCapture capture;
      ChunkFile file;
      const bool loaded = file.load(stream);
      if (printed)
         *printed = capture.texts();
      // The root is returned after the ChunkFile here is gone. Tests find it in
      // Sim::chunkFileGroup() and delete it through there when they need an empty group.
      return loaded ? file.root() : nullptr;
   }

   // Writes the tree to the scratch folder and returns the bytes on disk, so comparisons cover
   // what really reached the file.
   std::string save(SimChunk* root)
   {
      ChunkFile file;
      file.setRoot(root);
      const std::string path = mScratch / "saved.chunk";
      EXPECT_TRUE(file.save(path.c_str()));
      return readFileBytes(path);
   }

   ScratchFolder mScratch;
};

TEST_F(ChunkFileTest, TheClassMapComesFromTheClassRecordsAlone)
{
   OutputCapture capture;
   // SetUp has registered the classes once already; this second run must print the whole map
   // again, without duplicates from the first.
   ChunkFile::registerChunkClasses();
   const std::vector<std::string> expected = {"Initializing chunk mappings...", "   o 'PRB1' maps to ProbeChunk",
                                              "   o 'TEXT' maps to TextChunk", "   o 'SCHK' maps to UnknownChunk",
                                              "   o 'SCHK' maps to SimChunk"};
   EXPECT_EQ(expected, capture.texts());
   EXPECT_EQ(0, ProbeChunk::live);
   // Two classes claim 'SCHK'. The lookup must give UnknownChunk, the one listed first, while
   // loading still makes a SimChunk for that code.
   EXPECT_EQ(UnknownChunk::ownClassRep(), ChunkFile::findChunkClass(makeFourCC("SCHK")));
   EXPECT_EQ(nullptr, ChunkFile::findChunkClass(makeFourCC("NONE")));
}

TEST_F(ChunkFileTest, ASmallTreeIsWrittenAsTheFormatSays)
{
   SimChunk* root = make<SimChunk>();
   TextChunk* text = make<TextChunk>(nullptr, nullptr);
   text->setText(StringTable::intern("abc", false));
   root->addObject(text);

   // Compact counts: version 1 is the flags 0 1 and 4 bits; sizes and counts of
   // 0 the single flag 1; the checksum of no data is the CRC's start value.
   U8 rootHeader[16] = {};
   // The root header is spelled out bit by bit instead of through chunkBytes(), so a mistake in
   // the compact counts can't hide on both sides of the comparison.
   BitStream bits(rootHeader, sizeof(rootHeader));
   // The first six flags are version 1: the prefix 0 1, then 1 0 0 0 with the lowest bit first.
   // The seventh is the data size 0.
   for (bool bit : {false, true, true, false, false, false, true})
      bits.putFlag(bit);
   bits.writeString8("SCHK", 4);
   // The child count 1, packed like the version above.
   for (bool bit : {false, true, true, false, false, false})
      bits.putFlag(bit);
   bits.write(U32(0xFFFFFFFF));
   // The literal is split before "abc" because a hex escape takes in all hex digits that follow,
   // and a, b and c are such digits. The explicit length keeps the zero bytes.
   const std::string data("\x03\x00\x00\x00\x03\x00\x00\x00" "abc", 11);
   const std::string expected = std::string("KCHK\x02\x00\x00\x00", 8) + char(bits.tell()) +
                                std::string(reinterpret_cast<char*>(rootHeader), bits.tell()) +
                                chunkBytes(2, data, "TEXT", 0);
   EXPECT_EQ(expected, save(root));
}

TEST_F(ChunkFileTest, ChunksNoClassReadsKeepTheirCodeVersionAndData)
{
   const std::string original =
      fileBytes(chunkBytes(1, "", "SCHK", 3) + chunkBytes(5, "unknown bytes", "ZZZZ", 0) +
                chunkBytes(9, "from the future", "TEXT", 0) + chunkBytes(2, textData("kept text"), "TEXT", 0));
   std::vector<std::string> printed;
   SimChunk* root = load(original, &printed);
   ASSERT_NE(nullptr, root);
   ASSERT_EQ(3u, root->count());
   // 'ZZZZ' belongs to no class, so its data is held raw. The next child has a known code but
   // version 9, above the supported 2, and must be kept the same way.
   const UnknownChunk* unknown = dynamic_cast<UnknownChunk*>(root->at(0));
   ASSERT_NE(nullptr, unknown);
   EXPECT_EQ("unknown bytes", std::string(unknown->data().begin(), unknown->data().end()));
   EXPECT_NE(nullptr, dynamic_cast<UnknownChunk*>(root->at(1)));
   ASSERT_NE(nullptr, dynamic_cast<TextChunk*>(root->at(2)));
   EXPECT_STREQ("kept text", static_cast<TextChunk*>(root->at(2))->getText());
   const std::vector<std::string> warnings = {
      "SimChunk::createChunkFromFourCC - encountered unknown fourCC 'ZZZZ'",
      "ChunkFile::loadInner - found a 'TEXT' chunk with version 9; highest supported version is 2. Treating as "
      "unknown chunk..."};
   EXPECT_EQ(warnings, printed);
   EXPECT_EQ(Sim::chunkFileGroup(), root->getGroup());

   // Byte equality means that the kept chunks went out with their own code and version, 'ZZZZ' 5
   // and 'TEXT' 9, and that the child order held.
   EXPECT_EQ(original, save(root));
}

TEST_F(ChunkFileTest, MembersThatAreNoChunksBecomeEmptyPlaceholders)
{
   SimChunk* root = make<SimChunk>();
   // The plain object is added before the text, so the placeholder must take up position 0 and
   // leave the text at position 1.
   SimObject* plain = make<SimObject>(nullptr, root);
   TextChunk* text = make<TextChunk>(nullptr, root);
   text->setText(StringTable::intern("after the placeholder", false));
   OutputCapture capture;
   const std::string bytes = save(root);
   ASSERT_EQ(1u, capture.lines().size());
   EXPECT_EQ("ChunkFile::saveInner - got unexpected class 'SimObject' as child of object " +
                std::to_string(root->getId()) + "!",
             capture.texts()[0]);
   EXPECT_NE(nullptr, plain);

   std::vector<std::string> printed;
   SimChunk* loaded = load(bytes, &printed);
   ASSERT_NE(nullptr, loaded);
   ASSERT_EQ(2u, loaded->count());
   const UnknownChunk* placeholder = dynamic_cast<UnknownChunk*>(loaded->at(0));
   ASSERT_NE(nullptr, placeholder);
   EXPECT_TRUE(placeholder->data().empty());
   EXPECT_EQ(std::vector<std::string>{"SimChunk::createChunkFromFourCC - encountered unknown fourCC '\?\?\?\?'"}, printed);
   EXPECT_STREQ("after the placeholder", static_cast<TextChunk*>(loaded->at(1))->getText());
}

TEST_F(ChunkFileTest, EveryCutOfAFileFailsAndLeavesNothingBehind)
{
   const std::string whole =
      fileBytes(chunkBytes(1, "", "SCHK", 2) + chunkBytes(3, textData("first"), "PRB1", 1) +
                chunkBytes(3, textData("inner"), "PRB1", 0) + chunkBytes(3, textData("second"), "PRB1", 0));
   // The uncut file must load first; otherwise the failures below would prove nothing about the
   // cuts.
   ASSERT_NE(nullptr, load(whole));
   EXPECT_EQ(3, ProbeChunk::live);
   // Deleting the root takes the nested probes with it, so the loop starts from a count of 0 and
   // an empty group.
   Sim::chunkFileGroup()->first()->deleteSelf();
   ASSERT_EQ(0, ProbeChunk::live);

   // Runs over each proper prefix, from the empty file to one byte short, so cuts fall inside the
   // file head, headers and data alike.
   for (size_t length = 0; length < whole.size(); ++length)
   {
      SCOPED_TRACE(length);
      std::vector<std::string> printed;
      EXPECT_EQ(nullptr, load(whole.substr(0, length), &printed));
      ASSERT_FALSE(printed.empty());
      // rfind with position 0 can match only at the start, so this tests for a prefix. Warnings
      // may come earlier; the error must be the last text.
      EXPECT_EQ(0u, printed.back().rfind("ChunkFile::load - ", 0)) << printed.back();
      EXPECT_EQ(0, ProbeChunk::live);
      EXPECT_EQ(0u, Sim::chunkFileGroup()->count());
   }
}

TEST_F(ChunkFileTest, CraftedSizesCountsAndNestingAreRefused)
{
   // Each chunk announces one child and the next chunk is that child, so the nesting grows by one
   // level per round, far past the limit of 64.
   std::string deep;
   for (int i = 0; i < 10000; ++i)
      deep += chunkBytes(3, textData("level"), "PRB1", 1);
   std::string textLengthBeyondData = textData("abc");
   // Overwrites only the first of the two lengths. chunkBytes() then computes the checksum over
   // the altered data, so the checksum matches and the text length itself has to be refused.
   textLengthBeyondData.replace(0, 4, u32Bytes(0xFFFFFFFF));
   std::string hugeDataSize = chunkBytes(3, textData("x"), "PRB1", 0);
   {
      U8 header[64] = {};
      BitStream bits(header, sizeof(header));
      bits.writeCompactU32(3);
      // The header announces 0x7FFFFFFF bytes of data, but only the 9 bytes of textData("x")
      // follow: two lengths of 4 and one character.
      bits.writeCompactU32(0x7FFFFFFF);
      bits.writeString8("PRB1", 4);
      bits.writeCompactU32(0);
      bits.write(U32(0));
      hugeDataSize = std::string(1, char(bits.tell())) + std::string(reinterpret_cast<char*>(header), bits.tell()) +
                     textData("x");
   }
   const struct
   {
      const char* name;
      std::string bytes;
      const char* error;
   } cases[] = {
      {"huge data size", fileBytes(hugeDataSize), "ChunkFile::load - the file is truncated or damaged!"},
      {"huge text length", fileBytes(chunkBytes(2, textLengthBeyondData, "TEXT", 0)),
       "ChunkFile::load - the file is truncated or damaged!"},
      {"nesting 10,000 deep", fileBytes(deep), "ChunkFile::load - chunks are nested deeper than 64 levels!"},
      {"children beyond the data", fileBytes(chunkBytes(3, textData("x"), "PRB1", 1000) + chunkBytes(1, "", "SCHK", 0)),
       "ChunkFile::load - the file is truncated or damaged!"},
      {"a header that doesn't fit its length", fileBytes(std::string("\x03\x00\x00\x00", 4)),
       "ChunkFile::load - the file is truncated or damaged!"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      std::vector<std::string> printed;
      EXPECT_EQ(nullptr, load(c.bytes, &printed));
      ASSERT_FALSE(printed.empty());
      // The exact text tells the nesting limit apart from damage, so a case can't pass by failing
      // for the other reason.
      EXPECT_EQ(c.error, printed.back());
      EXPECT_EQ(0, ProbeChunk::live);
      EXPECT_EQ(0u, Sim::chunkFileGroup()->count());
   }
}
} // namespace
