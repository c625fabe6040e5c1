// Objects stored as binary records: the bytes of a record, what a round trip
// keeps, the fields a script filters out, groups and their members, and
// records from outside that are wrong, cut short, count past their end or
// nest too deep, none of which leaves anything registered.
#include "componentTestSupport.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simObjectStream.h"
#include "console/objects/simSet.h"
#include "console/objects/simTables.h"
#include "core/resManager.h"

#include <gtest/gtest.h>

#include <string>

// A class of the registry that is no SimObject.
class RecordedNonObject : public ConsoleObject
{
   DECLARE_SCRIPT_CLASS(RecordedNonObject, ConsoleObject);
};

DEFINE_SCRIPT_CLASS(RecordedNonObject);

namespace
{
// One length byte followed by the characters, so Rec becomes the byte 3 and three letters. The
// byte holds at most 255, and callers must keep to that.
std::string text8(const std::string& text)
{
   return std::string(1, char(text.size())) + text;
}

// Puts the lowest byte first, whatever the machine's own order: 6 becomes 06 00 00 00.
std::string u32(U32 value)
{
   std::string bytes;
   for (int i = 0; i < 4; ++i)
      bytes += char((value >> (8 * i)) & 0xFF);
   return bytes;
}

// A set record of that class with no fields and the member records given.
std::string setRecord(const char* className, const std::string& members, U32 memberCount)
{
   // The member count is passed apart from the members, which lets a test write a count that the
   // data does not bear out.
   return text8(className) + text8("") + u32(0) + u32(memberCount) + members;
}

class ObjectRecords : public ObjectTest
{
protected:
   std::string stored(const char* name)
   {
      TextStream stream;
      EXPECT_TRUE(Sim::writeObjectWithClass(object(name), stream));
      return stream.text();
   }
   static U32 registeredCount() { return Sim::objectIdTable()->count(); }
   // A file of the game folder, which the resource manager then knows.
   void writeFile(const char* name, const std::string& bytes)
   {
      mFolder.writeFile(name, bytes);
      ResManager::addSearchPath(mFolder.path().c_str(), true);
   }
};
} // namespace

TEST_F(ObjectRecords, ARecordHoldsClassNameAndEveryFieldAsNameAndValue)
{
   run(R"(new ScriptObject(Rec) { hp = "Ten"; };)");
   // The count of 6 is made of five member fields and the script's own hp. Member fields with
   // empty values are stored too, and hp comes after them.
   const std::string expected = text8("ScriptObject") + text8("Rec") + u32(6) + text8("canSaveDynamicFields") +
                                text8("1") + text8("internalName") + text8("") + text8("parentGroup") +
                                text8("RootGroup") + text8("superclass") + text8("") + text8("class") + text8("") +
                                text8("hp") + text8("Ten");
   EXPECT_EQ(expected, stored("Rec"));
}

TEST_F(ObjectRecords, AFileRoundTripKeepsValuesAndTheirLetterCase)
{
   run(R"(new ScriptObject(Original) { Mixed = "CamelCase Value"; internalName = "Inner"; };)");
   EXPECT_EQ("1", run(R"(return saveObject(Original, "saved/original.bin");)"));
   // The original has to go first, so that the name read back can come from no other object than
   // the loaded one.
   run("Original.delete();");
   const std::string id = run(R"(return loadObject("saved/original.bin");)");
   // A load that fails returns 0, and the script below would then ask an object that does not
   // exist.
   ASSERT_NE("0", id);
   EXPECT_EQ("CamelCase Value|Inner|Original", run("return " + id + ".Mixed @ \"|\" @ " + id +
                                                     ".getInternalName() @ \"|\" @ " + id + ".getName();"));
   EXPECT_EQ("0", run(R"(return loadObject("saved/missing.bin");)"));
   EXPECT_EQ("0", run(R"(return saveObject(NoSuchObject, "saved/x.bin");)"));
}

TEST_F(ObjectRecords, FieldsFilteredByTheObjectsScriptAreLeftOut)
{
   // SECRET is written in capitals while the field is secret, so the filter has to match without
   // regard to case. Adding and then removing kept must leave that field in the record.
   run(R"(function Filtered::buildFilterList(%this) { %this.addFieldFilter(internalName); %this.addFieldFilter(SECRET);
                                                      %this.addFieldFilter(kept); %this.removeFieldFilter(kept); }
          new ScriptObject(Filtered) { secret = "s"; kept = "k"; };)");
   const std::string record = stored("Filtered");
   // The field count follows the class and object names. Five member fields plus secret and kept
   // make 7, and the two filtered ones bring it to 5.
   EXPECT_EQ(u32(5), record.substr(text8("ScriptObject").size() + text8("Filtered").size(), 4));
   EXPECT_EQ(std::string::npos, record.find("internalName"));
   EXPECT_EQ(std::string::npos, record.find("secret"));
   EXPECT_NE(std::string::npos, record.find("kept"));
}

TEST_F(ObjectRecords, AGroupLoadsWithItsMembersRegisteredFirst)
{
   run(R"(new SimGroup(Shelf) { new ScriptObject(Book1) { pages = 10; }; new ScriptObject(Book2); };)");
   EXPECT_EQ("1", run(R"(return saveObject(Shelf, "saved/shelf.bin");)"));
   run("Shelf.delete();");
   const std::string id = run(R"(return loadObject("saved/shelf.bin");)");
   SimGroup* shelf = dynamic_cast<SimGroup*>(object(id.c_str()));
   ASSERT_NE(nullptr, shelf);
   ASSERT_EQ(2u, shelf->count());
   EXPECT_STREQ("Book1", shelf->at(0)->getName());
   EXPECT_STREQ("10", shelf->at(0)->lookupFieldValue(StringTable::intern("pages", false), nullptr));
   for (U32 i = 0; i < shelf->count(); ++i)
   {
      // Ids grow in order of registration, so a smaller id shows that the member was registered
      // before its group.
      EXPECT_LT(shelf->at(i)->getId(), shelf->getId());
      EXPECT_EQ(shelf, shelf->at(i)->getGroup());
   }
}

TEST_F(ObjectRecords, ASetThatListsItselfStoresOnlyWhatItReaches)
{
   // The set holds Only and itself. Storing it by simply following every member would never end.
   run(R"($loop = new SimSet(Loop) { new ScriptObject(Only); }; $loop.add($loop);)");
   const std::string record = stored("Loop");
   TextStream stream(record);
   SimSet* copy = dynamic_cast<SimSet*>(Sim::restoreObjectStream(stream));
   ASSERT_NE(nullptr, copy);
   // The copy has Only as its single member; the entry for the set itself is not stored.
   EXPECT_EQ(1u, copy->count());
   // The read must stop exactly at the end of the record: bytes left over would mean that the
   // stored count and the members disagree.
   EXPECT_EQ(record.size(), stream.tell());
   // A set does not delete its members, so the member is deleted by hand before the set.
   copy->at(0)->deleteSelf();
   copy->deleteSelf();
}

TEST_F(ObjectRecords, AMemberDeletedByAFilterScriptIsNotStored)
{
   // The first member's filter script deletes the next member before it is
   // reached; the record counts the members it holds.
   run(R"(function Remover::buildFilterList(%this) { if (isObject(Doomed)) Doomed.delete(); }
          new SimGroup(Crowd) { new ScriptObject(Remover); new ScriptObject(Doomed); new ScriptObject(Survivor); };)");
   const std::string record = stored("Crowd");
   EXPECT_EQ(std::string::npos, record.find("Doomed"));
   // The original group goes first, together with its members, so the names looked at below belong
   // to the copy.
   run("Crowd.delete();");
   TextStream stream(record);
   SimSet* copy = dynamic_cast<SimSet*>(Sim::restoreObjectStream(stream));
   ASSERT_NE(nullptr, copy);
   // A count taken before the filter script ran would say 3 and make the reader look for a member
   // that is not there.
   ASSERT_EQ(2u, copy->count());
   EXPECT_STREQ("Remover", copy->at(0)->getName());
   EXPECT_STREQ("Survivor", copy->at(1)->getName());
   EXPECT_EQ(record.size(), stream.tell());
   copy->deleteSelf();
}

TEST_F(ObjectRecords, LongNamesAndValuesAreCutWithAWarning)
{
   const std::string longText(300, 'x');
   run("new ScriptObject(Long) { note = \"" + longText + "\"; };");
   OutputCapture capture;
   TextStream stream;
   ASSERT_TRUE(Sim::writeObjectWithClass(object("Long"), stream));
   // The stored value is the length byte 255 and the first 255 of the 300 characters, so the
   // record stays readable after the cut.
   EXPECT_NE(std::string::npos, stream.text().find(text8(longText.substr(0, 255))));
   // One long value gives one warning, and the object is still stored successfully.
   ASSERT_EQ(1u, capture.texts().size());
   EXPECT_EQ("SimObject::storeToStream - ScriptObject Long: the value of field \"note\" is longer than 255 bytes and "
             "is cut.",
             capture.texts()[0]);
}

// The rows cover a name that is not registered, a registered class that is no SimObject, and a
// real class in the wrong letter case, which shows that class names are matched exactly.
TEST_F(ObjectRecords, RecordsOfUnknownOrForeignClassesAreRefused)
{
   const struct
   {
      const char* className;
      const char* message;
   } cases[] = {
      {"NoSuchClass", "Sim::restoreObjectStream - Could not create object of class \"NoSuchClass\""},
      {"RecordedNonObject", "Sim::restoreObjectStream - Object of class \"RecordedNonObject\" is not a SimObject"},
      {"scriptobject", "Sim::restoreObjectStream - Could not create object of class \"scriptobject\""},
   };
   for (const auto& test : cases)
   {
      writeFile("saved/bad.bin", text8(test.className) + text8("") + u32(0));
      OutputCapture capture;
      EXPECT_EQ("0", run(R"(return loadObject("saved/bad.bin");)")) << test.className;
      // The whole list is compared, so a second message for the same record would fail the test as
      // well.
      EXPECT_EQ(std::vector<std::string>{test.message}, capture.texts()) << test.className;
   }
}

TEST_F(ObjectRecords, EveryTruncationOfAGroupRecordLoadsNothing)
{
   run(R"(new SimGroup(Whole) { new ScriptObject(Part1) { v = "1"; };
                                new SimSet(Part2) { new ScriptObject(Part3); }; };)");
   const std::string record = stored("Whole");
   // Taken while the original group is registered, so any object left behind by a failed load
   // raises the number.
   const U32 before = registeredCount();
   const U32 wholeCount = static_cast<SimSet*>(object("Whole"))->count();
   // Keeps the messages of the many failing loads out of the test's output.
   OutputCapture quiet;
   // Covers every cut from the empty record to one byte short, so the data ends once inside each
   // length, text and count.
   for (size_t length = 0; length < record.size(); ++length)
   {
      TextStream stream(record.substr(0, length));
      EXPECT_EQ(nullptr, Sim::restoreObjectStream(stream)) << length;
      EXPECT_EQ(before, registeredCount()) << length;
      // The original has the same name as the group being read, and members of a broken record
      // must not end up in it.
      EXPECT_EQ(wholeCount, static_cast<SimSet*>(object("Whole"))->count()) << length;
   }
   TextStream whole(record);
   SimObject* copy = Sim::restoreObjectStream(whole);
   ASSERT_NE(nullptr, copy);
   // The full record adds four objects: the group, Part1, Part2 and Part3 inside Part2.
   EXPECT_EQ(before + 4, registeredCount());
}

TEST_F(ObjectRecords, CountsPastTheDataAndNestingPastTheBoundFailAtOnce)
{
   const U32 before = registeredCount();
   OutputCapture capture;
   // The count promises over four billion fields and no data follows, so it must fail on the
   // missing data and not try to make room for them.
   TextStream hugeFieldCount(text8("ScriptObject") + text8("") + u32(0xFFFFFFFF));
   EXPECT_EQ(nullptr, Sim::restoreObjectStream(hugeFieldCount));
   TextStream hugeMemberCount(setRecord("SimGroup", "", 0xFFFFFFFF));
   EXPECT_EQ(nullptr, Sim::restoreObjectStream(hugeMemberCount));
   EXPECT_EQ((std::vector<std::string>{"Sim::restoreObjectStream - The object record is damaged or cut short.",
                                       "Sim::restoreObjectStream - The object record is damaged or cut short."}),
             capture.texts());

   // Built from the inside out: one empty group, then a wrapper for each level from 1 up to the
   // bound, which makes exactly MaxRecordNesting groups.
   std::string nested = setRecord("SimGroup", "", 0);
   for (U32 level = 1; level < Sim::MaxRecordNesting; ++level)
      nested = setRecord("SimGroup", nested, 1);
   TextStream deepest(nested);
   SimObject* deep = Sim::restoreObjectStream(deepest);
   ASSERT_NE(nullptr, deep);
   EXPECT_EQ(before + Sim::MaxRecordNesting, registeredCount());
   // Deleting the outermost group takes all the nested ones with it, which brings the count back
   // to the starting number for the check below.
   deep->deleteSelf();

   capture.clear();
   // One more wrapper goes a single level past the bound. The groups already begun must be taken
   // back, so the registered count does not change.
   TextStream tooDeep(setRecord("SimGroup", nested, 1));
   EXPECT_EQ(nullptr, Sim::restoreObjectStream(tooDeep));
   EXPECT_EQ(before, registeredCount());
   EXPECT_EQ((std::vector<std::string>{"Sim::restoreObjectStream - Objects nest deeper than 256 levels."}),
             capture.texts());
}
