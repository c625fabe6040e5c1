// StringKeyMap: case rules, duplicate keys, removal, and keys of any length.
#include "core/lookup2Hash.h"
#include "core/stringKeyMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
TEST(StringKeyMap, CaseInsensitiveMapFoldsAsciiLetters)
{
   S32 value = 1;
   StringKeyMap<S32> map;
   map.insert(&value, "path/to/file");
   EXPECT_EQ(map.find("PATH/To/File"), &value);
   EXPECT_EQ(map.find("path/to/file2"), nullptr);
   // Only A-Z fold: other bytes stay as they are.
   map.insert(&value, "\xC4");
   EXPECT_EQ(map.find("\xE4"), nullptr);
}

TEST(StringKeyMap, CaseSensitiveMapHashesKeysAsGiven)
{
   S32 value = 1;
   StringKeyMap<S32> map;
   map.setCaseSensitive(true);
   map.insert(&value, "Name");
   EXPECT_EQ(map.find("Name"), &value);
   EXPECT_EQ(map.find("name"), nullptr);
}

TEST(StringKeyMap, NewerNodesAnswerFirstAndTakeRemovesOne)
{
   S32 older = 1, newer = 2;
   StringKeyMap<S32> map;
   map.insert(&older, "key");
   map.insert(&newer, "KEY");
   EXPECT_EQ(map.find("key"), &newer);
   EXPECT_EQ(map.findByHash(map.hashKey("Key")), &newer);
   EXPECT_EQ(map.take("key"), &newer);
   EXPECT_EQ(map.find("key"), &older);
   EXPECT_EQ(map.take("key"), &older);
   EXPECT_EQ(map.take("key"), nullptr);
   EXPECT_EQ(map.find("key"), nullptr);
}

TEST(StringKeyMap, KeysWithEqualHashesAreOneKey)
{
   StringKeyMap<S32> map;
   map.setCaseSensitive(true);

   // Among a few hundred thousand keys two 32-bit hashes meet (birthday bound).
   std::unordered_map<U32, std::string> seen;
   std::string first, second;
   for (U32 i = 0; second.empty(); ++i)
   {
      ASSERT_LT(i, 2000000u);
      const std::string key = "key" + std::to_string(i);
      const auto found = seen.emplace(map.hashKey(key.c_str()), key);
      if (!found.second)
      {
         first = found.first->second;
         second = key;
      }
   }

   S32 a = 1, b = 2;
   map.insert(&a, first.c_str());
   map.insert(&b, second.c_str());
   EXPECT_EQ(map.find(first.c_str()), &b) << first << " / " << second;
   EXPECT_EQ(map.find(second.c_str()), &b);
   EXPECT_EQ(map.take(first.c_str()), &b);
   EXPECT_EQ(map.find(second.c_str()), &a);
}

TEST(StringKeyMap, LongKeysHashInFull)
{
   // Keys longer than any fixed buffer differ only at their end.
   std::string a(5000, 'x'), b(5000, 'x');
   a += "A";
   b += "B";
   S32 va = 1, vb = 2;
   StringKeyMap<S32> map;
   map.insert(&va, a.c_str());
   map.insert(&vb, b.c_str());
   EXPECT_EQ(map.find(a.c_str()), &va);
   EXPECT_EQ(map.find(b.c_str()), &vb);
   std::string upper(5000, 'X');
   upper += "a";
   EXPECT_EQ(map.find(upper.c_str()), &va);
}

TEST(Lookup2Hash, FoldedHashEqualsTheHashOfTheLowerCaseText)
{
   const char* texts[] = {"", "a", "Ab", "MixedCase12", "exactly12byt", "ThirteenChars", "a much longer Text of 36 characters"};
   for (const char* text : texts)
   {
      std::string lower(text);
      for (char& c : lower)
         c = char(std::tolower(U8(c)));
      const U32 length = U32(std::strlen(text));
      EXPECT_EQ(lookup2HashFolded(text, length, 7), lookup2Hash(reinterpret_cast<const U8*>(lower.c_str()), length, 7))
         << text;
   }
   // Every byte and the initial value count.
   const U8 bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
   EXPECT_NE(lookup2Hash(bytes, 13, 0), lookup2Hash(bytes, 12, 0));
   EXPECT_NE(lookup2Hash(bytes, 13, 0), lookup2Hash(bytes, 13, 1));
   EXPECT_NE(lookup2Hash(bytes, 0, 0), lookup2Hash(bytes, 1, 0));
}
} // namespace
