// The logic behind the script math functions, apart from their bindings: the
// seven-number transform texts, Euler angles as an axis-angle, the orthogonal
// basis of a rotation, fixed-decimal text and the clock seed.
#pragma once

#include "math/axisAngle.h"
#include "math/matrix4.h"
#include "math/point3.h"

// Position x y z, rotation axis x y z, rotation angle in radians.
struct TransformF
{
   Point3F position;
   AxisAngleF rotation;
};

// "x y z", missing numbers 0.
Point3F parseVector(const char* text);
// Axis x y z and angle, missing numbers 0.
AxisAngleF parseAxisAngle(const char* text);

// Seven numbers, missing ones 0.
TransformF parseTransform(const char* text);
void formatTransform(const TransformF& transform, char* buffer, U32 size);

// The identity turned by the rotation (axis as given), then moved.
void transformToMatrix(const TransformF& transform, Matrix4F& out);
// The translation, and the rotation with its axis normalised.
TransformF matrixToTransform(const Matrix4F& m);

// Euler angles in radians, through a quaternion.
AxisAngleF eulerToAxisAngle(const Point3F& angles);

// The three columns of the rotation's matrix in turn.
void orthoBasisColumns(const AxisAngleF& rotation, Point3F (&columns)[3]);

// value with decimals digits after the point (0 to 9; any other count gives 9).
void formatFloatLength(F32 value, S32 decimals, char* buffer, U32 size);

// The monotonic clock in milliseconds, cut to 32 bits: the seed of a
// setRandomSeed without an argument.
S32 clockRandomSeed();
