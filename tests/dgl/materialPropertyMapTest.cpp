// The material property map's mapping texts, read by C++ callers through
// getMapEntry: each prefix in any letter case, long names kept whole, the
// warnings, and what mapping a material again keeps.
#include "dgl/materialPropertyMap.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Texts;

// What one mapping text should leave in the entry. A null name means that the property was not
// set. The pointers are borrowed, so the text behind them must outlive the cases, as longWord
// does.
struct Mapped
{
   const char* detail;
   const char* environment;
   F32 factor;
   S32 sound;
   ColorF first;
   ColorF second;
};

std::string orNull(const char* text)
{
   return text ? text : "(null)";
}

// Maps "stone" with one property text; the 2 counts the name as well. The returned reference
// points into the map, so the map must outlive it.
const MaterialMapping& mapOne(MaterialPropertyMap& map, const std::string& argument, Texts& printed)
{
   const char* arguments[] = {"stone", argument.c_str()};
   OutputCapture capture;
   EXPECT_TRUE(map.addMapping(2, arguments));
   printed = capture.texts();
   const MaterialMapping* entry = map.getMapEntry("stone");
   EXPECT_NE(nullptr, entry);
   return *entry;
}

TEST(MaterialPropertyMap, EachMappingTextSetsItsProperty)
{
   // The colour both puffs have when no text sets them; the matching unset sound is -1 and the
   // unset factor 0.
   const ColorF Unset(0, 0, 0, 1);
   const std::string longWord(1000, 'e');
   struct Case
   {
      std::string argument;
      Mapped expected;
      Texts printed;
   };
   // Blanks after the prefix are skipped, but a detail name keeps its inner space. A colour text
   // gives red, green and blue once, then one alpha for each puff: "1 0.5 0.25 1 0" differs only
   // in alphas 1 and 0. Missing numbers become 0, so "COLOR: 1" also turns the unset alpha of 1
   // into 0. An empty text is accepted quietly; an unknown one only warns, and addMapping still
   // returns true.
   const Case cases[] = {
      {"detail: \t stone_d", {"stone_d", nullptr, 0, -1, Unset, Unset}, {}},
      {"DETAIL:stone d", {"stone d", nullptr, 0, -1, Unset, Unset}, {}},
      {"environment: sky 0.5", {nullptr, "sky", 0.5f, -1, Unset, Unset}, {}},
      {"Environment:\tsky", {nullptr, "sky", 0, -1, Unset, Unset}, {}},
      {"environment: " + longWord + " 0.25", {nullptr, longWord.c_str(), 0.25f, -1, Unset, Unset}, {}},
      {"color: 1 0.5 0.25 1 0",
       {nullptr, nullptr, 0, -1, ColorF(1, 0.5f, 0.25f, 1), ColorF(1, 0.5f, 0.25f, 0)},
       {}},
      {"COLOR: 1", {nullptr, nullptr, 0, -1, ColorF(1, 0, 0, 0), ColorF(1, 0, 0, 0)}, {}},
      {"sound: \t3", {nullptr, nullptr, 0, 3, Unset, Unset}, {}},
      {"Sound:7 more", {nullptr, nullptr, 0, 7, Unset, Unset}, {}},
      {"", {nullptr, nullptr, 0, -1, Unset, Unset}, {}},
      {"shine: 3",
       {nullptr, nullptr, 0, -1, Unset, Unset},
       {"Warning, misunderstood material parameter: shine: 3 in materialEntry stone"}},
   };
   for (const Case& c : cases)
   {
      MaterialPropertyMap map;
      Texts printed;
      const MaterialMapping& entry = mapOne(map, c.argument, printed);
      // Keeps the thousand-letter case from flooding the failure messages.
      const std::string what = c.argument.substr(0, 40);
      EXPECT_STREQ("stone", entry.name) << what;
      EXPECT_EQ(orNull(c.expected.detail), orNull(entry.detailName)) << what;
      EXPECT_EQ(orNull(c.expected.environment), orNull(entry.environmentName)) << what;
      EXPECT_FLOAT_EQ(c.expected.factor, entry.environmentFactor) << what;
      EXPECT_EQ(c.expected.sound, entry.soundType) << what;
      EXPECT_EQ(c.expected.first, entry.puffColors[0]) << what;
      EXPECT_EQ(c.expected.second, entry.puffColors[1]) << what;
      EXPECT_EQ(c.printed, printed) << what;
   }
}

TEST(MaterialPropertyMap, MappingAgainInOtherCaseKeepsSoundAndColoursOnly)
{
   MaterialPropertyMap map;
   const char* first[] = {"rock", "detail: rock_d", "environment: sky 0.5", "color: 1 0.5 0.25 1 0", "sound: 3"};
   EXPECT_TRUE(map.addMapping(5, first));
   const MaterialMapping* rock = map.getMapEntry("ROCK");
   ASSERT_NE(nullptr, rock);
   EXPECT_STREQ("rock", rock->name);
   EXPECT_STREQ("rock_d", rock->detailName);
   // Letter case is ignored in a lookup, but the whole name has to match.
   EXPECT_EQ(nullptr, map.getMapEntry("rocks"));

   const char* again[] = {"ROCK"};
   // Starts after the first mapping, so only the second one's output is compared.
   OutputCapture capture;
   EXPECT_TRUE(map.addMapping(1, again));
   EXPECT_EQ(Texts{"Warning, overwriting material properties for: ROCK"}, capture.texts());
   EXPECT_EQ(ConsoleLogWarning, capture.lines().at(0).level);
   // The entry is updated in place: the pointer fetched earlier stays good and shows the new
   // values below.
   EXPECT_EQ(rock, map.getMapEntry("rock"));
   EXPECT_EQ(nullptr, rock->detailName);
   EXPECT_EQ(nullptr, rock->environmentName);
   // The factor outlives the environment name it came with: mapping again with no properties nulls
   // both names but leaves 0.5 here.
   EXPECT_FLOAT_EQ(0.5f, rock->environmentFactor);
   EXPECT_EQ(3, rock->soundType);
   EXPECT_EQ(ColorF(1, 0.5f, 0.25f, 1), rock->puffColors[0]);
   EXPECT_EQ(ColorF(1, 0.5f, 0.25f, 0), rock->puffColors[1]);
}
} // namespace
