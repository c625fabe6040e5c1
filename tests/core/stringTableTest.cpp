// The interned-string table: case rules, bounded interning, growth.
#include "core/stringTable.h"

#include "core/foldedNameHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(StringTable, EmptyTextInternsWithHashZero)
{
   InternTable table;
   const StringEntry empty = table.intern("");
   EXPECT_STREQ(empty, "");
   EXPECT_EQ(table.intern(""), empty);
   EXPECT_EQ(StringTable::computeHash(""), 0u);
}

TEST(StringTable, HashFoldsAsciiCaseAndReadsBytesUnsigned)
{
   EXPECT_EQ(StringTable::computeHash("ABC"), StringTable::computeHash("abc"));
   EXPECT_EQ(StringTable::computeHashN("abcdef", 3), StringTable::computeHash("abc"));
   EXPECT_EQ(StringTable::computeHashN("ab", 10), StringTable::computeHash("ab"));
   // 'a' is 97: 97 * 97 = 9409, low byte 0xC1; each step shifts left and XORs.
   EXPECT_EQ(StringTable::computeHash("a"), 0xC1u);
   EXPECT_EQ(StringTable::computeHash("aa"), (0xC1u << 1) ^ 0xC1u);
   // 0xE9 is 233: 233 * 233 = 54289, low byte 0x11.
   EXPECT_EQ(StringTable::computeHash("\xE9"), 0x11u);
}

TEST(StringTable, CaseRules)
{
   InternTable table;
   const StringEntry lower = table.intern("abc");
   EXPECT_EQ(table.find("ABC", true), nullptr);
   EXPECT_EQ(table.find("ABC"), lower);

   // Without case sensitivity the older spelling answers.
   EXPECT_EQ(table.intern("Abc"), lower);
   // With it a second entry appears; case-blind look-ups still find the older one.
   const StringEntry upper = table.intern("ABC", true);
   EXPECT_NE(upper, lower);
   EXPECT_STREQ(upper, "ABC");
   EXPECT_EQ(table.intern("ABC", true), upper);
   EXPECT_EQ(table.find("ABC", true), upper);
   EXPECT_EQ(table.find("ABC"), lower);
   EXPECT_EQ(table.intern("aBC"), lower);
   EXPECT_EQ(table.entryCount(), 2u);
}

TEST(StringTable, BoundedFormsStopAtTheLengthAndEndThere)
{
   InternTable table;
   const StringEntry pos = table.intern("pos");
   table.intern("posX");
   EXPECT_EQ(table.findN("position", 3), pos);
   EXPECT_EQ(table.internN("position", 3), pos);
   EXPECT_EQ(table.findN("posit", 4), nullptr);
   // A length past the text's end reads only to its terminator.
   EXPECT_EQ(table.internN("pos", 100), pos);
}

TEST(StringTable, InternNTakesLengthsBeyondAnyFixedBuffer)
{
   InternTable table;
   const std::string longText(20000, 'q');
   const StringEntry entry = table.internN(longText.c_str(), 300);
   EXPECT_EQ(std::string(entry), longText.substr(0, 300));
   const StringEntry whole = table.intern(longText.c_str());
   EXPECT_EQ(std::string(whole), longText);
   EXPECT_EQ(table.find(longText.c_str()), whole);
   EXPECT_EQ(table.findN(longText.c_str(), 300), entry);
}

TEST(StringTable, GrowsFourfoldAndKeepsEveryEntry)
{
   InternTable table;
   EXPECT_EQ(table.bucketCount(), 29u);
   std::vector<StringEntry> entries;
   for (int i = 0; i < 58; ++i)
      entries.push_back(table.intern(("name" + std::to_string(i)).c_str()));
   EXPECT_EQ(table.bucketCount(), 29u);
   entries.push_back(table.intern("name58"));
   EXPECT_EQ(table.bucketCount(), 115u);
   for (int i = 0; i < 59; ++i)
      EXPECT_EQ(table.find(("NAME" + std::to_string(i)).c_str()), entries[i]);

   for (int i = 59; i < 231; ++i)
      entries.push_back(table.intern(("name" + std::to_string(i)).c_str()));
   EXPECT_EQ(table.bucketCount(), 459u);
   for (int i = 0; i < 231; ++i)
      EXPECT_EQ(table.intern(("name" + std::to_string(i)).c_str()), entries[i]);
}

TEST(StringTable, OlderCaseVariantStillAnswersFirstAfterGrowth)
{
   InternTable table;
   const StringEntry older = table.intern("Mixed");
   const StringEntry newer = table.intern("MIXED", true);
   for (int i = 0; i < 200; ++i)
      table.intern(("filler" + std::to_string(i)).c_str());
   EXPECT_EQ(table.find("mixed"), older);
   EXPECT_EQ(table.find("MIXED", true), newer);
}

TEST(StringTable, NumberedNamesAndCaseVariantsOfEveryLengthStayDistinct)
{
   // Numbered names share a few thousand values of computeHash between them;
   // each must still intern to its own entry and be found again after growth.
   InternTable table;
   std::vector<StringEntry> numbered;
   for (int i = 0; i < 20000; ++i)
      numbered.push_back(table.intern(("Item" + std::to_string(i)).c_str()));
   EXPECT_EQ(table.entryCount(), 20000u);
   for (int i = 0; i < 20000; i += 97)
      EXPECT_EQ(table.find(("item" + std::to_string(i)).c_str()), numbered[i]);

   // Case is folded a word at a time: variants around the 8-byte boundaries
   // meet their older spelling, and bytes above 0x7F are never folded.
   for (size_t length = 1; length <= 17; ++length)
   {
      std::string lower;
      for (size_t i = 0; i < length; ++i)
         lower += char('a' + i % 26);
      std::string upper = lower;
      for (char& c : upper)
         c = char(c - 32);
      const StringEntry older = table.intern(lower.c_str());
      EXPECT_EQ(table.intern(upper.c_str()), older) << lower;
      const StringEntry exact = table.intern(upper.c_str(), true);
      EXPECT_NE(exact, older) << lower;
      EXPECT_EQ(table.find(upper.c_str(), true), exact) << lower;
      EXPECT_EQ(table.findN((upper + "tail").c_str(), length), older) << lower;
   }
   const StringEntry accented = table.intern("name\xC9");
   EXPECT_NE(table.intern("name\xE9"), accented);
   EXPECT_EQ(table.find("NAME\xC9"), accented);
}

TEST(StringTable, EntriesKeepTheirLengthAndFoldedHash)
{
   // The name tables of the object registry take both from the entry instead
   // of reading its text: they must be those of the text, whatever its length
   // or spelling, in tables of any size.
   InternTable table;
   const std::string huge(20000, 'H');
   struct Case
   {
      std::string text;
      size_t asked;
      size_t length;
   };
   const Case cases[] = {
      {"", 0, 0},
      {"a", 1, 1},
      {"Item12345", 9, 9},
      {"EightChr", 8, 8},
      {"SixteenCharsLong", 16, 16},
      {"SeventeenCharsLng", 17, 17},
      {"position", 3, 3},
      {huge, huge.size(), huge.size()},
      {std::string("nul\0after", 9), 9, 3},
   };
   for (int round = 0; round < 2; ++round)
   {
      for (const Case& c : cases)
      {
         const StringEntry entry = table.internN(c.text.c_str(), c.asked);
         const std::string expected = c.text.substr(0, c.length);
         EXPECT_EQ(expected, entry) << expected;
         EXPECT_EQ(c.length, InternTable::lengthOf(entry)) << expected;
         EXPECT_EQ(foldedNameHash::hashFolded(expected.c_str(), c.length), InternTable::foldedHashOf(entry))
            << expected;
      }
      // The second round finds the same entries after the table has grown.
      for (int i = 0; i < 300; ++i)
         table.intern(("grow" + std::to_string(i)).c_str());
   }
   // A spelling kept apart shares the hash of its older case variant.
   const StringEntry older = table.intern("MixedCase");
   const StringEntry upper = table.intern("MIXEDCASE", true);
   ASSERT_NE(older, upper);
   EXPECT_EQ(InternTable::foldedHashOf(older), InternTable::foldedHashOf(upper));
}

TEST(StringTable, HighBytesInternToOneStableEntry)
{
   InternTable table;
   const StringEntry entry = table.intern("caf\xC3\xA9");
   EXPECT_EQ(table.intern("caf\xC3\xA9"), entry);
   EXPECT_EQ(table.find("CAF\xC3\xA9"), entry);
   EXPECT_EQ(table.find("caf\xC3\x89"), nullptr);
}

TEST(StringTable, GlobalTableLivesFromStartUpToCloseDown)
{
   StringTable::closeDown();
   EXPECT_FALSE(StringTable::isStarted());
   StringTable::startUp();
   const StringEntry name = StringTable::intern("Player");
   EXPECT_EQ(StringTable::intern("player"), name);
   EXPECT_EQ(StringTable::find("PLAYER"), name);
   EXPECT_EQ(StringTable::findN("Players", 6), name);
   EXPECT_EQ(StringTable::internN("Players", 6), name);
   StringTable::closeDown();
   EXPECT_FALSE(StringTable::isStarted());
}
} // namespace
