// StringKeyMap: case rules, duplicate keys, removal, keys whose hashes collide,
// keys of any length and the walk over every entry.
#include "core/lookup2Hash.h"
#include "core/stringKeyMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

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
   // The two bytes differ by 0x20, just as 'A' and 'a' do, so folding by that bit alone would
   // wrongly match them.
   EXPECT_EQ(map.find("\xE4"), nullptr);
}

TEST(StringKeyMap, CaseSensitiveMapHashesKeysAsGiven)
{
   // The case rule is set while the map is still empty, before any key is hashed.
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
   // Under the default folding both spellings are the same key. The second insert hides the first
   // entry without replacing it, and each take uncovers the next older one.
   map.insert(&newer, "KEY");
   EXPECT_EQ(map.find("key"), &newer);
   EXPECT_EQ(map.find("Key"), &newer);
   EXPECT_EQ(map.take("key"), &newer);
   EXPECT_EQ(map.find("key"), &older);
   EXPECT_EQ(map.take("key"), &older);
   EXPECT_EQ(map.take("key"), nullptr);
   EXPECT_EQ(map.find("key"), nullptr);
}

// Two keys with the same hash, found by hashing generated keys until two meet
// (among a few hundred thousand, by the birthday bound).
std::pair<std::string, std::string> collidingKeys(const StringKeyMapBase& map, const char* prefix)
{
   std::unordered_map<U32, std::string> seen;
   // With 32-bit hashes spread evenly, 4000000 keys would give about 1860 colliding pairs, so the
   // loop normally returns long before its bound.
   for (U32 i = 0; i < 4000000u; ++i)
   {
      const std::string key = prefix + std::to_string(i);
      // emplace keeps the earlier key when the hash is already present, and found.first then
      // points to it. The generated keys all differ, so an equal hash means two distinct keys.
      const auto found = seen.emplace(map.hashKey(key.c_str()), key);
      if (!found.second)
         return {found.first->second, key};
   }
   ADD_FAILURE() << "no two keys collided";
   return {};
}

TEST(StringKeyMap, KeysWithEqualHashesStayApart)
{
   for (const bool caseSensitive : {true, false})
   {
      StringKeyMap<S32> map;
      map.setCaseSensitive(caseSensitive);
      // The search uses this map's own hashKey after the case rule is set, because a pair that
      // collides under one rule need not collide under the other.
      const auto keys = collidingKeys(map, caseSensitive ? "Key" : "key");
      ASSERT_FALSE(keys.first.empty());
      ASSERT_EQ(map.hashKey(keys.first.c_str()), map.hashKey(keys.second.c_str()));

      S32 a = 1, b = 2;
      map.insert(&a, keys.first.c_str());
      // An equal hash is not enough for a match: the key text has to be compared too.
      EXPECT_EQ(map.find(keys.second.c_str()), nullptr) << keys.first << " / " << keys.second;
      map.insert(&b, keys.second.c_str());
      EXPECT_EQ(map.find(keys.first.c_str()), &a);
      EXPECT_EQ(map.find(keys.second.c_str()), &b);
      // Removing one entry must leave the other reachable although both share a hash.
      EXPECT_EQ(map.take(keys.first.c_str()), &a);
      EXPECT_EQ(map.find(keys.first.c_str()), nullptr);
      EXPECT_EQ(map.find(keys.second.c_str()), &b);
      EXPECT_EQ(map.take(keys.first.c_str()), nullptr);
      EXPECT_EQ(map.take(keys.second.c_str()), &b);
   }
}

TEST(StringKeyMap, ForEachVisitsEveryEntryWithItsKey)
{
   S32 a = 1, b = 2;
   StringKeyMap<S32> map;
   map.insert(&a, "First");
   map.insert(&b, "second");
   std::unordered_map<std::string, S32*> visited;
   map.forEach([&visited](S32* value, const char* key) { visited.emplace(key, value); });
   // "First" comes back with its capital: the map folds case for comparison but hands out the key
   // as inserted.
   EXPECT_EQ(visited, (std::unordered_map<std::string, S32*>{{"First", &a}, {"second", &b}}));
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
   // Differs from the first key in the case of every letter, so folding has to reach the last
   // character, at index 5000.
   std::string upper(5000, 'X');
   upper += "a";
   EXPECT_EQ(map.find(upper.c_str()), &va);
}

TEST(Lookup2Hash, FoldedHashEqualsTheHashOfTheLowerCaseText)
{
   // lookup2 works on blocks of 12 bytes. The lengths 11, 12 and 13 lie around one block, and the
   // last text has 35 bytes: two blocks and a tail of 11.
   const char* texts[] = {"", "a", "Ab", "MixedCase12", "exactly12byt", "ThirteenChars", "a much longer Text of 36 characters"};
   for (const char* text : texts)
   {
      std::string lower(text);
      // tolower needs a value in the unsigned char range, hence the cast to U8 in the loop.
      for (char& c : lower)
         c = char(std::tolower(U8(c)));
      const U32 length = U32(std::strlen(text));
      EXPECT_EQ(lookup2HashFolded(text, length, 7), lookup2Hash(reinterpret_cast<const U8*>(lower.c_str()), length, 7))
         << text;
   }
   // Every byte and the initial value count.
   const U8 bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
   // The first 12 bytes are the same in both calls, so only the thirteenth byte and the length can
   // make the hashes differ.
   EXPECT_NE(lookup2Hash(bytes, 13, 0), lookup2Hash(bytes, 12, 0));
   EXPECT_NE(lookup2Hash(bytes, 13, 0), lookup2Hash(bytes, 13, 1));
   EXPECT_NE(lookup2Hash(bytes, 0, 0), lookup2Hash(bytes, 1, 0));
}
} // namespace
