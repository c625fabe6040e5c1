// The script text forms of the math types: parsing from one text holding every
// component or from one argument per component, and formatting back. A refused
// argument count prints the type's message and leaves the value as it was;
// components missing at the end of a single text keep their values.
#pragma once

#include "math/box3.h"
#include "math/matrix4.h"
#include "math/point2.h"
#include "math/point3.h"
#include "math/point4.h"
#include "math/rect.h"

bool parsePoint2I(S32 argc, const char* const* argv, Point2I& value);
bool parsePoint2F(S32 argc, const char* const* argv, Point2F& value);
bool parsePoint3F(S32 argc, const char* const* argv, Point3F& value);
bool parsePoint4F(S32 argc, const char* const* argv, Point4F& value);
bool parseRectI(S32 argc, const char* const* argv, RectI& value);
bool parseRectF(S32 argc, const char* const* argv, RectF& value);
// The translation column (elements 3, 7, 11) and element 15. A single text
// starts from (0, 0, 0, 1); two to four arguments set those elements in turn.
bool parseMatrixPosition(S32 argc, const char* const* argv, Matrix4F& value);
// Axis and angle in degrees; replaces the 3x3 block, keeping the translation
// and the last row.
bool parseMatrixRotation(S32 argc, const char* const* argv, Matrix4F& value);
// One text only: "xMin yMin zMin xMax yMax zMax".
bool parseBox3F(S32 argc, const char* const* argv, Box3F& value);

void formatPoint2I(const Point2I& value, char* buffer, U32 size);
// Three decimals: "%.3f %.3f".
void formatPoint2F(const Point2F& value, char* buffer, U32 size);
void formatPoint3F(const Point3F& value, char* buffer, U32 size);
void formatPoint4F(const Point4F& value, char* buffer, U32 size);
void formatRectI(const RectI& value, char* buffer, U32 size);
void formatRectF(const RectF& value, char* buffer, U32 size);
// Three numbers, or four when element 15 is not 1.
void formatMatrixPosition(const Matrix4F& value, char* buffer, U32 size);
// The unit axis and the angle in degrees.
void formatMatrixRotation(const Matrix4F& value, char* buffer, U32 size);
void formatBox3F(const Box3F& value, char* buffer, U32 size);
