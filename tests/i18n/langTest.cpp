// Language tables below the scripts: the mod variable names and the table a
// mod finds through them, reading language files from bytes, and a file that
// held nothing being read again.
#include "i18n/lang.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"
#include "support/startedConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const gLangTestEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);

// Collects the strings by id from 0 up to the count. Each id below the count must give a non-null
// pointer, as a std::string cannot be built from null.
std::vector<std::string> stringsOf(const LangFile& language)
{
   std::vector<std::string> strings;
   for (U32 id = 0; id < language.stringCount(); ++id)
      strings.push_back(language.stringAt(S32(id)));
   return strings;
}
} // namespace

TEST(I18NVariableName, RunsOfOtherCharactersBecomeOneUnderscoreAndTheNameIsCutToTheBuffer)
{
   struct Case
   {
      const char* modName;
      U32 size;
      std::string expected;
   };
   const std::string longName(300, 'm');
   // The prefix takes 6 characters and the terminator 1, so a buffer of 10 leaves 3 for the name:
   // abcdef becomes abc, and 256 leaves 249. A buffer of 9 is refused with an empty result.
   // Underscores already in the name join a run, so a__b becomes a_b, and the two bytes of the
   // accented letter and the space after it make one underscore together.
   const Case cases[] = {
      {"my mod!", 256, "I18N::my_mod_"},
      {"a__b", 256, "I18N::a_b"},
      {"!x", 256, "I18N::_x"},
      {"caf\xc3\xa9 7", 256, "I18N::caf_7"},
      {nullptr, 256, ""},
      {"", 256, ""},
      {"abc", 9, ""},
      {"abcdef", 10, "I18N::abc"},
      {longName.c_str(), 256, "I18N::" + std::string(249, 'm')},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.modName ? c.modName : "(null)");
      // The buffer starts full of z, so an empty result has to be written by the call and cannot
      // be left over from before.
      std::vector<char> buffer(c.size, 'z');
      const char* result = buildI18NVariableName(c.modName, buffer.data(), c.size);
      EXPECT_EQ(c.expected, std::string(buffer.data()));
      // The result is either the caller's own buffer or null when there is no name to give.
      EXPECT_EQ(c.expected.empty() ? nullptr : buffer.data(), result);
   }
}

using LookupByMod = SimTest;

TEST_F(LookupByMod, FindsTheTableWhoseIdTheModVariableHolds)
{
   LangTable* table = make<LangTable>();
   // A live object that is no language table, for the case where the variable holds an id of the
   // wrong kind.
   SimObject* other = make<SimObject>();

   Con::writeVariable("$I18N::my_mod_", table->idText());
   EXPECT_EQ(table, lookupLangTableByMod("my mod!"));

   Con::writeVariable("$I18N::my_mod_", other->idText());
   EXPECT_EQ(nullptr, lookupLangTableByMod("my mod!"));

   // An id that belongs to no object gives null, just as an unset variable does below.
   Con::writeVariable("$I18N::my_mod_", "987654");
   EXPECT_EQ(nullptr, lookupLangTableByMod("my mod!"));

   EXPECT_EQ(nullptr, lookupLangTableByMod("never set"));

   Con::writeVariable("$I18N::my_mod_", table->idText());
   // The variable goes on holding the id of the deleted table, so the lookup must find no object
   // there instead of returning an old pointer.
   table->deleteSelf();
   EXPECT_EQ(nullptr, lookupLangTableByMod("my mod!"));
}

TEST(LangFileReading, EachStringIsItsCountThenItsBytesAndACutOffLastStringIsDropped)
{
   struct Case
   {
      const char* name;
      std::string bytes;
      std::vector<std::string> strings;
   };
   const std::string longest(255, 'x');
   // Each string is one count byte and then that many bytes: 01 a 00 02 h i reads as "a", "" and
   // "hi". The lengths 6 and 3 are given because a zero byte would otherwise end the text early,
   // and the literals are split so that a following letter such as a is not read as part of the
   // hex escape. 255 is the longest string one count byte can describe.
   const Case cases[] = {
      {"empty", "", {}},
      {"three strings", std::string("\x01" "a" "\x00" "\x02" "hi", 6), {"a", "", "hi"}},
      {"an empty last string", std::string("\x01" "a" "\x00", 3), {"a", ""}},
      {"cut-off last string", "\x02" "ab" "\x03" "a", {"ab"}},
      {"one 255-byte string", "\xff" + longest, {longest}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // The stream takes a writable pointer while the table is const, so it works on a copy.
      std::string bytes = c.bytes;
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      LangFile language;
      // This string must be gone afterwards: reading replaces what the language held and does not
      // add to it.
      language.appendString("held before");
      language.readFrom(stream);
      EXPECT_EQ(c.strings, stringsOf(language));
      // One past the last id and a negative id both give null.
      EXPECT_EQ(nullptr, language.stringAt(S32(c.strings.size())));
      EXPECT_EQ(nullptr, language.stringAt(-1));
   }
}

class LangFileOnDisk : public ::testing::Test
{
protected:
   void SetUp() override
   {
      // Kept so that TearDown can put the process back where it was; the working directory is
      // shared by all tests in the program.
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mGame.path().c_str());
      ResManager::startUp();
   }
   void TearDown() override
   {
      ResManager::closeDown();
      // Leaves the scratch folder before mGame, which is destroyed after TearDown, goes away.
      Platform::setWorkingDirectory(mPreviousDirectory.c_str());
   }

   ScratchFolder mGame;
   std::string mPreviousDirectory;
};

TEST_F(LangFileOnDisk, AFileThatHeldNothingIsReadAgainAndHeldStringsAreNot)
{
   mGame.writeFile("lang/en.lng", "");
   ResManager::addSearchPath(mGame.path().c_str(), false);
   LangFile language("English");
   language.setFileName("lang/en.lng");

   // An empty file loads successfully with no strings, so success does not mean that there are
   // strings to read.
   EXPECT_TRUE(language.ensureLoaded());
   EXPECT_EQ(0u, language.stringCount());

   // With no strings held, the next call goes back to the file and finds the new text.
   mGame.writeFile("lang/en.lng", "\x02hi");
   EXPECT_TRUE(language.ensureLoaded());
   EXPECT_EQ(std::vector<std::string>{"hi"}, stringsOf(language));

   // Now that strings are held, the changed file is not looked at and "hi" stays until the strings
   // are unloaded.
   mGame.writeFile("lang/en.lng", "\x03new");
   EXPECT_TRUE(language.ensureLoaded());
   EXPECT_EQ(std::vector<std::string>{"hi"}, stringsOf(language));

   language.unloadStrings();
   EXPECT_EQ(0u, language.stringCount());
   EXPECT_TRUE(language.ensureLoaded());
   EXPECT_EQ(std::vector<std::string>{"new"}, stringsOf(language));

   // Once the file is gone the language cannot be loaded again.
   language.unloadStrings();
   ASSERT_EQ(0, std::remove((mGame / "lang/en.lng").c_str()));
   EXPECT_FALSE(language.ensureLoaded());

   // A language without a file keeps its strings and has no other source.
   LangFile built;
   EXPECT_FALSE(built.ensureLoaded());
   built.appendString("kept");
   // With no file to read them from again, unloading leaves the strings alone.
   built.unloadStrings();
   EXPECT_EQ(std::vector<std::string>{"kept"}, stringsOf(built));
}
