// Field access by name: static fields with their element indexes, dynamic
// fields with indexed keys, copying fields, and a dynamic-field order that
// does not change between runs.
#include "simTestSupport.h"

#include "console/consoleTypes.h"
#include "console/objects/simFieldDictionary.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
class FieldProbe : public SimObject
{
   DECLARE_SCRIPT_CLASS(FieldProbe, SimObject);

public:
   S32 one = 5;
   S32 many[3] = {1, 2, 3};
   S32 modifiedCount = 0;

   static void declareFields()
   {
      Parent::declareFields();
      registerField("one", TypeS32, fieldOffset(&FieldProbe::one));
      registerFieldArray("many", TypeS32, fieldOffset(&FieldProbe::many), 3);
   }
   void onFieldModified(StringEntry, const char*) override { ++modifiedCount; }
};
DEFINE_SCRIPT_CLASS(FieldProbe);

StringEntry name(const char* text)
{
   return StringTable::intern(text, false);
}

// Lower case: names keep the spelling interned first, which differs between runs.
std::string lowerCase(const char* text)
{
   std::string lower;
   for (; *text; ++text)
      lower += toLowerAscii(*text);
   return lower;
}

std::string dynamicFieldOrder(SimObject* object)
{
   std::string order;
   for (DynamicFieldTable::Iterator walk(*object->dynamicFields()); walk.entry(); walk.advance())
      order += lowerCase(walk.entry()->name) + " ";
   return order;
}

// Field names whose order a table hashing interned addresses would change
// from one run to the next.
const char* const gOrderedFields[] = {"alpha", "Bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                                      "hotel", "india", "juliet", "kilo",  "lima",  "mike", "november",
                                      "oscar", "papa",  "quebec", "romeo", "sierra", "tango", "uniform"};

std::string fieldOrderOfANewObject()
{
   FieldProbe probe;
   for (const char* field : gOrderedFields)
      probe.assignFieldValue(name(field), nullptr, "1");
   return dynamicFieldOrder(&probe);
}

class SimFields : public SimTest
{
};
} // namespace

TEST_F(SimFields, ReadsStaticFieldsByIndex)
{
   FieldProbe probe;
   const struct
   {
      const char* field;
      const char* index;
      const char* expected;
   } reads[] = {
      {"one", nullptr, "5"}, {"one", "-1", "5"},   {"one", "0", "5"},    {"one", "1", ""},
      {"many", nullptr, ""}, {"many", "-1", ""},   {"many", "0", "1"},   {"many", "2", "3"},
      {"many", "3", ""},     {"many", "-2", ""},   {"ONE", nullptr, "5"}, {"missing", nullptr, ""},
      {"canSaveDynamicFields", nullptr, "1"},      {"SimBase_begingroup", nullptr, ""},
   };
   for (const auto& read : reads)
      EXPECT_STREQ(read.expected, probe.lookupFieldValue(name(read.field), read.index))
         << read.field << "[" << (read.index ? read.index : "none") << "]";
}

TEST_F(SimFields, WritesStaticFieldsByIndexAndReportsEveryWrite)
{
   const struct
   {
      const char* index;
      const char* value;
      S32 expected[3];
   } writes[] = {
      {"1", "20", {1, 20, 3}},
      {nullptr, "10", {10, 2, 3}},
      {"7", "99", {1, 2, 3}},
      {"-1", "99", {1, 2, 3}},
   };
   for (const auto& write : writes)
   {
      FieldProbe probe;
      probe.assignFieldValue(name("many"), write.index, write.value);
      for (int i = 0; i < 3; ++i)
         EXPECT_EQ(write.expected[i], probe.many[i]) << (write.index ? write.index : "none") << " element " << i;
      // A bad index stores nothing but is still reported.
      EXPECT_EQ(1, probe.modifiedCount);
      EXPECT_EQ(nullptr, probe.dynamicFields());
   }
}

TEST_F(SimFields, DynamicFieldsTakeIndexedKeysAndEmptyRemoves)
{
   FieldProbe probe;
   probe.assignFieldValue(name("foo"), "2", "two");
   probe.assignFieldValue(name("bar"), nullptr, "b");
   ASSERT_NE(nullptr, probe.dynamicFields());
   EXPECT_EQ(2U, probe.dynamicFields()->count());
   EXPECT_STREQ("two", probe.lookupFieldValue(name("foo"), "2"));
   EXPECT_STREQ("two", probe.lookupFieldValue(name("FOO2"), nullptr));
   EXPECT_STREQ("", probe.lookupFieldValue(name("foo"), nullptr));
   EXPECT_STREQ("", probe.lookupFieldValue(name("foo"), "never-written-index"));

   const U32 changes = probe.dynamicFields()->changeCount();
   probe.assignFieldValue(name("bar"), nullptr, "replaced");
   EXPECT_EQ(changes, probe.dynamicFields()->changeCount());
   probe.assignFieldValue(name("bar"), nullptr, "");
   EXPECT_EQ(changes + 1, probe.dynamicFields()->changeCount());
   EXPECT_EQ(1U, probe.dynamicFields()->count());
   EXPECT_STREQ("", probe.lookupFieldValue(name("bar"), nullptr));
   probe.assignFieldValue(name("absent"), nullptr, "");
   EXPECT_EQ(1U, probe.dynamicFields()->count());
   EXPECT_EQ(0, probe.modifiedCount);
}

// Reads and writes of one name repeated across objects of two classes (a
// static field on one, a dynamic field on the other), with the field removed,
// added back and a neighbour in its chain touched between them: each access
// sees the state as it stands, never an answer remembered from before.
TEST_F(SimFields, RepeatedAccessFollowsClassesRemovalsAndNeighbours)
{
   FieldProbe probe;
   SimObject plain;
   const StringEntry one = name("one");
   const struct
   {
      SimObject* object;
      const char* assigned; // null: read only
      const char* read;
   } steps[] = {
      {&probe, "7", "7"},   {&plain, "dyn", "dyn"}, {&probe, nullptr, "7"},  {&plain, nullptr, "dyn"},
      {&plain, "", ""},     {&probe, nullptr, "7"}, {&plain, nullptr, ""},   {&plain, "back", "back"},
      {&probe, "8", "8"},   {&plain, nullptr, "back"},
   };
   for (const auto& step : steps)
   {
      if (step.assigned)
         step.object->assignFieldValue(one, nullptr, step.assigned);
      EXPECT_STREQ(step.read, step.object->lookupFieldValue(one, nullptr)) << step.assigned;
   }
   EXPECT_EQ(8, probe.one);
   EXPECT_EQ(nullptr, probe.dynamicFields());

   // Two names sharing a bucket: removing the one used last leaves the other
   // reachable, and the removed one stays gone.
   StringEntry first = nullptr, second = nullptr;
   for (size_t i = 0; i < std::size(gOrderedFields) && !second; ++i)
   {
      for (size_t j = 0; j < i && !second; ++j)
      {
         if (DynamicFieldTable::bucketOf(name(gOrderedFields[i])) ==
             DynamicFieldTable::bucketOf(name(gOrderedFields[j])))
         {
            first = name(gOrderedFields[j]);
            second = name(gOrderedFields[i]);
         }
      }
   }
   ASSERT_NE(nullptr, second);
   DynamicFieldTable table;
   table.assignValue(first, "1");
   table.assignValue(second, "2");
   EXPECT_STREQ("1", table.findValue(first));
   table.assignValue(first, "");
   EXPECT_EQ(nullptr, table.findValue(first));
   EXPECT_STREQ("2", table.findValue(second));
   table.assignValue(second, "a text longer than the buffer the field had before");
   table.assignValue(first, "3");
   EXPECT_STREQ("a text longer than the buffer the field had before", table.findValue(second));
   EXPECT_STREQ("3", table.findValue(first));
   TextNumbers numbers;
   table.assignValue(first, "4.5", TextNumbers::parsed(4, 4.5));
   table.assignValue(first, "6");
   EXPECT_STREQ("6", table.findValue(first, &numbers));
   EXPECT_EQ(6, numbers.intValue());
   EXPECT_EQ(2U, table.count());
}

// A whole number stored into an entry waits as a number; whichever way the
// text is read first (the entry, a look-up, iteration, a copy) gets its
// digits, and a text stored after it replaces it whole.
TEST_F(SimFields, WholeNumbersWaitForTheirDigitsUntilReadAsText)
{
   const StringEntry key = name("counter");
   struct Case
   {
      S32 value;
      const char* digits;
   };
   const Case cases[] = {{0, "0"}, {7, "7"}, {-45, "-45"}, {999999, "999999"}, {-2147483647 - 1, "-2147483648"}};
   for (const Case& c : cases)
   {
      DynamicFieldTable table;
      table.assignValue(key, "a long text the digits are written over");
      DynamicFieldTable::Entry* entry = table.find(key);
      table.replaceWithInt(entry, c.value);
      EXPECT_TRUE(entry->holdsPendingInt());
      EXPECT_EQ(c.value, DynamicFieldTable::numbersOf(entry).intValue());
      EXPECT_TRUE(entry->holdsPendingInt());

      DynamicFieldTable copy;
      copy.copyFrom(table);
      EXPECT_STREQ(c.digits, copy.findValue(key));
      EXPECT_FALSE(entry->holdsPendingInt());
      EXPECT_STREQ(c.digits, table.entryAt(0)->text());

      table.replaceWithInt(entry, c.value);
      EXPECT_STREQ(c.digits, table.findValue(key));
      table.replaceWithInt(entry, c.value);
      table.replaceValue(entry, "x", 1, TextNumbers::unknown());
      EXPECT_FALSE(entry->holdsPendingInt());
      EXPECT_STREQ("x", entry->text());
      EXPECT_EQ(0, DynamicFieldTable::numbersOf(entry).intValue());
   }
}

// An entry found in a table may be used again only while the table shows the
// stamp it had: every add and remove changes it, a replaced text does not, and
// a table made where a freed one lay never shows an old stamp.
TEST_F(SimFields, TableStampsTellAddsRemovalsAndNewTablesApart)
{
   const StringEntry key = name("stamped");
   std::vector<U64> seen;
   auto* table = new DynamicFieldTable;
   seen.push_back(table->stamp());
   table->assignValue(key, "1");
   EXPECT_NE(seen.back(), table->stamp());
   seen.push_back(table->stamp());
   DynamicFieldTable::Entry* entry = table->find(key);
   ASSERT_NE(nullptr, entry);
   table->assignValue(key, "a longer text that needs a new buffer");
   EXPECT_EQ(seen.back(), table->stamp());
   EXPECT_EQ(entry, table->find(key));
   table->replaceValue(entry, "22x", 2, TextNumbers::ofInt(22));
   EXPECT_STREQ("22", table->findValue(key));
   EXPECT_EQ(22, DynamicFieldTable::numbersOf(entry).intValue());
   table->assignValue(key, "");
   EXPECT_EQ(nullptr, table->find(key));
   seen.push_back(table->stamp());
   delete table;
   for (int i = 0; i < 3; ++i)
   {
      DynamicFieldTable again;
      for (U64 old : seen)
         EXPECT_NE(old, again.stamp());
      seen.push_back(again.stamp());
   }
}

// The dynamic field a plain access reaches: never one shadowed by a static
// field of that name, never one the access flags close.
TEST_F(SimFields, PlainDynamicFieldFollowsStaticFieldsAndFlags)
{
   FieldProbe probe;
   probe.assignFieldValue(name("other"), nullptr, "x");
   ASSERT_NE(nullptr, probe.plainDynamicField(name("other")));
   EXPECT_STREQ("x", probe.plainDynamicField(name("other"))->text());
   EXPECT_EQ(nullptr, probe.plainDynamicField(name("absent")));
   EXPECT_EQ(nullptr, probe.plainDynamicField(name("one")));
   probe.clearFlags(SimObject::StaticFieldAccess);
   probe.assignFieldValue(name("one"), nullptr, "dynamic");
   ASSERT_NE(nullptr, probe.plainDynamicField(name("one")));
   EXPECT_STREQ("dynamic", probe.plainDynamicField(name("one"))->text());
   probe.setFlags(SimObject::StaticFieldAccess);
   EXPECT_EQ(nullptr, probe.plainDynamicField(name("one")));
   probe.clearFlags(SimObject::DynamicFieldAccess);
   EXPECT_EQ(nullptr, probe.plainDynamicField(name("other")));
}

TEST_F(SimFields, FieldAccessFlagsGateEachKind)
{
   FieldProbe probe;
   probe.clearFlags(SimObject::StaticFieldAccess);
   probe.assignFieldValue(name("one"), nullptr, "8");
   EXPECT_EQ(5, probe.one);
   EXPECT_STREQ("8", probe.lookupFieldValue(name("one"), nullptr));
   probe.setFlags(SimObject::StaticFieldAccess);
   probe.clearFlags(SimObject::DynamicFieldAccess);
   probe.assignFieldValue(name("other"), nullptr, "x");
   EXPECT_STREQ("", probe.lookupFieldValue(name("other"), nullptr));
   EXPECT_STREQ("5", probe.lookupFieldValue(name("one"), nullptr));
}

TEST_F(SimFields, CopyFieldsFromTakesStaticAndDynamicFieldsSilently)
{
   FieldProbe source;
   source.one = 42;
   source.many[2] = 30;
   source.setInternalName("inner");
   source.setClassField("CopiedClass");
   source.assignFieldValue(name("extra"), nullptr, "yes");

   FieldProbe copy;
   copy.copyFieldsFrom(&source);
   EXPECT_EQ(42, copy.one);
   EXPECT_EQ(30, copy.many[2]);
   EXPECT_STREQ("inner", copy.getInternalName());
   EXPECT_STREQ("CopiedClass", copy.getClassField());
   EXPECT_STREQ("yes", copy.lookupFieldValue(name("extra"), nullptr));
   EXPECT_EQ(0, copy.modifiedCount);

   // Another class: only the dynamic fields travel.
   SimObject other;
   other.copyFieldsFrom(&source);
   EXPECT_EQ(nullptr, other.getInternalName());
   EXPECT_STREQ("yes", other.lookupFieldValue(name("extra"), nullptr));

   SimObject target;
   source.copyStateTo(&target);
   EXPECT_STREQ("CopiedClass", target.getClassField());
}

TEST_F(SimFields, LockedAndHiddenFlagsAreDynamicFields)
{
   SimObject object;
   EXPECT_FALSE(object.readLockedFlag());
   EXPECT_FALSE(object.readHiddenFlag());
   object.writeLockedFlag(true);
   EXPECT_TRUE(object.readLockedFlag());
   EXPECT_STREQ("true", object.lookupFieldValue(name("locked"), nullptr));
   object.writeLockedFlag(false);
   EXPECT_FALSE(object.readLockedFlag());
   object.assignFieldValue(name("hidden"), nullptr, "1");
   EXPECT_TRUE(object.readHiddenFlag());
}

TEST_F(SimFields, DynamicFieldOrderIsTheSameInAnotherProcess)
{
   const std::string here = fieldOrderOfANewObject();
   // The child run of this same test only reports its order.
   if (std::getenv("KORVAL_PRINT_FIELD_ORDER"))
   {
      std::printf("ORDER: %s\n", here.c_str());
      return;
   }
   // The order is the table's, not the order of assignment.
   std::string assigned;
   for (const char* field : gOrderedFields)
      assigned += lowerCase(field) + " ";
   EXPECT_NE(assigned, here);

   char self[4096];
   const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
   ASSERT_GT(length, 0);
   self[length] = 0;
   const std::string command = std::string("KORVAL_PRINT_FIELD_ORDER=1 '") + self +
                               "' --gtest_filter=SimFields.DynamicFieldOrderIsTheSameInAnotherProcess 2>&1";
   FILE* child = popen(command.c_str(), "r");
   ASSERT_NE(nullptr, child);
   std::string output;
   char buffer[512];
   while (std::fgets(buffer, sizeof(buffer), child))
      output += buffer;
   EXPECT_EQ(0, pclose(child));
   EXPECT_NE(std::string::npos, output.find("ORDER: " + here + "\n")) << output;
}
