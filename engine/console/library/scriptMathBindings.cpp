// The global script functions of the math library: vectors, transforms, boxes,
// random numbers, polynomial roots and scalar functions. The work itself is in
// scriptMath and the math types; these only read arguments and shape results.
#include "console/scriptBinding.h"
#include "math/box3.h"
#include "math/mathKernels.h"
#include "math/mathScalar.h"
#include "console/library/mathTextForms.h"
#include "math/polynomialSolvers.h"
#include "math/processRandom.h"
#include "math/scriptMath.h"
#include "platform/platformString.h"

namespace
{
// Makes the math library callable from scripts. Argument texts are parsed into math types, the
// library computes, and the answer goes back as a number or as text written into a buffer reserved
// from the console. The helpers in this namespace do most of that writing, which leaves many
// bindings as a single line of parse, compute and format. The random functions share one
// generator, so a draw or a new seed affects the draws after it.
constexpr U32 kResultTextSize = 256;

// Formats straight into the console's result buffer, so the returned pointer doesn't refer to a
// local and the script function has nothing to free. The size given to the formatter must be the
// size reserved.
const char* vectorResult(const Point3F& vector)
{
   char* text = Con::reserveResultText(kResultTextSize);
   formatPoint3F(vector, text, kResultTextSize);
   return text;
}

// Does for transforms what vectorResult does for vectors. The angle is written as the transform
// holds it, so a caller with degrees has to convert first, as MatrixCreate does.
const char* transformResult(const TransformF& transform)
{
   char* text = Con::reserveResultText(kResultTextSize);
   formatTransform(transform, text, kResultTextSize);
   return text;
}

// Expands a script's seven numbers into a matrix that can be multiplied or applied to a point. The
// angle is taken as radians with no conversion, which is why the texts returned by MatrixCreate
// can be passed in directly.
Matrix4F transformMatrix(const char* text)
{
   Matrix4F m;
   transformToMatrix(parseTransform(text), m);
   return m;
}

// The root count, then every root slot (those beyond the count hold 0).
const char* rootsResult(U32 count, const F32* roots, U32 slots)
{
   char* text = Con::reserveResultText(kResultTextSize);
   // The length written so far is kept in used, so that the first root starts where the count's
   // terminator stands. Two roots 1 and 2 give "2 1 2".
   U32 used = U32(formatString(text, kResultTextSize, "%d", S32(count)));
   // A root takes at most 13 characters with its space, as in " -1.17549e-38". The largest caller
   // has four slots, 52 characters after the count, so the space left stays well above 0 and the
   // unsigned subtraction can't wrap.
   for (U32 i = 0; i < slots; ++i)
      used += U32(formatString(text + used, kResultTextSize - used, " %g", F64(roots[i])));
   return text;
}

// Integer draws come back as whole-number text: as a float result, draws of a
// million and more would print in exponent form and lose their low digits.
const char* integerResult(S32 value)
{
   // The longest S32 text, "-2147483648", has 11 characters, so 16 bytes hold it with its
   // terminator.
   char* text = Con::reserveResultText(16);
   formatString(text, 16, "%d", value);
   return text;
}
} // namespace

// A script function of one number: function of the argument read as a float.
#define SCRIPT_FUNCTION_OF_ONE_NUMBER(name, Type, function, usage)                                             \
   SCRIPT_FUNCTION(name, Type, 2, 2, usage)                                                                    \
   {                                                                                                           \
      return function(args.getFloat(0));                                                                       \
   }

SCRIPT_GROUP_BEGIN(VectorMath, "Vector manipulation functions.");

SCRIPT_FUNCTION(VectorAdd, const char*, 3, 3,
                "( vecA , vecB ) Use the VectorAdd function to add two vectors of up to three elements each to "
                "each other. Missing elements count as 0. "
                "Returns the sum, as \"x y z\".")
{
   // Texts of different lengths can be mixed: "1 2" is read as 1 2 0, and adding "3 4 5" gives 4 6
   // 5.
   return vectorResult(parseVector(args.text(0)) + parseVector(args.text(1)));
}

SCRIPT_FUNCTION(VectorSub, const char*, 3, 3,
                "( vecA , vecB ) Use the VectorSub function to subtract vecB from vecA, two vectors of up to "
                "three elements each. Missing elements count as 0. "
                "Returns the difference, as \"x y z\".")
{
   return vectorResult(parseVector(args.text(0)) - parseVector(args.text(1)));
}

SCRIPT_FUNCTION(VectorScale, const char*, 3, 3,
                "( vec , scale ) Use the VectorScale function to multiply each element of a vector of up to three "
                "elements by a number. "
                "Returns the scaled vector, as \"x y z\".")
{
   // The second argument is read as one number, not as a vector: "1 2 3" scaled by 2 gives 2 4 6.
   return vectorResult(parseVector(args.text(0)) * args.getFloat(1));
}

SCRIPT_FUNCTION(VectorNormalize, const char*, 2, 2,
                "( vec ) Use the VectorNormalize function to scale a vector of up to three elements to a length of "
                "1. A vector of length 0 is returned as it is. "
                "Returns the unit vector, as \"x y z\".")
{
   Point3F vector = parseVector(args.text(0));
   // Normalising divides by the length, so a zero vector must not get there and is returned
   // unchanged. "3 0 4" has length 5 and becomes 0.6 0 0.8.
   if (vector.length() != 0)
      point3FNormalize(vector);
   return vectorResult(vector);
}

SCRIPT_FUNCTION(VectorDot, F32, 3, 3,
                "( vecA , vecB ) Use the VectorDot function to compute the dot product of two vectors of up to "
                "three elements each. "
                "Returns the sum of the products of their elements.")
{
   // For "1 2 3" and "4 5 6" this is 4 + 10 + 18 = 32; vectors at right angles give 0.
   return dotProduct(parseVector(args.text(0)), parseVector(args.text(1)));
}

SCRIPT_FUNCTION(VectorCross, const char*, 3, 3,
                "( vecA , vecB ) Use the VectorCross function to compute the cross product of two vectors of up to "
                "three elements each: a vector at right angles to both. "
                "Returns the product, as \"x y z\".")
{
   Point3F product;
   // The order of the operands sets the direction: "1 0 0" with "0 1 0" gives 0 0 1, and swapping
   // them gives 0 0 -1. Parallel vectors give a zero vector.
   crossProduct(parseVector(args.text(0)), parseVector(args.text(1)), product);
   return vectorResult(product);
}

SCRIPT_FUNCTION(VectorDist, F32, 3, 3,
                "( vecA , vecB ) Use the VectorDist function to compute the distance between two points of up to "
                "three elements each. "
                "Returns the length of vecB - vecA.")
{
   // From "1 1 1" to "1 4 5" the difference is 0 3 4 and the distance 5. Swapping the points
   // changes the signs of the difference but not its length.
   return (parseVector(args.text(1)) - parseVector(args.text(0))).length();
}

SCRIPT_FUNCTION(VectorLen, F32, 2, 2,
                "( vec ) Use the VectorLen function to compute the length of a vector of up to three elements. "
                "Returns the square root of the sum of the squared elements.")
{
   // An element left out adds nothing to the sum, so "3 4" has length 5.
   return parseVector(args.text(0)).length();
}

SCRIPT_FUNCTION(VectorOrthoBasis, const char*, 2, 2,
                "( aa ) Use the VectorOrthoBasis function to turn a rotation, given as an axis and an angle in "
                "radians (\"x y z angle\"), into the three axes it turns the x, y and z axes into. "
                "Returns nine numbers: the three turned axes one after the other.")
{
   Point3F columns[3];
   // The angle goes in as radians, without the conversion MatrixCreate makes. The three results
   // are the columns of the rotation matrix, so a script that needs rows has to pick every third
   // number. An angle of 0 gives 1 0 0, 0 1 0 and 0 0 1.
   orthoBasisColumns(parseAxisAngle(args.text(0)), columns);
   char* text = Con::reserveResultText(kResultTextSize);
   // Nine numbers of at most 12 characters and eight spaces make 116 characters, which fits the
   // buffer.
   formatString(text, kResultTextSize, "%g %g %g %g %g %g %g %g %g", F64(columns[0].x), F64(columns[0].y),
                F64(columns[0].z), F64(columns[1].x), F64(columns[1].y), F64(columns[1].z), F64(columns[2].x),
                F64(columns[2].y), F64(columns[2].z));
   return text;
}

SCRIPT_GROUP_END(VectorMath);

SCRIPT_GROUP_BEGIN(MatrixMath, "Matrix manipulation functions.");

SCRIPT_FUNCTION(MatrixCreate, const char*, 3, 3,
                "( posVec , rotVec ) Use the MatrixCreate function to make a transform from a position \"x y z\" "
                "and a rotation \"x y z angle\" about the given axis, with the angle in degrees. "
                "Returns the transform as seven numbers: the position, the rotation axis and the angle in "
                "radians.")
{
   TransformF transform;
   transform.position = parseVector(args.text(0));
   transform.rotation = parseAxisAngle(args.text(1));
   // The parser returns the angle as typed, here in degrees, while transforms carry radians: 90
   // becomes about 1.5708. Without this step the other matrix functions would take 90 as radians.
   transform.rotation.angle = degreesToRadians(transform.rotation.angle);
   return transformResult(transform);
}

SCRIPT_FUNCTION(MatrixCreateFromEuler, const char*, 2, 2,
                "( rotVec ) Use the MatrixCreateFromEuler function to make a transform at the origin from three "
                "Euler angles in radians, \"x y z\". "
                "Returns the transform as seven numbers: the position 0 0 0, the rotation axis and the angle in "
                "radians.")
{
   // The position is never assigned below, so the promised origin depends on how TransformF
   // initialises itself.
   TransformF transform;
   transform.rotation = eulerToAxisAngle(parseVector(args.text(0)));
   return transformResult(transform);
}

SCRIPT_FUNCTION(MatrixMultiply, const char*, 3, 3,
                "( transformA , transformB ) Use the MatrixMultiply function to combine two transforms of seven "
                "numbers each into one that moves a point as transformB and then transformA would. "
                "Returns the combined transform, as seven numbers.")
{
   Matrix4F product;
   // The first argument is the left factor, so the second acts on a point first. Let A move by 1 0
   // 0 and B make a half turn about z: the point 1 0 0 goes to -1 0 0 and then to 0 0 0. With the
   // arguments swapped it would go to 2 0 0 and then to -2 0 0.
   matrixMultiply(transformMatrix(args.text(0)), transformMatrix(args.text(1)), product);
   // Scripts exchange transforms as seven numbers, so the product is turned back from a matrix
   // into position, axis and angle.
   return transformResult(matrixToTransform(product));
}

SCRIPT_FUNCTION(MatrixMulVector, const char*, 3, 3,
                "( transform , vector ) Use the MatrixMulVector function to turn a vector by the rotation of a "
                "transform; the transform's position is not added. "
                "Returns the turned vector, as \"x y z\".")
{
   Point3F turned;
   // Meant for directions and offsets, which have no place of their own. With position 5 0 0 and
   // an angle of 0, the vector 1 2 3 stays 1 2 3, whereas MatrixMulPoint gives 6 2 3.
   transformMatrix(args.text(0)).rotateVector(parseVector(args.text(1)), turned);
   return vectorResult(turned);
}

SCRIPT_FUNCTION(MatrixMulPoint, const char*, 3, 3,
                "( transform , point ) Use the MatrixMulPoint function to move a point by a transform: turned by "
                "its rotation, then moved by its position. "
                "Returns the moved point, as \"x y z\".")
{
   Point3F moved;
   // The turn comes before the move: a half turn about z with position 5 0 0 takes the point 1 0 0
   // to -1 0 0 and then to 4 0 0, apart from rounding.
   transformMatrix(args.text(0)).transformPoint(parseVector(args.text(1)), moved);
   return vectorResult(moved);
}

SCRIPT_GROUP_END(MatrixMath);

SCRIPT_FUNCTION(getBoxCenter, const char*, 2, 2,
                "( box ) Use the getBoxCenter function to find the centre of a box given by its corners, "
                "\"xMin yMin zMin xMax yMax zMax\". Missing numbers count as 0. "
                "Returns the centre, as \"x y z\".")
{
   Box3F box;
   const char* text = args.text(0);
   // The parser expects an argument array, so the address of the one text serves as an array of
   // length 1. Numbers missing at the end leave the box's own values in place, so counting them as
   // 0 depends on the corners Box3F starts with.
   parseBox3F(1, &text, box);
   Point3F center;
   // The centre is halfway between the corners on each axis: "0 0 0 2 4 6" gives 1 2 3.
   box.getCenter(center);
   return vectorResult(center);
}

SCRIPT_GROUP_BEGIN(RandomNumbers, "Functions relating to the generation of random numbers.");

SCRIPT_FUNCTION(setRandomSeed, void, 1, 2,
                "( [ startSeed ] ) Use the setRandomSeed function to seed the random number generator, so that the "
                "numbers drawn after it can be drawn again. Without a seed the time since start-up in "
                "milliseconds is used.")
{
   // The test is for presence, not for value, so an explicit seed of 0 is used as it is and
   // doesn't fall back to the clock.
   setScriptRandomSeed(args.has(0) ? args.getInt(0) : clockRandomSeed());
}

SCRIPT_FUNCTION(getRandomSeed, S32, 1, 1,
                "() Use the getRandomSeed function to get the current state of the random number generator. "
                "Handing it to setRandomSeed later draws the same numbers again. "
                "Returns the generator's state, not the seed it was last given.")
{
   return scriptRandom().getState();
}

SCRIPT_FUNCTION(getRandom, const char*, 1, 3,
                "([ min ],[ max ]) Use the getRandom function to get a random floating-point or integer value. "
                "This function comes in three forms. Without an argument it returns a float from 0 up to, but "
                "not including, 1. With one argument it returns an integer from 0 to max (0 for a max below 0). "
                "With two it returns an integer from min to max, both included, in whichever order they "
                "are given. "
                "Returns the random number.")
{
   // The number of arguments alone picks the form, and with it the kind of result: a fraction
   // without arguments, a whole number otherwise.
   if (args.count() == 0)
   {
      // The "%g" text has at most six significant digits, so 32 bytes are ample.
      char* text = Con::reserveResultText(32);
      formatString(text, 32, "%g", F64(scriptRandom().nextUnitFloat()));
      return text;
   }
   if (args.count() == 1)
   {
      const S32 max = args.getInt(0);
      // A negative max is raised to 0, so getRandom(-5) draws from 0 to 0 and gives 0. That
      // differs from getRandom(0, -5), which draws from -5 to 0.
      return integerResult(scriptRandom().randomInRange(0, max > 0 ? max : 0));
   }
   // The bounds are passed in the script's order; putting them in ascending order is left to
   // randomInRange.
   return integerResult(scriptRandom().randomInRange(args.getInt(0), args.getInt(1)));
}

SCRIPT_GROUP_END(RandomNumbers);

SCRIPT_GROUP_BEGIN(GeneralMath,
                   "General math functions. Use these whenever possible, as they'll run much faster than script "
                   "equivalents.");

SCRIPT_FUNCTION(mSolveQuadratic, const char*, 4, 4,
                "(float a, float b, float c)Solve a quadratic equation of form a*x^2 + b*x + c = 0. "
                "Returns a text \"count r1 r2\": the number of real roots, then the roots from the smallest up "
                "(slots without a root hold 0).")
{
   // Not initialised here, yet rootsResult prints both slots whatever the count is, so the solver
   // has to write the unused ones too.
   F32 roots[2];
   // For 1, 0, 1 (x^2 + 1) there is no real root and the text is "0 0 0": a count of 0 and two
   // empty slots. A script must read the count before it trusts a 0 as a root.
   const U32 count = quadraticSolver(args.getFloat(0), args.getFloat(1), args.getFloat(2), roots);
   return rootsResult(count, roots, 2);
}

SCRIPT_FUNCTION(mSolveCubic, const char*, 5, 5,
                "(float a, float b, float c, float d)Solve a cubic equation of form a*x^3 + b*x^2 + c*x + d = 0. "
                "Returns a text \"count r1 r2 r3\": the number of real roots, then the roots from the smallest up "
                "(slots without a root hold 0).")
{
   F32 roots[3];
   // The coefficients go from the highest power down: 1, -6, 11, -6 has the roots 1, 2 and 3,
   // giving "3 1 2 3" apart from rounding.
   const U32 count = cubicSolver(args.getFloat(0), args.getFloat(1), args.getFloat(2), args.getFloat(3), roots);
   return rootsResult(count, roots, 3);
}

SCRIPT_FUNCTION(mSolveQuartic, const char*, 6, 6,
                "(float a, float b, float c, float d, float e)Solve a quartic equation of form a*x^4 + b*x^3 + "
                "c*x^2 + d*x + e = 0. "
                "Returns a text \"count r1 r2 r3 r4\": the number of real roots, then the roots from the smallest "
                "up (slots without a root hold 0).")
{
   // The size must match the slot count passed to rootsResult below, which reads that many
   // elements.
   F32 roots[4];
   // A missing power still needs its 0: x^4 - 5x^2 + 4 is passed as 1, 0, -5, 0, 4 and has the
   // roots -2, -1, 1 and 2.
   const U32 count = quarticSolver(args.getFloat(0), args.getFloat(1), args.getFloat(2),
                                   args.getFloat(3), args.getFloat(4), roots);
   return rootsResult(count, roots, 4);
}

// Down means towards minus infinity, not towards zero: -1.5 gives -2, where a plain cast would
// give -1.
SCRIPT_FUNCTION_OF_ONE_NUMBER(mFloor, S32, floorToS32,
                              "(float v) Rounds a number down to the nearest integer. "
                              "Returns the largest integer not above v.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mRound, S32, roundToS32,
                              "(float v) Rounds a number. 0.5 is rounded up. "
                              "Returns the nearest integer; halves go away from zero, so -0.5 gives -1.");

// For negative numbers up is towards zero: -1.5 gives -1, and 1.2 gives 2.
SCRIPT_FUNCTION_OF_ONE_NUMBER(mCeil, S32, ceilToS32,
                              "(float v) Rounds a number up to the nearest integer. "
                              "Returns the smallest integer not below v.");

SCRIPT_FUNCTION(mFloatLength, const char*, 3, 3,
                "(float v, int numDecimals) Formats a number with a fixed number of digits after the point. "
                "numDecimals runs from 0 to 9; any other count gives 9. "
                "Returns the number as text.")
{
   char* text = Con::reserveResultText(kResultTextSize);
   // With 2 decimals 3.14159 becomes "3.14". Even the largest float has 39 digits before the
   // point, so with a sign, the point and nine decimals it needs 50 characters of the 256.
   formatFloatLength(args.getFloat(0), args.getInt(1), text, kResultTextSize);
   return text;
}

SCRIPT_FUNCTION_OF_ONE_NUMBER(mAbs, F32, absF32,
                              "(float v) Returns the absolute value of a number.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mSqrt, F32, sqrtF32,
                              "(float v) Returns the square root of a number.");

SCRIPT_FUNCTION(mPow, F32, 3, 3,
                "(float v, float power) Returns v raised to the given power.")
{
   return powF32(args.getFloat(0), args.getFloat(1));
}

SCRIPT_FUNCTION_OF_ONE_NUMBER(mLog, F32, logF32,
                              "(float v) Returns the natural logarithm of a number.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mSin, F32, sinF32,
                              "(float th) Returns the sine of an angle in radians.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mCos, F32, cosF32,
                              "(float th) Returns the cosine of an angle in radians.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mTan, F32, tanF32,
                              "(float th) Returns the tangent of an angle in radians.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mAsin, F32, asinF32,
                              "(float v) Returns the angle in radians whose sine is v.");

SCRIPT_FUNCTION_OF_ONE_NUMBER(mAcos, F32, acosF32,
                              "(float v) Returns the angle in radians whose cosine is v.");

SCRIPT_FUNCTION(mAtan, F32, 3, 3,
                "(float rise, float run) Returns the angle in radians of the direction (run, rise), from -pi "
                "to pi.")
{
   // Taking rise and run apart keeps the quadrant that their quotient loses: rise 1 and run -1
   // give about 2.356, while the arctangent of -1 is about -0.785.
   return atan2F32(args.getFloat(0), args.getFloat(1));
}

SCRIPT_FUNCTION_OF_ONE_NUMBER(mRadToDeg, F32, radiansToDegrees,
                              "(float radians) Converts an angle in radians to degrees.");

// The same conversion that MatrixCreate applies to its angle; 180 gives about 3.14159.
SCRIPT_FUNCTION_OF_ONE_NUMBER(mDegToRad, F32, degreesToRadians,
                              "(float degrees) Converts an angle in degrees to radians.");

SCRIPT_FUNCTION(mClamp, F32, 4, 4,
                "(float number, float min, float max) Returns number kept within min and max; min wins when it "
                "is above max.")
{
   // With limits 0 and 10, 12 gives 10 and -3 gives 0. With min 10 above max 1, the number 5 gives
   // 10.
   return clampF32(args.getFloat(0), args.getFloat(1), args.getFloat(2));
}

SCRIPT_GROUP_END(GeneralMath);

#undef SCRIPT_FUNCTION_OF_ONE_NUMBER
