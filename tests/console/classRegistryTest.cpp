// The class registry: class ids by network group and type, creation by name
// and id, inherited field lists, assignment by name and the class listing.
#include "consoleTestSupport.h"

#include "console/variableTable.h"
#include "console/objects/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/objects/simObject.h"
#include "core/bitStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Has an array field and a field with a setter, the two kinds that assignment by name must handle
// specially.
class RegistryProbe : public SimObject
{
   DECLARE_SCRIPT_CLASS(RegistryProbe, SimObject);

public:
   // Four elements under one field name; the tests expect a single field record with an element
   // count of 4.
   S32 values[4] = {};
   S32 guarded = 0;
   static S32 setterCalls;

   // Counts its calls and stores nothing, so a test can tell whether an assignment went through
   // the setter or straight to the member.
   static bool countingSetter(ConsoleObject*, const char*)
   {
      ++setterCalls;
      return true;
   }

   static void declareFields()
   {
      // The parent's fields are registered first, which puts them at the front of the list, where
      // the tests for inherited fields look for them.
      Parent::declareFields();
      registerFieldArray("values", TypeS32, fieldOffset(&RegistryProbe::values), 4);
      registerGuardedField("guarded", TypeS32, fieldOffset(&RegistryProbe::guarded), &countingSetter,
                           &valueUnchanged);
   }
};
S32 RegistryProbe::setterCalls = 0;
DEFINE_SCRIPT_CLASS(RegistryProbe);

// Declares no fields of its own.
class RegistryProbeChild : public RegistryProbe
{
   // Without a declareFields() of its own the class uses the inherited static one, so its field
   // list must equal that of RegistryProbe.
   DECLARE_SCRIPT_CLASS(RegistryProbeChild, RegistryProbe);
};
DEFINE_SCRIPT_CLASS(RegistryProbeChild);

// A base and three heirs for shared field records: two that add nothing,
// one named to be set up after the base and one before it, and one that
// declares the base's first field again with other words, then a field of
// its own.
class FieldShareBase : public SimObject
{
   DECLARE_SCRIPT_CLASS(FieldShareBase, SimObject);

public:
   S32 first = 0;
   S32 second = 0;

   static void declareFields()
   {
      Parent::declareFields();
      registerField("first", TypeS32, fieldOffset(&FieldShareBase::first), "The first.");
      registerField("second", TypeS32, fieldOffset(&FieldShareBase::second), "The second.");
   }
};
DEFINE_SCRIPT_CLASS(FieldShareBase);

// The name is the base's name with an ending, so it sorts after the base.
class FieldShareBaseHeir : public FieldShareBase
{
   DECLARE_SCRIPT_CLASS(FieldShareBaseHeir, FieldShareBase);
};
DEFINE_SCRIPT_CLASS(FieldShareBaseHeir);

// Sorts before FieldShareBase, because A comes before B at the first letter that differs. Renaming
// it could change the setup order that the sharing test depends on.
class FieldShareAheadHeir : public FieldShareBase
{
   DECLARE_SCRIPT_CLASS(FieldShareAheadHeir, FieldShareBase);
};
DEFINE_SCRIPT_CLASS(FieldShareAheadHeir);

class FieldShareReworded : public FieldShareBase
{
   DECLARE_SCRIPT_CLASS(FieldShareReworded, FieldShareBase);

public:
   S32 third = 0;

   static void declareFields()
   {
      // Calls SimObject's version and skips the direct parent. Parent::declareFields() would
      // register "first" and "second" here in the base's wording, ahead of the declarations below.
      SimObject::declareFields();
      registerField("first", TypeS32, fieldOffset(&FieldShareBase::first), "The first, reworded.");
      // Declared exactly as in the base, but after a field that differs, so the sharing test
      // expects a separate record for it all the same.
      registerField("second", TypeS32, fieldOffset(&FieldShareBase::second), "The second.");
      registerField("third", TypeS32, fieldOffset(&FieldShareReworded::third), "The third.");
   }
};
DEFINE_SCRIPT_CLASS(FieldShareReworded);

class RegistryDatablockProbe : public SimObject
{
   DECLARE_SCRIPT_CLASS(RegistryDatablockProbe, SimObject);
};
// The mask 1 has only bit 0 set, so the class gets an id in group 0, the group the tests ask for.
DEFINE_SCRIPT_CLASS_IN_GROUPS(RegistryDatablockProbe, 1, AbstractClassRep::DataBlockClass);

// A record outside the program's class list, for numbering tests.
class LocalRecord : public AbstractClassRep
{
public:
   LocalRecord(const char* name, U32 groupMask, S32 classType) : AbstractClassRep(name, groupMask, classType, 0, nullptr)
   {
   }
   // Makes no object: the numbering tests need only the name, the group mask and the type of a
   // record.
   ConsoleObject* newObject() override { return nullptr; }
   void setupClass() override {}
};

// Records named "C00", "C01" ... in the order given, numbered together.
class LocalClasses
{
public:
   LocalClasses(const std::vector<std::string>& names, U32 groupMask, S32 classType) : mNames(names)
   {
      // Goes over the member copy, not the parameter, which may be a temporary. The pointers given
      // to the records stay valid as long as mNames is unchanged, and mNames is destroyed after
      // mRecords.
      for (const std::string& name : mNames)
         mRecords.push_back(std::make_unique<LocalRecord>(name.c_str(), groupMask, classType));
   }
   void number()
   {
      // build() gets a separate array of plain pointers while mRecords keeps the ownership. Even
      // if that array were reordered, mRecords would still match mNames index by index, as idOf()
      // requires.
      std::vector<AbstractClassRep*> records;
      for (auto& record : mRecords)
         records.push_back(record.get());
      tables.build(records.data(), U32(records.size()));
   }
   // Returns -2 for a name that isn't in the list, to keep a mistyped name in a test apart from
   // -1, the answer for a class without an id in the group.
   S32 idOf(const std::string& name, U32 group) const
   {
      for (size_t i = 0; i < mNames.size(); ++i)
         if (mNames[i] == name)
            return mRecords[i]->classId(group);
      return -2;
   }
   ClassIdTables tables;

private:
   std::vector<std::string> mNames;
   std::vector<std::unique_ptr<LocalRecord>> mRecords;
};

std::vector<std::string> numberedNames(U32 count)
{
   std::vector<std::string> names;
   // The padding to two digits makes the alphabetical order equal the numerical one up to C99;
   // without it "C10" would sort before "C2".
   for (U32 i = 0; i < count; ++i)
      names.push_back((i < 10 ? "C0" : "C") + std::to_string(i));
   return names;
}

std::vector<std::string> splitTabs(const std::string& text)
{
   std::vector<std::string> parts;
   std::stringstream stream(text);
   std::string part;
   // An empty text gives no parts at all, not one empty part, so an empty class listing becomes an
   // empty vector.
   while (std::getline(stream, part, '\t'))
      parts.push_back(part);
   return parts;
}

// Copies the names in list order, so comparing two results compares the order of the fields as
// well.
std::vector<std::string> fieldNames(const AbstractClassRep* record)
{
   std::vector<std::string> names;
   for (const AbstractClassRep::FieldRecord& field : record->fields())
      names.push_back(field.name);
   return names;
}
} // namespace

TEST(ClassRegistry, ClassIdsFollowNamesWhateverTheLinkOrder)
{
   // Both sets hold the same three names in different orders, and the ids must come out as A 0, B
   // 1 and Z 2 in either case. Ids that depended on link order could differ between two builds
   // that talk to each other.
   LocalClasses forward({"B", "A", "Z"}, 1, AbstractClassRep::DataBlockClass);
   LocalClasses backward({"Z", "A", "B"}, 1, AbstractClassRep::DataBlockClass);
   forward.number();
   backward.number();
   for (const char* name : {"A", "B", "Z"})
      EXPECT_EQ(forward.idOf(name, 0), backward.idOf(name, 0)) << name;
   EXPECT_EQ(0, forward.idOf("A", 0));
   EXPECT_EQ(1, forward.idOf("B", 0));
   EXPECT_EQ(2, forward.idOf("Z", 0));
   // Group 1 was not in the mask.
   EXPECT_EQ(-1, forward.idOf("A", 1));
   // A group outside the mask and a type without classes both count 0.
   EXPECT_EQ(0U, forward.tables.count(1, AbstractClassRep::DataBlockClass));
   EXPECT_EQ(3U, forward.tables.count(0, AbstractClassRep::DataBlockClass));
   EXPECT_EQ(0U, forward.tables.count(0, AbstractClassRep::NetEventClass));
}

TEST(ClassRegistry, IdBitSizesGrowPastFifteenClasses)
{
   const struct
   {
      U32 classes;
      U32 bits;
   } cases[] = {{1, 1}, {13, 4}, {15, 4}, {16, 5}};
   // In each row the width is that of the class count itself, not of the highest id. 15 is 1111 in
   // binary and takes 4 bits; 16 is 10000 and takes 5, though the ids 0 to 15 would fit in 4.
   for (const auto& testCase : cases)
   {
      LocalClasses classes(numberedNames(testCase.classes), 1, AbstractClassRep::DataBlockClass);
      classes.number();
      EXPECT_EQ(testCase.bits, classes.tables.bitSize(0, AbstractClassRep::DataBlockClass)) << testCase.classes;
   }
}

TEST(ClassRegistry, ClassesOfSeveralGroupsAreNumberedInEach)
{
   // 0x5 is 101 in binary, which selects groups 0 and 2 and leaves out group 1. The ids start from
   // 0 in each selected group.
   LocalClasses classes({"Net", "Other"}, 0x5, AbstractClassRep::NetObjectClass);
   classes.number();
   EXPECT_EQ(0, classes.idOf("Net", 0));
   EXPECT_EQ(1, classes.idOf("Other", 2));
   EXPECT_EQ(-1, classes.idOf("Net", 1));
   // With two classes the valid ids are 0 and 1, so 2 is the first one past the end and must give
   // null.
   EXPECT_EQ(nullptr, classes.tables.record(0, AbstractClassRep::NetObjectClass, 2));
}

TEST(ClassRegistry, CreatesByExactClassNameAndById)
{
   // Class names are matched with their case, unlike the field names in assignFieldByName().
   EXPECT_EQ(nullptr, ConsoleObject::createByClassName("simobject"));
   EXPECT_EQ(nullptr, ConsoleObject::createByClassName("NoSuchClass"));
   // The caller owns what the create functions return, so the result goes straight into a
   // unique_ptr.
   std::unique_ptr<ConsoleObject> plain(ConsoleObject::createByClassName("SimObject"));
   ASSERT_NE(nullptr, plain);
   EXPECT_STREQ("SimObject", plain->classRecord()->className());

   const S32 id = RegistryDatablockProbe::ownClassRep()->classId(0);
   // Must hold before the cast below, since a missing id of -1 would turn into a huge unsigned
   // number.
   ASSERT_GE(id, 0);
   std::unique_ptr<ConsoleObject> byId(ConsoleObject::createByClassId(0, AbstractClassRep::DataBlockClass, U32(id)));
   ASSERT_NE(nullptr, byId);
   EXPECT_EQ(RegistryDatablockProbe::ownClassRep(), byId->classRecord());
   const U32 count = AbstractClassRep::classCount(0, AbstractClassRep::DataBlockClass);
   // Ids run from 0 to count - 1, so the count itself is the smallest id without a class.
   EXPECT_EQ(nullptr, ConsoleObject::createByClassId(0, AbstractClassRep::DataBlockClass, count));
   // Classes that never travel over the network have no id.
   EXPECT_EQ(-1, RegistryProbe::ownClassRep()->classId(0));
}

TEST(ClassRegistry, RepeatedLookupsAnswerEachNameExactly)
{
   // The record found last answers a repeated name first: it must never
   // answer another spelling, a longer or shorter name, or a miss.
   const struct
   {
      const char* name;
      const char* found;
   } lookups[] = {
      {"SimObject", "SimObject"}, {"SimObject", "SimObject"}, {"simobject", nullptr},  {"SimObject", "SimObject"},
      {"SimObjectX", nullptr},    {"SimObj", nullptr},        {"SimSet", "SimSet"},    {"SimSet", "SimSet"},
      {"", nullptr},              {"SimSet", "SimSet"},       {"SimObject", "SimObject"},
   };
   // The order of the rows matters: each wrong spelling comes straight after a hit it resembles,
   // such as "SimObjectX" and "SimObj" after "SimObject". Sorting or merging rows would lose the
   // cases where a remembered record could answer wrongly.
   for (const auto& lookup : lookups)
   {
      const AbstractClassRep* record = AbstractClassRep::findClassRep(lookup.name);
      if (!lookup.found)
      {
         EXPECT_EQ(nullptr, record) << lookup.name;
         // There is no record to ask for its name after an expected miss.
         continue;
      }
      ASSERT_NE(nullptr, record) << lookup.name;
      EXPECT_STREQ(lookup.found, record->className()) << lookup.name;
   }
}

TEST(ClassRegistry, BitStreamsCarryClassIdsInTheRegistryWidth)
{
   const U32 type = AbstractClassRep::DataBlockClass;
   const S32 id = RegistryDatablockProbe::ownClassRep()->classId(0);
   ASSERT_GE(id, 0);
   const U32 count = AbstractClassRep::classCount(0, type);
   const U32 bits = AbstractClassRep::classIdBitSize(0, type);
   // With a width of 0 the position checks below would hold even if nothing were written.
   ASSERT_GT(bits, 0U);

   U8 buffer[16] = {};
   BitStream writer(buffer, sizeof(buffer));
   writer.writeClassIndex(U32(id), type, 0);
   // The count is one past the last id, yet it still fits the width, so it is written in full and
   // the reader has to reject it.
   writer.writeClassIndex(count, type, 0);
   // Groups and types beyond the registry's tables name no class and take no bits.
   writer.writeClassIndex(1, type, AbstractClassRep::ClassGroupCount);
   writer.writeClassIndex(1, AbstractClassRep::ClassTypeCount, 0);
   // Only the first two calls may move the position. Writer and reader must agree on this, or
   // whatever follows in the stream would be read from the wrong bit.
   EXPECT_EQ(2 * bits, writer.getBitPosition());

   BitStream reader(buffer, sizeof(buffer));
   EXPECT_EQ(id, reader.readClassIndex(type, 0));
   // The id without a class gives -1 but its bits are still consumed, as the final position shows.
   EXPECT_EQ(-1, reader.readClassIndex(type, 0));
   EXPECT_EQ(-1, reader.readClassIndex(type, AbstractClassRep::ClassGroupCount));
   EXPECT_EQ(-1, reader.readClassIndex(AbstractClassRep::ClassTypeCount, 0));
   EXPECT_EQ(2 * bits, reader.getBitPosition());
   // An id that names no class is reported through the return value alone and doesn't put the
   // stream into its error state.
   EXPECT_FALSE(reader.hasError());
}

TEST(ClassRegistry, FieldListsStartWithTheInheritedFields)
{
   const std::vector<std::string> own = fieldNames(RegistryProbe::ownClassRep());
   const std::vector<std::string> base = fieldNames(SimObject::ownClassRep());
   // Two more than the base, since the array "values" counts as one field. The size has to be
   // asserted first, because std::equal below reads as many elements from own as base has.
   ASSERT_EQ(base.size() + 2, own.size());
   EXPECT_TRUE(std::equal(base.begin(), base.end(), own.begin()));
   EXPECT_EQ("values", own[base.size()]);
   EXPECT_EQ(fieldNames(RegistryProbe::ownClassRep()), fieldNames(RegistryProbeChild::ownClassRep()));

   const AbstractClassRep::FieldRecord* values =
      RegistryProbe::ownClassRep()->findFieldEntry(StringTable::intern("values", false));
   ASSERT_NE(nullptr, values);
   EXPECT_EQ(4, values->elementCount);
   EXPECT_EQ(TypeS32, values->type);
   // The class namespace hangs below its parent's.
   EXPECT_EQ(RegistryProbe::ownClassRep()->classNamespace(),
             RegistryProbeChild::ownClassRep()->classNamespace()->parent());
}

// A class set up after its parent holds the parent's own records for the
// leading fields it declares alike, and copies of its own from the first
// field it declares otherwise; one set up before its parent holds copies
// alike in every part.
TEST(ClassRegistry, FieldListsShareTheParentsRecordsUpToTheFirstDifference)
{
   const AbstractClassRep::FieldList& base = FieldShareBase::ownClassRep()->fields();
   const U32 simObjectCount = SimObject::ownClassRep()->fields().count();
   // The base's own two fields therefore sit at simObjectCount and simObjectCount + 1, positions
   // that the checks further down use.
   ASSERT_EQ(simObjectCount + 2, base.count());

   const AbstractClassRep::FieldList& heir = FieldShareBaseHeir::ownClassRep()->fields();
   const AbstractClassRep::FieldList& ahead = FieldShareAheadHeir::ownClassRep()->fields();
   // The loop indexes all three lists with the base's count, so unequal sizes have to stop the
   // test here.
   ASSERT_EQ(base.count(), heir.count());
   ASSERT_EQ(base.count(), ahead.count());
   for (U32 i = 0; i < base.count(); ++i)
   {
      // Compares addresses: the heir must hold the very same record, not an equal one.
      EXPECT_EQ(&base[i], &heir[i]) << base[i].name;
      // For the class set up before its parent only the contents are compared. Name and
      // documentation are C strings, so EXPECT_EQ compares pointers here and demands the same
      // string, not just the same letters.
      EXPECT_EQ(base[i].name, ahead[i].name);
      EXPECT_EQ(base[i].documentation, ahead[i].documentation);
      EXPECT_EQ(base[i].type, ahead[i].type);
      EXPECT_EQ(base[i].offset, ahead[i].offset);
   }

   const AbstractClassRep::FieldList& reworded = FieldShareReworded::ownClassRep()->fields();
   ASSERT_EQ(simObjectCount + 3, reworded.count());
   // The fields from SimObject come before the first difference, so even the reworded class shares
   // those records.
   for (U32 i = 0; i < simObjectCount; ++i)
      EXPECT_EQ(&base[i], &reworded[i]) << base[i].name;
   const struct
   {
      const char* name;
      const char* documentation;
   } own[] = {{"first", "The first, reworded."}, {"second", "The second."}, {"third", "The third."}};
   for (U32 i = 0; i < 3; ++i)
   {
      const AbstractClassRep::FieldRecord& record = reworded[simObjectCount + i];
      EXPECT_STREQ(own[i].name, record.name);
      EXPECT_STREQ(own[i].documentation, record.documentation);
      EXPECT_EQ(TypeS32, record.type);
      // Only "first" and "second" have a counterpart in the base. For "third" the index would lie
      // past the end of the base's list.
      if (i < 2)
      {
         EXPECT_NE(&base[simObjectCount + i], &record) << record.name;
      }
   }
   // The new wording must not have leaked into the parent's record, which the other heirs share.
   EXPECT_STREQ("The first.", base[simObjectCount].documentation);
   // A search by name has to find each class's own record for "first", not the one of the other
   // class.
   EXPECT_EQ(&reworded[simObjectCount],
             FieldShareReworded::ownClassRep()->findFieldEntry(StringTable::intern("first", false)));
   EXPECT_EQ(&base[simObjectCount], FieldShareBase::ownClassRep()->findFieldEntry(StringTable::intern("first", false)));
}

// Field searches alternating between classes and names, found and not found,
// each answer belonging to the class asked.
TEST(ClassRegistry, FieldSearchesAnswerForTheClassAsked)
{
   // Field names are searched as interned entries, which lets the check below compare the found
   // name by pointer.
   const StringEntry values = StringTable::intern("values", false);
   const StringEntry unknown = StringTable::intern("noSuchField", false);
   const AbstractClassRep* probe = RegistryProbe::ownClassRep();
   const AbstractClassRep* base = SimObject::ownClassRep();
   // The rows switch class while keeping the name, and switch name while keeping the class.
   // "values" asked of SimObject right after a hit in RegistryProbe must miss, so an answer
   // remembered by name alone would fail.
   const struct
   {
      const AbstractClassRep* record;
      StringEntry name;
      bool found;
   } searches[] = {
      {probe, values, true},  {base, values, false},   {probe, values, true}, {probe, unknown, false},
      {probe, values, true},  {base, unknown, false},  {base, values, false},
   };
   for (const auto& search : searches)
   {
      const AbstractClassRep::FieldRecord* field = search.record->findFieldEntry(search.name);
      EXPECT_EQ(search.found, field != nullptr) << search.record->className() << " " << search.name;
      if (field)
      {
         EXPECT_EQ(search.name, field->name);
      }
   }
}

TEST(ClassRegistry, FieldOffsetIsTheMemberPosition)
{
   RegistryProbe probe;
   // Measures the distance by hand from the start of the object, as a check on fieldOffset() that
   // doesn't use it.
   const U8* base = reinterpret_cast<const U8*>(&probe);
   EXPECT_EQ(U32(reinterpret_cast<const U8*>(&probe.guarded) - base), fieldOffset(&RegistryProbe::guarded));
   EXPECT_EQ(U32(reinterpret_cast<const U8*>(&probe.values[0]) - base), fieldOffset(&RegistryProbe::values));
}

TEST(ClassRegistry, AssignFieldByNameSetsElementZeroWithoutTheSetter)
{
   RegistryProbe probe;
   // The counter is static and shared by all probes, so it is reset before the assignments that
   // are measured.
   RegistryProbe::setterCalls = 0;
   // Field names match in any case here. A name without an index writes element 0 and leaves the
   // others, so values[1] stays 0.
   EXPECT_TRUE(probe.assignFieldByName("VALUES", "7"));
   EXPECT_TRUE(probe.assignFieldByName("guarded", "5"));
   EXPECT_EQ(7, probe.values[0]);
   EXPECT_EQ(0, probe.values[1]);
   EXPECT_EQ(5, probe.guarded);
   // "guarded" has been set to 5 although its setter never ran: assignment by name writes the
   // member directly.
   EXPECT_EQ(0, RegistryProbe::setterCalls);

   EXPECT_FALSE(probe.assignFieldByName("noSuchField", "1"));
   // An empty name, a null name and a null value are refused by returning false.
   EXPECT_FALSE(probe.assignFieldByName("", "1"));
   EXPECT_FALSE(probe.assignFieldByName(nullptr, "1"));
   EXPECT_FALSE(probe.assignFieldByName("guarded", nullptr));
   EXPECT_FALSE(probe.assignFieldByName("SimBase_begingroup", "1"));
   // The refused calls, among them the null value for "guarded", must leave the earlier 5 in
   // place.
   EXPECT_EQ(5, probe.guarded);
}

TEST(ClassRegistry, ListsClassesByTypeThenName)
{
   // The listing includes the base class itself, ahead of its child, with tabs between the names.
   EXPECT_EQ("RegistryProbe\tRegistryProbeChild", std::string(AbstractClassRep::listClassNames("RegistryProbe")));
   // Sets, groups and whatever derives from them (chunks, test classes).
   const std::vector<std::string> sets = splitTabs(AbstractClassRep::listClassNames("SimSet"));
   EXPECT_NE(sets.end(), std::find(sets.begin(), sets.end(), "SimGroup"));
   // SimSet is in its own listing, so isDerivedFrom() has to hold for a class asked about itself
   // too.
   for (const std::string& name : sets)
      EXPECT_TRUE(AbstractClassRep::findClassRep(name.c_str())->isDerivedFrom(AbstractClassRep::findClassRep("SimSet")))
         << name;
   // An unknown base gives an empty listing, while null, used below, means no restriction and
   // lists all classes.
   EXPECT_EQ("", std::string(AbstractClassRep::listClassNames("NoSuchClass")));

   const std::vector<std::string> all = splitTabs(AbstractClassRep::listClassNames(nullptr));
   U32 records = 0;
   // Counts the records by walking the linked class list, independently of the listing, so a class
   // left out or listed twice shows up as a different size.
   for (AbstractClassRep* walk = AbstractClassRep::firstClass(); walk; walk = walk->nextClass())
      ++records;
   ASSERT_EQ(records, all.size());
   // Checking neighbours is enough to prove the whole order. The names are compared with a strict
   // less-than, so a repeated name within a type fails too.
   for (size_t i = 1; i < all.size(); ++i)
   {
      const AbstractClassRep* previous = AbstractClassRep::findClassRep(all[i - 1].c_str());
      const AbstractClassRep* next = AbstractClassRep::findClassRep(all[i].c_str());
      ASSERT_TRUE(previous && next);
      EXPECT_TRUE(previous->classType() < next->classType() ||
                  (previous->classType() == next->classType() && all[i - 1] < all[i]))
         << all[i - 1] << " before " << all[i];
   }
   // The datablock class (type 1) follows the classes without a network type,
   // though its name sorts before theirs.
   const auto at = [&all](const char* name) { return std::find(all.begin(), all.end(), name) - all.begin(); };
   EXPECT_GT(at("RegistryDatablockProbe"), at("SimSet"));

   // The first argument is the function's own name, as in a C argv, so the base class is argument
   // 1 and the count passed is 2.
   const char* argv[] = {"enumerateConsoleClasses", "NoSuchClass"};
   NamespaceEntry* entry = Namespace::globalScope()->findEntry(StringTable::intern("enumerateConsoleClasses", false));
   ASSERT_NE(nullptr, entry);
   // An unknown base must give the script an empty string, like the direct call above.
   EXPECT_STREQ("", entry->execute(2, argv, &gEvalState));
   // Without a base class the script function lists every class.
   const char* noBase[] = {"enumerateConsoleClasses"};
   EXPECT_EQ(all, splitTabs(entry->execute(1, noBase, &gEvalState)));
}
