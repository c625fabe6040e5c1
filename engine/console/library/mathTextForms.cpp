// Parsing and formatting of the math types' script text.
#include "console/library/mathTextForms.h"

#include "console/console.h"
#include "math/axisAngle.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

namespace
{
   // The size of the largest type here, Box3F. The scan call in parseComponents spells out this
   // many pointers, so a larger type needs both changed.
   constexpr U32 kMostComponents = 6;

   // These two overloads let parseComponents pick the integer or the float parser from the type of
   // the component pointer.
   void readComponent(const char* text, S32* component) { *component = parseInt(text); }
   void readComponent(const char* text, F32* component) { *component = parseFloat(text); }

   // One text read with scanFormat (which has a conversion per component), or
   // one argument per component when perArgument allows it; any other count
   // prints the message.
   template <typename T>
   bool parseComponents(S32 argc, const char* const* argv, T* const* components, U32 count,
                        const char* scanFormat, bool perArgument, const char* message)
   {
      if (argc == 1)
      {
         T* slots[kMostComponents];
         // The scan call passes six pointers whatever the type, so unused slots repeat the first
         // component to stay valid. For a Point2F the slots are x, y, x, x, x, x, and the format's
         // two conversions write only the first two.
         for (U32 i = 0; i < kMostComponents; ++i)
            slots[i] = components[i < count ? i : 0];
         // The number of values read is not checked, so true means that the form was accepted, not
         // that each component was found in the text.
         scanString(argv[0], scanFormat, slots[0], slots[1], slots[2], slots[3], slots[4], slots[5]);
         return true;
      }
      // The separate-argument form needs exactly one argument per component; any other count, zero
      // included, falls through to the message and leaves the value untouched.
      if (perArgument && argc == S32(count))
      {
         for (U32 i = 0; i < count; ++i)
            readComponent(argv[i], components[i]);
         return true;
      }
      Con::printNormal("%s", message);
      return false;
   }
}

bool parsePoint2I(S32 argc, const char* const* argv, Point2I& value)
{
   // The pointer type selects parseInt for separate arguments, so it has to agree with the %d
   // conversions used for a single text.
   S32* const parts[] = {&value.x, &value.y};
   return parseComponents(argc, argv, parts, 2, "%d %d", true, "Point2I must be set as { x, y } or \"x y\"");
}

bool parsePoint2F(S32 argc, const char* const* argv, Point2F& value)
{
   F32* const parts[] = {&value.x, &value.y};
   return parseComponents(argc, argv, parts, 2, "%g %g", true, "Point2F must be set as { x, y } or \"x y\"");
}

bool parsePoint3F(S32 argc, const char* const* argv, Point3F& value)
{
   F32* const parts[] = {&value.x, &value.y, &value.z};
   return parseComponents(argc, argv, parts, 3, "%g %g %g", true,
                          "Point3F must be set as { x, y, z } or \"x y z\"");
}

bool parsePoint4F(S32 argc, const char* const* argv, Point4F& value)
{
   F32* const parts[] = {&value.x, &value.y, &value.z, &value.w};
   return parseComponents(argc, argv, parts, 4, "%g %g %g %g", true,
                          "Point4F must be set as { x, y, z, w } or \"x y z w\"");
}

bool parseRectI(S32 argc, const char* const* argv, RectI& value)
{
   // The corner comes first, then the size: "10 20 300 40" gives point (10, 20) and extent (300,
   // 40).
   S32* const parts[] = {&value.point.x, &value.point.y, &value.extent.x, &value.extent.y};
   return parseComponents(argc, argv, parts, 4, "%d %d %d %d", true,
                          "RectI must be set as { x, y, w, h } or \"x y w h\"");
}

bool parseRectF(S32 argc, const char* const* argv, RectF& value)
{
   F32* const parts[] = {&value.point.x, &value.point.y, &value.extent.x, &value.extent.y};
   return parseComponents(argc, argv, parts, 4, "%g %g %g %g", true,
                          "RectF must be set as { x, y, w, h } or \"x y w h\"");
}

bool parseMatrixPosition(S32 argc, const char* const* argv, Matrix4F& value)
{
   // Unlike the other types, a position accepts any count from one to four, so it does its own
   // checking instead of using parseComponents.
   if (argc < 1 || argc > 4)
   {
      Con::printNormal("Matrix position must be set as { x, y, z, w } or \"x y z w\"");
      return false;
   }
   // The translation is the fourth column of a matrix stored row by row, hence the steps of four;
   // m[15] is the w in the corner.
   F32* const parts[] = {&value.m[3], &value.m[7], &value.m[11], &value.m[15]};
   if (argc == 1)
   {
      // Defaults for a text with fewer than four numbers: "1 2 3" leaves w at 1, and "1 2" also
      // leaves z at 0.
      value.m[3] = value.m[7] = value.m[11] = 0;
      value.m[15] = 1;
      scanString(argv[0], "%g %g %g %g", parts[0], parts[1], parts[2], parts[3]);
      return true;
   }
   // Only the elements given are written here, without the defaults of the text form: three
   // arguments leave m[15] as it was.
   for (S32 i = 0; i < argc; ++i)
      *parts[i] = parseFloat(argv[i]);
   return true;
}

bool parseMatrixRotation(S32 argc, const char* const* argv, Matrix4F& value)
{
   // Parsed into a local first, so a rejected argument count leaves the matrix unchanged.
   AxisAngleF rotation;
   F32* const parts[] = {&rotation.axis.x, &rotation.axis.y, &rotation.axis.z, &rotation.angle};
   if (!parseComponents(argc, argv, parts, 4, "%g %g %g %g", true,
                        "Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\""))
      return false;

   // Scripts give degrees while AxisAngleF works in radians: "0 0 1 90" becomes an angle of about
   // 1.5708 around z.
   rotation.angle = degreesToRadians(rotation.angle);
   Matrix4F turned;
   rotation.toMatrix(turned);
   // Copies only the upper 3x3, so the matrix keeps its translation and bottom row. Row 1, column
   // 2 is m[6], for instance.
   for (U32 row = 0; row < 3; ++row)
      for (U32 column = 0; column < 3; ++column)
         value.m[row * 4 + column] = turned.m[row * 4 + column];
   return true;
}

bool parseBox3F(S32 argc, const char* const* argv, Box3F& value)
{
   // A box is accepted only as one text: with perArgument false, even six separate arguments are
   // refused with the message.
   F32* const parts[] = {&value.min.x, &value.min.y, &value.min.z, &value.max.x, &value.max.y, &value.max.z};
   return parseComponents(argc, argv, parts, 6, "%g %g %g %g %g %g", false,
                          "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"");
}

void formatPoint2I(const Point2I& value, char* buffer, U32 size)
{
   formatString(buffer, size, "%d %d", value.x, value.y);
}

void formatPoint2F(const Point2F& value, char* buffer, U32 size)
{
   // Fixed at three decimals, unlike the other float types: 1.23456 is written as 1.235, and 2 as
   // 2.000.
   formatString(buffer, size, "%.3f %.3f", value.x, value.y);
}

void formatPoint3F(const Point3F& value, char* buffer, U32 size)
{
   // %g keeps six significant digits, so text read back may differ slightly from the stored value:
   // 1234567 becomes 1.23457e+06.
   formatString(buffer, size, "%g %g %g", value.x, value.y, value.z);
}

void formatPoint4F(const Point4F& value, char* buffer, U32 size)
{
   formatString(buffer, size, "%g %g %g %g", value.x, value.y, value.z, value.w);
}

void formatRectI(const RectI& value, char* buffer, U32 size)
{
   formatString(buffer, size, "%d %d %d %d", value.point.x, value.point.y, value.extent.x, value.extent.y);
}

void formatRectF(const RectF& value, char* buffer, U32 size)
{
   formatString(buffer, size, "%g %g %g %g", value.point.x, value.point.y, value.extent.x, value.extent.y);
}

void formatMatrixPosition(const Matrix4F& value, char* buffer, U32 size)
{
   // A w of exactly 1 is left out. parseMatrixPosition supplies 1 when a text has three numbers,
   // so the short form reads back with the same w.
   if (value.m[15] == 1)
      formatString(buffer, size, "%g %g %g", value.m[3], value.m[7], value.m[11]);
   else
      formatString(buffer, size, "%g %g %g %g", value.m[3], value.m[7], value.m[11], value.m[15]);
}

void formatMatrixRotation(const Matrix4F& value, char* buffer, U32 size)
{
   AxisAngleF rotation;
   rotation.setFromMatrix(value);
   // Makes the printed axis unit length, whatever length the conversion gave it.
   point3FNormalize(rotation.axis);
   // The angle goes back to degrees, the unit parseMatrixRotation expects.
   formatString(buffer, size, "%g %g %g %g", rotation.axis.x, rotation.axis.y, rotation.axis.z,
                radiansToDegrees(rotation.angle));
}

void formatBox3F(const Box3F& value, char* buffer, U32 size)
{
   // The minimum corner comes before the maximum, the order in which parseBox3F reads the six
   // numbers.
   formatString(buffer, size, "%g %g %g %g %g %g", value.min.x, value.min.y, value.min.z, value.max.x,
                value.max.y, value.max.z);
}
