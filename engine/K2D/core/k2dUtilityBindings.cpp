// The 2-D utility script functions: the engine's 2-D version, bit masks,
// minimum and maximum, script assertions, the texture size limit and the
// vector arithmetic on "x y" texts.
#include "K2D/core/k2dTextElements.h"
#include "K2D/core/k2dUtility.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "math/mathScalar.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"

#include <algorithm>
#include <cmath>

namespace
{
// The shift count is n modulo 32, which keeps the shift defined for any n: bit 33 gives the same
// mask as bit 1, which is 2, and bit -1 the same as bit 31.
U32 bitOf(S32 n)
{
   return 1u << (U32(n) & 31u);
}

// The mask goes back as text because bit 31 has no positive S32 form: bit(31) must read
// 2147483648. Sixteen bytes hold the ten digits of the largest U32 and the terminator.
const char* unsignedResult(U32 value)
{
   char* text = Con::reserveResultText(16);
   formatString(text, 16, "%u", value);
   return text;
}

U32 readUnsigned(const char* text)
{
   // Starts at 0 so that a text in which the scan finds no number counts as an empty mask.
   U32 value = 0;
   scanString(text, "%u", &value);
   return value;
}

// A vector argument of at least two elements read with "%f %f"; a shorter one
// prints the function's parameter message.
bool readVector(const char* function, const char* text, Point2F& vector)
{
   // Only a shortage is refused; further elements are ignored, so "1 2 3" reads as (1, 2).
   if (countTextElements(text) < 2)
   {
      Con::printWarning("%s() - Invalid number of parameters!", function);
      return false;
   }
   // Zeroed before the scan, so a coordinate that isn't a number stays 0: "5 abc" gives (5, 0).
   vector = Point2F(0, 0);
   scanString(text, "%f %f", &vector.x, &vector.y);
   return true;
}

// Reading stops at the first bad argument, so one message is printed and b may be left unread.
// Callers use a and b only after a true result.
bool readVectors(const char* function, const ScriptArgs& args, Point2F& a, Point2F& b)
{
   return readVector(function, args.text(0), a) && readVector(function, args.text(1), b);
}

// Works on its own copy, so the caller's vector keeps its length.
Point2F unitOrZero(Point2F vector)
{
   vector.normalizeToUnitIfNonZero();
   return vector;
}

F32 degrees(F64 radians)
{
   // The conversion runs in F64 and is narrowed once at the end.
   return F32(radians * 180.0 / M_PI);
}
} // namespace

SCRIPT_GROUP_BEGIN(k2dUtility, "K2D utility functions.");

SCRIPT_FUNCTION(getK2DVersion, const char*, 1, 1, "() The version of the 2-D engine.")
{
   return "v1.7.6";
}

SCRIPT_FUNCTION(getK2DMaxTextureSize, S32, 1, 1, "() The largest texture side the display device supports, 0 before one started.")
{
   return S32(Video::queryMaxTextureSize());
}

SCRIPT_FUNCTION(bit, const char*, 2, 2, "(n) The mask with bit n set.")
{
   return unsignedResult(bitOf(args.getInt(0)));
}

SCRIPT_FUNCTION(bitInverse, const char*, 2, 2, "(n) The mask with every bit but n set.")
{
   // The complement is taken on the U32, so bitInverse(0) reads 4294967294, not -2.
   return unsignedResult(~bitOf(args.getInt(0)));
}

SCRIPT_FUNCTION(addBitToMask, S32, 3, 3, "(mask, n) The mask with bit n set.")
{
   // The cast to S32 keeps the bit pattern, so a mask with bit 31 set comes back negative:
   // addBitToMask(0, 31) gives -2147483648.
   return S32(readUnsigned(args.text(0)) | bitOf(args.getInt(1)));
}

SCRIPT_FUNCTION(removeBitFromMask, S32, 3, 3, "(mask, n) The mask with bit n cleared.")
{
   return S32(readUnsigned(args.text(0)) & ~bitOf(args.getInt(1)));
}

SCRIPT_FUNCTION(bits, const char*, 2, 2, "(\"n1 n2 ...\") The mask with each listed bit set.")
{
   const U32 count = countTextElements(args.text(0));
   // An empty or blank list prints a message but still returns a usable mask of 0.
   if (count == 0)
   {
      Con::printNormal("bits() - Invalid number of parameters!");
      return "0";
   }
   // Bits are combined with OR, so order and duplicates don't matter: "0 2 2" gives 1 | 4 = 5.
   U32 mask = 0;
   for (U32 i = 0; i < count; ++i)
      mask |= bitOf(getTextElement(args.text(0), i).toInt());
   return unsignedResult(mask);
}

SCRIPT_FUNCTION(k2dGetMin, F32, 3, 3, "(a, b) The smaller number.")
{
   return std::min(args.getFloat(0), args.getFloat(1));
}

SCRIPT_FUNCTION(k2dGetMax, F32, 3, 3, "(a, b) The larger number.")
{
   return std::max(args.getFloat(0), args.getFloat(1));
}

SCRIPT_FUNCTION(k2dAssert, void, 3, 3, "(condition, message) Does nothing; kept for scripts that call it.")
{
}

SCRIPT_FUNCTION(k2dAssertISV, void, 3, 3, "(condition, message) Ends the program with the message when the condition is false.")
{
   // The report is made only for a false condition, and its return value decides whether to break
   // into the debugger.
   if (!args.getBool(0) && PlatformAssert::report(AssertKind::FatalISV, "K2D/k2dUtility", 184, args.text(1)))
      Platform::debugBreak();
}

SCRIPT_GROUP_END(k2dUtility);

SCRIPT_GROUP_BEGIN(k2dVectorMath, "K2D Vector manipulation functions.");

SCRIPT_FUNCTION(k2dVectorAdd, const char*, 3, 3, "(v1, v2) v1 + v2.")
{
   Point2F a, b;
   // Too few elements in either argument give an empty text, not "0 0", so a script can tell the
   // failure from a zero sum.
   return readVectors("k2dVectorAdd", args, a, b) ? formatPointResult(a + b) : "";
}

SCRIPT_FUNCTION(k2dVectorSub, const char*, 3, 3, "(v1, v2) v1 - v2.")
{
   Point2F a, b;
   return readVectors("k2dVectorSub", args, a, b) ? formatPointResult(a - b) : "";
}

SCRIPT_FUNCTION(k2dVectorMult, const char*, 3, 3, "(v1, v2) The product of each coordinate.")
{
   Point2F a, b;
   return readVectors("k2dVectorMult", args, a, b) ? formatPointResult(Point2F(a.x * b.x, a.y * b.y)) : "";
}

SCRIPT_FUNCTION(k2dVectorScale, const char*, 3, 3, "(v, scale) v times scale.")
{
   Point2F a;
   return readVector("k2dVectorScale", args.text(0), a) ? formatPointResult(a * args.getFloat(1)) : "";
}

SCRIPT_FUNCTION(k2dVectorNormalise, const char*, 2, 2, "(v) v at length 1; a zero vector stays zero.")
{
   Point2F a;
   return readVector("k2dVectorNormalise", args.text(0), a) ? formatPointResult(unitOrZero(a)) : "";
}

SCRIPT_FUNCTION(k2dVectorDot, F32, 3, 3, "(v1, v2) The dot product.")
{
   Point2F a, b;
   return readVectors("k2dVectorDot", args, a, b) ? dotProduct(a, b) : 0.0f;
}

SCRIPT_FUNCTION(k2dVectorCompare, bool, 3, 4, "(p1, p2, [epsilon]) Whether the points lie within epsilon of each other.")
{
   Point2F a, b;
   if (!readVectors("k2dVectorCompare", args, a, b))
      return false;
   // The distance itself is compared with 0, and the limit counts as equal: "0 0" and "3 4" match
   // from an epsilon of 5 upwards. A negative epsilon matches nothing.
   return isWithinTolerance((b - a).length(), 0.0f, args.getFloat(2, 0.0001f));
}

SCRIPT_FUNCTION(k2dVectorDistance, F32, 3, 3, "(p1, p2) The distance between the points.")
{
   Point2F a, b;
   return readVectors("k2dVectorDistance", args, a, b) ? (b - a).length() : 0.0f;
}

// The dot product of two unit vectors is the cosine of their angle, so the result lies between 0
// and 180 and carries no sign. A zero vector stays zero, gives cosine 0 and so reads as 90.
SCRIPT_FUNCTION(k2dAngleBetween, F32, 3, 3, "(v1, v2) The angle between the vectors in degrees.")
{
   Point2F a, b;
   if (!readVectors("k2dAngleBetween", args, a, b))
      return 0.0f;
   // Rounding can carry the product of two unit vectors just past 1.
   const F32 cosine = std::clamp(dotProduct(unitOrZero(a), unitOrZero(b)), -1.0f, 1.0f);
   return degrees(std::acos(F64(cosine)));
}

SCRIPT_FUNCTION(k2dAngleToPoint, F32, 3, 3, "(p1, p2) The direction from p1 to p2 in degrees, 0 towards -y.")
{
   Point2F a, b;
   if (!readVectors("k2dAngleToPoint", args, a, b))
      return 0.0f;
   // The x difference goes first and y is negated, which puts 0 at -y and 90 at +x, as in
   // k2dPolarVector. From "0 0", the point "1 0" gives 90, "-1 0" gives -90 and "0 1" gives 180.
   return degrees(std::atan2(F64(b.x - a.x), F64(a.y - b.y)));
}

SCRIPT_FUNCTION(k2dVectorLength, F32, 2, 2, "(v) The length of v.")
{
   Point2F a;
   return readVector("k2dVectorLength", args.text(0), a) ? a.length() : 0.0f;
}

SCRIPT_FUNCTION(k2dRectNormalise, const char*, 3, 3, "(p1, p2) \"minX minY maxX maxY\" of the two corners.")
{
   Point2F a, b;
   if (!readVectors("k2dRectNormalise", args, a, b))
      return "";
   // The longest F32 under %f takes 47 characters: a sign, 39 digits, the point and 6 decimals.
   // With a separator that is 48 for each number, plus one terminator.
   char* text = Con::reserveResultText(4 * 48 + 1);
   // Each axis is sorted on its own, so any two opposite corners will do: "5 1" and "2 8" give 2,
   // 1, 5, 8.
   formatString(text, 4 * 48 + 1, "%f %f %f %f", F64(std::min(a.x, b.x)), F64(std::min(a.y, b.y)),
                F64(std::max(a.x, b.x)), F64(std::max(a.y, b.y)));
   return text;
}

SCRIPT_GROUP_END(k2dVectorMath);
