// The nine math console types as object fields: their places in the type
// registry, whole texts, one argument per component, missing trailing
// components, and refused argument counts that print and keep the value.
#include "consoleOutput.h"

#include "console/objects/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/objects/simObject.h"
#include "math/box3.h"
#include "math/matrix4.h"
#include "math/point2.h"
#include "math/point3.h"
#include "math/point4.h"
#include "math/rect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// One member per console type. Position and rotation are two views of the same C++ type, so each
// has its own matrix and writes to one cannot disturb the other.
class MathFieldProbe : public SimObject
{
   DECLARE_SCRIPT_CLASS(MathFieldProbe, SimObject);

public:
   Point2I point2I;
   Point2F point2F;
   Point3F point3F;
   Point4F point4F;
   RectI rectI;
   RectF rectF;
   Matrix4F position;
   Matrix4F rotation;
   Box3F box;

   // The parent's fields are declared first so that SimObject's own stay available. The names
   // given here are the ones the rows of gCases look up.
   static void declareFields()
   {
      Parent::declareFields();
      registerField("point2I", TypePoint2I, fieldOffset(&MathFieldProbe::point2I));
      registerField("point2F", TypePoint2F, fieldOffset(&MathFieldProbe::point2F));
      registerField("point3F", TypePoint3F, fieldOffset(&MathFieldProbe::point3F));
      registerField("point4F", TypePoint4F, fieldOffset(&MathFieldProbe::point4F));
      registerField("rectI", TypeRectI, fieldOffset(&MathFieldProbe::rectI));
      registerField("rectF", TypeRectF, fieldOffset(&MathFieldProbe::rectF));
      registerField("position", TypeMatrixPosition, fieldOffset(&MathFieldProbe::position));
      registerField("rotation", TypeMatrixRotation, fieldOffset(&MathFieldProbe::rotation));
      registerField("box", TypeBox3F, fieldOffset(&MathFieldProbe::box));
   }
};
DEFINE_SCRIPT_CLASS(MathFieldProbe);

// One write and the text read back after it; a refused write names the line
// it prints and must leave the stored bytes as they were.
struct Write
{
   // The count picks the route of the write: a single argument is assigned as a field's text,
   // while other counts, none included, go straight to the type's setter.
   std::vector<const char*> args;
   // The text expected after the write. For a refused write it repeats the text of the row before.
   const char* readBack;
   // Null means the write must print nothing, which also holds for a text that is quietly ignored.
   const char* message;
};

// The writes of a case run in order on the same object, so each row starts from what the previous
// one left. For point2I, \"7\", \"8\" stores 7 8, and then \"9\" alone replaces x and reads back
// as 9 8.
struct FieldCase
{
   const char* field;
   const char* registeredName;
   const char* typeName;
   // In bytes. It is checked against the type's element size and also sets how much storage is
   // compared around a refused write, so for the matrices the whole 64 bytes are covered, not just
   // the part the text shows.
   U32 size;
   std::vector<Write> writes;
};

// Compared as whole lines, so a change of wording in the console types has to be made here too.
const char* const point2IMessage = "Point2I must be set as { x, y } or \"x y\"";
const char* const point2FMessage = "Point2F must be set as { x, y } or \"x y\"";
const char* const point3FMessage = "Point3F must be set as { x, y, z } or \"x y z\"";
const char* const point4FMessage = "Point4F must be set as { x, y, z, w } or \"x y z w\"";
const char* const rectIMessage = "RectI must be set as { x, y, w, h } or \"x y w h\"";
const char* const rectFMessage = "RectF must be set as { x, y, w, h } or \"x y w h\"";
const char* const positionMessage = "Matrix position must be set as { x, y, z, w } or \"x y z w\"";
const char* const rotationMessage = "Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"";
// Names only the single-text form, since a box refuses even six separate arguments.
const char* const boxMessage = "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"";

// Keep the rows in registry order, because the slot test finds types by row index. Some results
// are easy to misread: Point2F prints three decimals, so 1.23456 reads back as 1.235, and \"inf
// 4\" changes nothing without a message. A position of \"4\", \"5\" keeps the old z of 3, but
// \"6\" as one text zeroes y and z. Its fourth component is printed when it is 0.5 and left out
// when it is 1.
const FieldCase gCases[] = {
   {"point2I", "TypePoint2I", "Point2I", 8,
    {{{"3 -4"}, "3 -4", nullptr},
     {{"7", "8"}, "7 8", nullptr},
     {{"9"}, "9 8", nullptr},
     {{"1", "2", "3"}, "9 8", point2IMessage},
     {{}, "9 8", point2IMessage}}},
   {"point2F", "TypePoint2F", "Point2F", 8,
    {{{"1.23456 2"}, "1.235 2.000", nullptr},
     {{"-0.5", "1e3"}, "-0.500 1000.000", nullptr},
     {{"inf 4"}, "-0.500 1000.000", nullptr},
     {{"1", "2", "3"}, "-0.500 1000.000", point2FMessage}}},
   {"point3F", "TypePoint3F", "Point3F", 12,
    {{{"1 2.5 -3"}, "1 2.5 -3", nullptr},
     {{"5"}, "5 2.5 -3", nullptr},
     {{"4", "5", "6"}, "4 5 6", nullptr},
     {{"1", "2"}, "4 5 6", point3FMessage},
     {{"1", "2", "3", "4"}, "4 5 6", point3FMessage}}},
   {"point4F", "TypePoint4F", "Point4F", 16,
    {{{"1 2 3 4"}, "1 2 3 4", nullptr},
     {{"5", "6", "7", "0.125"}, "5 6 7 0.125", nullptr},
     {{"9 8"}, "9 8 7 0.125", nullptr},
     {{"1", "2", "3"}, "9 8 7 0.125", point4FMessage}}},
   {"rectI", "TypeRectI", "RectI", 16,
    {{{"1 2 300 400"}, "1 2 300 400", nullptr},
     {{"-1", "-2", "3", "4"}, "-1 -2 3 4", nullptr},
     {{"9 8"}, "9 8 3 4", nullptr},
     {{"1", "2"}, "9 8 3 4", rectIMessage}}},
   {"rectF", "TypeRectF", "RectF", 16,
    {{{"0.5 1 2 3"}, "0.5 1 2 3", nullptr},
     {{"4", "3", "2", "1"}, "4 3 2 1", nullptr},
     {{"7"}, "7 3 2 1", nullptr},
     {{"1", "2", "3"}, "7 3 2 1", rectFMessage}}},
   {"position", "TypeMatrixPosition", "MatrixPosition", 64,
    {{{"1 2 3"}, "1 2 3", nullptr},
     {{"4", "5"}, "4 5 3", nullptr},
     {{"6"}, "6 0 0", nullptr},
     {{"1 2 3 0.5"}, "1 2 3 0.5", nullptr},
     {{"7", "8", "9", "1"}, "7 8 9", nullptr},
     {{"1", "2", "3", "4", "5"}, "7 8 9", positionMessage}}},
   {"rotation", "TypeMatrixRotation", "MatrixRotation", 64,
    {{{"0 0 1 90"}, "0 0 1 90", nullptr},
     {{"0", "1", "0", "45"}, "0 1 0 45", nullptr},
     {{"0", "0"}, "0 1 0 45", rotationMessage},
     {{"0", "0", "1"}, "0 1 0 45", rotationMessage}}},
   {"box", "TypeBox3F", "Box3F", 24,
    {{{"-1 -2 -3 4 5 6.5"}, "-1 -2 -3 4 5 6.5", nullptr},
     {{"0 0 0 5"}, "0 0 0 5 5 6.5", nullptr},
     {{"1", "2", "3", "4", "5", "6"}, "0 0 0 5 5 6.5", boxMessage},
     {{"1", "2"}, "0 0 0 5 5 6.5", boxMessage}}},
};

// The numbers of a text, so rotations compare up to rounding.
std::vector<double> numbers(const std::string& text)
{
   // Expects numbers separated by spaces. An empty text gives an empty list; anything std::stod
   // cannot read, such as a trailing space, makes it throw.
   std::vector<double> values;
   size_t at = 0;
   while (at < text.size())
   {
      size_t used = 0;
      values.push_back(std::stod(text.substr(at), &used));
      // The used count includes the blanks skipped before the number. In \"0 1 0 45\" the first
      // step uses 1 character and the second 2, for the blank and the 1, so the position moves
      // from 0 to 1 to 3.
      at += used;
   }
   return values;
}

void expectSameNumbers(const std::string& actual, const std::string& expected, const std::string& where)
{
   // A rotation is kept as a matrix and turned back into axis and angle for reading, so its digits
   // may differ slightly from those written.
   const std::vector<double> a = numbers(actual), e = numbers(expected);
   // Fatal, because the loop below indexes both lists by the size of the first.
   ASSERT_EQ(a.size(), e.size()) << where << ": " << actual;
   for (size_t i = 0; i < a.size(); ++i)
      EXPECT_NEAR(a[i], e[i], 1e-4) << where << ": " << actual;
}
} // namespace

// Goes from field name to field record to type id to type object, so a type registered under the
// wrong id shows up as a wrong name or size. The closing loop expects row i - 1 at TypeGuiProfile
// + i, which puts TypePoint2I directly after the GUI profile type.
TEST(MathConsoleTypes, EachTypeHoldsItsSlotInTheRegistry)
{
   for (const FieldCase& c : gCases)
   {
      const AbstractClassRep::FieldRecord* field =
         MathFieldProbe::ownClassRep()->findFieldEntry(StringTable::intern(c.field, false));
      ASSERT_NE(field, nullptr) << c.field;
      // The field record keeps only the type's id; the registry turns it into the object that
      // knows the names and the size.
      const ConsoleBaseType* type = ConsoleBaseType::typeById(field->type);
      ASSERT_NE(type, nullptr) << c.field;
      EXPECT_STREQ(type->registeredName(), c.registeredName);
      EXPECT_STREQ(type->getTypeName(), c.typeName);
      EXPECT_EQ(type->elementSize(), c.size) << c.registeredName;
      EXPECT_FALSE(type->isDatablockType()) << c.registeredName;
   }
   // The math types follow the GUI profile type, in the order they are listed.
   for (size_t i = 1; i < std::size(gCases); ++i)
      EXPECT_EQ(ConsoleBaseType::typeById(TypeGuiProfile + S32(i))->registeredName(),
                std::string(gCases[i - 1].registeredName));
}

TEST(MathConsoleTypes, FieldsReadAndWriteTheirTextForms)
{
   // One probe serves all cases. That works because each case writes to a member of its own.
   MathFieldProbe probe;
   for (const FieldCase& c : gCases)
   {
      const StringEntry name = StringTable::intern(c.field, false);
      const AbstractClassRep::FieldRecord* field = probe.classRecord()->findFieldEntry(name);
      ASSERT_NE(field, nullptr) << c.field;
      // The address of the member itself, found from the registered offset. It lets the test call
      // the type's setter directly and compare raw bytes.
      U8* storage = reinterpret_cast<U8*>(&probe) + field->offset;
      for (const Write& write : c.writes)
      {
         const std::string where = std::string(c.field) + " after " + std::to_string(write.args.size()) + " args" +
                                   (write.args.empty() ? "" : std::string(" from ") + write.args[0]);
         // Taken before each write, so a refused one can be shown to leave even those bytes alone
         // that the text form rounds or leaves out.
         const std::vector<U8> before(storage, storage + c.size);
         // Must exist before the write, and lines() ends the capture before the value is read
         // back, so only what the write prints is compared.
         ConsoleOutput output;
         if (write.args.size() == 1)
            probe.assignFieldValue(name, nullptr, write.args[0]);
         else
         {
            // A copy, because the setter takes a modifiable array of pointers and the table is
            // const.
            std::vector<const char*> args = write.args;
            Con::setTypedValue(field->type, storage, 0, S32(args.size()), args.data(), nullptr, 0);
         }
         const std::vector<std::string> printed = output.lines();
         // Read through the field for both routes, so a value stored directly by the setter also
         // has to be visible as the object's field text.
         const std::string readBack = probe.lookupFieldValue(name, nullptr);

         if (write.message)
         {
            // Exactly one line is expected, so a refusal that printed its message twice, or added
            // another, would fail.
            EXPECT_EQ(printed, std::vector<std::string>{write.message}) << where;
            EXPECT_EQ(std::memcmp(before.data(), storage, c.size), 0) << where << " changed the value";
         }
         else
            EXPECT_TRUE(printed.empty()) << where << ": " << printed[0];
         // Only rotations are compared as numbers; the other types must give back the exact text,
         // its number format included.
         if (field->type == TypeMatrixRotation)
            expectSameNumbers(readBack, write.readBack, where);
         else
            EXPECT_EQ(readBack, write.readBack) << where;
      }
   }
}
