// The sixteen basic console types through Con::setTypedValue and
// Con::getTypedValue: texts, messages, refused argument counts and the
// object references.
#include "simTestSupport.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "math/color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The names behind TypeEnum in these tests: the value 0 formats as OFF and 1 as RIGID. The count
// in gModes has to match the rows here.
const EnumNameTable::Entry gModeEntries[] = {{0, "OFF"}, {1, "RIGID"}};
const EnumNameTable gModes = {2, gModeEntries};
// A mask with one bit, handed to both setting and reading so that TypeFlag looks at the same bit
// each time.
const U32 gFlagMask = 0x4;

// Zeroed storage big enough for any basic type; the list and reference types
// are valid when zeroed and are released at the end.
struct TypedStorage
{
   explicit TypedStorage(S32 type) : type(type) {}
   ~TypedStorage()
   {
      // The bytes are raw storage, so no destructor of the held value runs by itself. The branch
      // has to match the type that was set; a new type that owns memory or a reference needs a
      // branch of its own.
      if (type == TypeS32Vector)
         reinterpret_cast<Vector<S32>*>(bytes)->clear();
      else if (type == TypeF32Vector)
         reinterpret_cast<Vector<F32>*>(bytes)->clear();
      else if (type == TypeBoolVector)
         reinterpret_cast<Vector<bool>*>(bytes)->clear();
      else if (type == TypeSimObjectPtr || type == TypeSimObjectName)
         reinterpret_cast<SafeObjectPtr*>(bytes)->set(nullptr);
   }

   void set(const std::vector<const char*>& args)
   {
      // Con::setTypedValue gets a plain array and a count, so the list is copied into a vector
      // whose data can be passed on. An empty list arrives as a count of 0.
      std::vector<const char*> copy = args;
      Con::setTypedValue(type, bytes, 0, S32(copy.size()), copy.data(), &gModes, gFlagMask);
   }
   // The result is copied into a string, so a comparison does not depend on what later calls do
   // with the returned text.
   std::string text() const { return Con::getTypedValue(type, bytes, 0, &gModes, gFlagMask); }

   S32 type;
   alignas(16) U8 bytes[64] = {};
};

// One row of the table: an optional first value, then the set under test, then the text read back
// and the line that set printed.
struct TypeCase
{
   S32 type;
   // Set first (none for an empty list).
   std::vector<const char*> before;
   // Empty means a count of 0, which differs from one empty text. For TypeS32Vector, {""} clears
   // the list silently, while {} clears it and prints how a list must be written.
   std::vector<const char*> args;
   // What the value reads back as, not what was passed in. For TypeS8 the text "300" reads back as
   // 44, which is 300 - 256, and "-1" reads back as 255.
   const char* expected;
   // The one line printed by the second set, or null for none.
   const char* message;
};

// Several texts (or none) where one is wanted: the message, and the value set
// before stays.
const TypeCase gCases[] = {
   {TypeString, {}, {"Hello"}, "Hello", nullptr},
   {TypeString, {"keep"}, {"a", "b"}, "keep", "(TypeString) Cannot set multiple args to a single string."},
   {TypeCaseString, {"keep"}, {"a", "b"}, "keep", "(TypeCaseString) Cannot set multiple args to a single string."},
   {TypeFilename, {"keep.cs"}, {"a", "b"}, "keep.cs", "(TypeFilename) Cannot set multiple args to a single filename."},
   {TypeS8, {}, {"-1"}, "255", nullptr},
   {TypeS8, {}, {"300"}, "44", nullptr},
   {TypeS8, {"3"}, {"a", "b"}, "3", "(TypeU8) Cannot set multiple args to a single S32."},
   {TypeS32, {}, {"-7"}, "-7", nullptr},
   {TypeS32, {}, {"12abc"}, "12", nullptr},
   {TypeS32, {"3"}, {"1", "2"}, "3", "(TypeS32) Cannot set multiple args to a single S32."},
   {TypeS32Vector, {}, {"1 2 3"}, "1 2 3", nullptr},
   {TypeS32Vector, {"1 2"}, {""}, "", nullptr},
   {TypeS32Vector, {}, {"1  2"}, "1 2", nullptr},
   {TypeS32Vector, {}, {" 4 5 "}, "4 5", nullptr},
   {TypeS32Vector, {}, {"1 x 3"}, "1", nullptr},
   {TypeS32Vector, {}, {"7", "8x", "-9"}, "7 8 -9", nullptr},
   {TypeS32Vector, {"1 2"}, {}, "", "Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\""},
   {TypeF32, {}, {"1.5"}, "1.5", nullptr},
   {TypeF32, {"2"}, {"1", "2"}, "2", "(TypeF32) Cannot set multiple args to a single F32."},
   {TypeF32Vector, {}, {"0.5 -2 1e3"}, "0.5 -2 1000", nullptr},
   {TypeF32Vector, {}, {"1 nan 3"}, "1", nullptr},
   {TypeF32Vector, {"1"}, {}, "", "Vector<F32> must be set as { a, b, c, ... } or \"a b c ...\""},
   {TypeBool, {}, {"true"}, "1", nullptr},
   {TypeBool, {}, {"0"}, "0", nullptr},
   {TypeBool, {"1"}, {"0", "0"}, "1", "(TypeBool) Cannot set multiple args to a single bool."},
   {TypeBoolVector, {}, {"1 0 5"}, "1 0 1", nullptr},
   {TypeBoolVector, {}, {"true", "false"}, "1 0", nullptr},
   {TypeBoolVector, {"1"}, {}, "", "Vector<bool> must be set as { a, b, c, ... } or \"a b c ...\""},
   {TypeEnum, {}, {"rigid"}, "RIGID", nullptr},
   {TypeEnum, {"RIGID"}, {"bogus"}, "OFF", nullptr},
   {TypeEnum, {"RIGID"}, {"OFF", "OFF"}, "RIGID", nullptr},
   {TypeFlag, {}, {"true"}, "true", nullptr},
   {TypeFlag, {"true"}, {"0"}, "false", nullptr},
   // The one refused count that changes the value: it counts as true.
   {TypeFlag, {"false"}, {"a", "b"}, "true", "flag must be true or false"},
   {TypeColorF, {}, {"0.5"}, "0.5 0 0 1", nullptr},
   {TypeColorF, {}, {"0.1 0.2 0.3 0.4"}, "0.1 0.2 0.3 0.4", nullptr},
   {TypeColorF, {}, {"1", "0", "0"}, "1 0 0 1", nullptr},
   {TypeColorF, {}, {"1", "0", "0", "0.5"}, "1 0 0 0.5", nullptr},
   {TypeColorF, {"1 1 1 1"}, {"1", "0"}, "1 1 1 1", "Color must be set as { r, g, b [,a] }"},
   {TypeColorI, {}, {"255 128 0"}, "255 128 0 255", nullptr},
   {TypeColorI, {}, {"1 2 3 4"}, "1 2 3 4", nullptr},
   {TypeColorI, {}, {"255", "0", "0"}, "255 0 0 255", nullptr},
   {TypeColorI, {}, {"256 -1 0"}, "0 255 0 255", nullptr},
   {TypeColorI, {"9 9 9"}, {"1", "2", "3", "4", "5"}, "9 9 9 255", "Color must be set as { r, g, b [,a] }"},
};

class ConsoleTypes : public SimTest
{
};
} // namespace

TEST_F(ConsoleTypes, ParseAndFormatEachBasicType)
{
   for (const TypeCase& testCase : gCases)
   {
      // A failure names the type and the first text only. The empty case is picked out because
      // args[0] does not exist there.
      const std::string label = std::string(ConsoleBaseType::typeById(testCase.type)->registeredName()) + " <- " +
                                (testCase.args.empty() ? "(none)" : testCase.args[0]);
      // Fresh zeroed storage for each row, so no value carries over from the row before.
      TypedStorage storage(testCase.type);
      // An empty list here means leaving the storage zeroed. Calling set with it would be a set
      // with a count of 0, which the list types answer with a message.
      if (!testCase.before.empty())
         storage.set(testCase.before);
      // Capturing starts after the first value is in place, so the lines counted below come from
      // the second set alone.
      OutputCapture capture;
      storage.set(testCase.args);
      EXPECT_EQ(testCase.expected, storage.text()) << label;
      if (testCase.message)
      {
         // Fatal, because the next line reads lines()[0]. A wrong count therefore ends the test,
         // and the rows after it are not tried.
         ASSERT_EQ(1U, capture.lines().size()) << label;
         EXPECT_EQ(testCase.message, capture.lines()[0].text) << label;
      }
      else
         EXPECT_TRUE(capture.lines().empty()) << label << ": " << capture.lines()[0].text;
   }
}

TEST_F(ConsoleTypes, TypesAreRegisteredUnderTheirIdsAndNames)
{
   // The registered name differs in each row, but the type name does not: both object reference
   // types answer "SimObjectPtr". A type name alone cannot tell those two apart.
   const struct
   {
      S32 id;
      const char* registered;
      const char* typeName;
      // Bytes taken by one element. The three text types hold a StringEntry, so their size is that
      // of a pointer and does not grow with the text.
      U32 size;
   } types[] = {
      {TypeString, "TypeString", "string", sizeof(StringEntry)},
      {TypeCaseString, "TypeCaseString", "caseString", sizeof(StringEntry)},
      {TypeFilename, "TypeFilename", "filename", sizeof(StringEntry)},
      {TypeS8, "TypeS8", "char", 1},
      {TypeS32, "TypeS32", "int", 4},
      {TypeS32Vector, "TypeS32Vector", "intList", sizeof(Vector<S32>)},
      {TypeF32, "TypeF32", "float", 4},
      {TypeF32Vector, "TypeF32Vector", "floatList", sizeof(Vector<F32>)},
      {TypeBool, "TypeBool", "bool", 1},
      {TypeBoolVector, "TypeBoolVector", "boolList", sizeof(Vector<bool>)},
      {TypeEnum, "TypeEnum", "enumval", 4},
      {TypeFlag, "TypeFlag", "flag", 4},
      {TypeColorF, "TypeColorF", "ColorF", 16},
      {TypeColorI, "TypeColorI", "ColorI", 4},
      {TypeSimObjectPtr, "TypeSimObjectPtr", "SimObjectPtr", sizeof(SimObject*)},
      {TypeSimObjectName, "TypeSimObjectName", "SimObjectPtr", sizeof(SimObject*)},
   };
   // The ids of the first and last rows are fixed numbers. From 7 to 22 there are 22 - 7 + 1 = 16
   // ids, one for each row of the table.
   EXPECT_EQ(7, TypeString);
   EXPECT_EQ(22, TypeSimObjectName);
   for (const auto& expected : types)
   {
      ConsoleBaseType* type = ConsoleBaseType::typeById(expected.id);
      // Stops here for an unregistered id, since the checks below go through the pointer.
      ASSERT_NE(nullptr, type) << expected.registered;
      EXPECT_STREQ(expected.registered, type->registeredName());
      EXPECT_STREQ(expected.typeName, type->getTypeName());
      EXPECT_EQ(expected.size, type->elementSize()) << expected.registered;
      EXPECT_FALSE(type->isDatablockType());
   }
}

TEST_F(ConsoleTypes, TextsKeepTheirRuleOfLetterCase)
{
   // The spelling in capitals has to be in the string table before the value is set. TypeString
   // then finds that entry without regard to letter case and reads back the earlier spelling.
   StringTable::intern("TYPETEST_FIRSTSPELLING", false);
   TypedStorage text(TypeString);
   text.set({"typeTest_firstSpelling"});
   EXPECT_EQ("TYPETEST_FIRSTSPELLING", text.text());

   // The same set-up with another word, so the entry above plays no part. The lower-case spelling
   // is already in the table, yet TypeCaseString gives back the text exactly as it was set.
   StringTable::intern("typetest_casekept", false);
   TypedStorage caseText(TypeCaseString);
   caseText.set({"TypeTest_CaseKept"});
   EXPECT_EQ("TypeTest_CaseKept", caseText.text());

   // File names behave like TypeCaseString here: an earlier entry in other letter case does not
   // replace the spelling that was set.
   StringTable::intern("data/typetest/tile.png", false);
   TypedStorage path(TypeFilename);
   path.set({"Data/TypeTest/Tile.PNG"});
   EXPECT_EQ("Data/TypeTest/Tile.PNG", path.text());
}

TEST_F(ConsoleTypes, LongBoolListsSurviveARoundTrip)
{
   std::string values;
   // 7 leaves 1 when divided by 3, so the test is true for i = 0, 3, 6 and so on, giving "1 0 0 1
   // 0 0 ...". With 600 digits and 599 spaces the text is 1199 characters long, and it has no
   // space at either end, just as the list formats itself.
   for (int i = 0; i < 600; ++i)
      values += (i ? " " : "") + std::to_string((i * 7) % 3 == 0 ? 1 : 0);
   TypedStorage list(TypeBoolVector);
   list.set({values.c_str()});
   EXPECT_EQ(600U, reinterpret_cast<Vector<bool>*>(list.bytes)->count());
   EXPECT_EQ(values, list.text());
}

TEST_F(ConsoleTypes, ElementIndexReachesIntoArrays)
{
   S32 values[4] = {};
   const char* nine[] = {"9"};
   // The arguments after the array are the element index and the text count. Index 2 of a 4-byte
   // type lies 8 bytes in; the zeros checked on either side show that the neighbours were not
   // written.
   Con::setTypedValue(TypeS32, values, 2, 1, nine, nullptr, 0);
   EXPECT_EQ(0, values[1]);
   EXPECT_EQ(9, values[2]);
   EXPECT_EQ(0, values[3]);
   EXPECT_STREQ("9", Con::getTypedValue(TypeS32, values, 2, nullptr, 0));

   const char* text[] = {"second"};
   StringEntry names[3] = {};
   // The same check for a type whose element is a pointer. The array starts out null, so names[0]
   // still being null shows that the index was honoured.
   Con::setTypedValue(TypeString, names, 1, 1, text, nullptr, 0);
   EXPECT_EQ(nullptr, names[0]);
   EXPECT_STREQ("second", names[1]);
}

TEST_F(ConsoleTypes, EnumValueWithoutNameFormatsEmpty)
{
   // The value is written into the bytes directly, because setting by text cannot produce it: an
   // unknown name becomes 0, as the "bogus" row in the table shows. gModes names just 0 and 1, so
   // 7 has no text.
   TypedStorage mode(TypeEnum);
   *reinterpret_cast<S32*>(mode.bytes) = 7;
   EXPECT_EQ("", mode.text());
}

TEST_F(ConsoleTypes, ObjectReferencesFormatByNameOrIdAndClearOnDeletion)
{
   SimObject* unnamed = make<SimObject>();
   SimObject* named = make<SimObject>("TypeTestTarget");
   const std::string unnamedId = std::to_string(unnamed->getId());

   TypedStorage pointer(TypeSimObjectPtr);
   TypedStorage name(TypeSimObjectName);
   // Both types find the object by its id, but they read back differently. TypeSimObjectPtr falls
   // back to the id when the object has no name, while TypeSimObjectName gives an empty text.
   pointer.set({unnamedId.c_str()});
   name.set({unnamedId.c_str()});
   EXPECT_EQ(unnamedId, pointer.text());
   EXPECT_EQ("", name.text());

   pointer.set({"TypeTestTarget"});
   name.set({"TypeTestTarget"});
   EXPECT_EQ("TypeTestTarget", pointer.text());
   EXPECT_EQ("TypeTestTarget", name.text());

   // Nothing touches the two storages between this call and the checks, so it is the deletion
   // itself that empties both references.
   named->deleteSelf();
   EXPECT_EQ("", pointer.text());
   EXPECT_EQ("", name.text());

   // The reference is already empty after the deletion, so this shows that an unknown name
   // attaches nothing. It comes before the capture, so a line printed here would not be counted.
   pointer.set({"noSuchObject"});
   EXPECT_EQ("", pointer.text());
   OutputCapture capture;
   pointer.set({"a", "b"});
   ASSERT_EQ(1U, capture.lines().size());
   EXPECT_EQ("(TypeSimObjectPtr) Cannot set multiple args to a single S32.", capture.lines()[0].text);
}
