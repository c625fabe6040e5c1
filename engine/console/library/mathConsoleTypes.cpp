// The nine console types of the math value types: points, rectangles, the
// translation and rotation of a matrix, and boxes, converted through their
// script text forms. Each takes its fixed id from consoleTypes.h.
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "console/library/mathTextForms.h"

namespace
{
// Every formatted math value fits, whatever its numbers.
constexpr U32 kResultTextSize = 256;

// Adapts a pair of text functions to the console's type interface. Parse and Format are template
// arguments, so each math type needs only its native type, its two functions and its names, with
// no overrides of its own.
template <typename Native, bool (*Parse)(S32, const char* const*, Native&),
          void (*Format)(const Native&, char*, U32)>
class MathConsoleType : public ConsoleBaseType
{
public:
   MathConsoleType(S32 typeId, const char* registeredName, const char* typeName)
      : ConsoleBaseType(sizeof(Native), typeId, registeredName), mTypeName(typeName)
   {
   }

   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      // The parser's result is dropped. When it rejects the number of arguments, it has printed
      // its message and left the value unchanged.
      Parse(argc, argv, *static_cast<Native*>(data));
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override
   {
      // The buffer comes from the console's result storage, so nothing is freed here; its size
      // goes along to bound the formatter.
      char* text = Con::reserveResultText(kResultTextSize);
      Format(*static_cast<const Native*>(data), text, kResultTextSize);
      return text;
   }

   const char* getTypeName() const override { return mTypeName; }

private:
   // Only the pointer is kept, so the name must outlive the type object; the uses below pass
   // string literals.
   const char* mTypeName;
};

// Registered serves as the type's id, as its registered name in quotes and as part of two
// identifiers: TypePoint2I yields the class ConsoleTypeTypePoint2I and the object gTypePoint2I.
// The object has static lifetime and is constructed during static initialisation.
#define DECLARE_MATH_TYPE(Registered, Native, typeName, parse, format)                                         \
   class ConsoleType##Registered final : public MathConsoleType<Native, parse, format>                         \
   {                                                                                                           \
   public:                                                                                                     \
      ConsoleType##Registered() : MathConsoleType(Registered, #Registered, typeName) {}                        \
   };                                                                                                          \
   ConsoleType##Registered g##Registered

DECLARE_MATH_TYPE(TypePoint2I, Point2I, "Point2I", parsePoint2I, formatPoint2I);
DECLARE_MATH_TYPE(TypePoint2F, Point2F, "Point2F", parsePoint2F, formatPoint2F);
DECLARE_MATH_TYPE(TypePoint3F, Point3F, "Point3F", parsePoint3F, formatPoint3F);
DECLARE_MATH_TYPE(TypePoint4F, Point4F, "Point4F", parsePoint4F, formatPoint4F);
DECLARE_MATH_TYPE(TypeRectI, RectI, "RectI", parseRectI, formatRectI);
DECLARE_MATH_TYPE(TypeRectF, RectF, "RectF", parseRectF, formatRectF);
// This type and the next both view a Matrix4F but parse into separate elements, the last column
// here and the upper 3x3 there, so setting one leaves the other alone.
DECLARE_MATH_TYPE(TypeMatrixPosition, Matrix4F, "MatrixPosition", parseMatrixPosition, formatMatrixPosition);
DECLARE_MATH_TYPE(TypeMatrixRotation, Matrix4F, "MatrixRotation", parseMatrixRotation, formatMatrixRotation);
DECLARE_MATH_TYPE(TypeBox3F, Box3F, "Box3F", parseBox3F, formatBox3F);

#undef DECLARE_MATH_TYPE
} // namespace
