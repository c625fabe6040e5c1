// The argument helpers of every 2-D binding. An element of a script text is a
// run of characters other than blank, tab and newline, so doubled blanks make
// no empty element (unlike the list functions' words). Elements are handed
// out as views into the caller's text, never copied into shared storage.
#pragma once

#include "math/color.h"
#include "math/point2.h"
#include "math/point3.h"
#include "math/rect.h"
#include "platform/types.h"

struct k2dTextElement
{
   const char* text = "";
   U32 length = 0;

   bool isEmpty() const { return length == 0; }
   // The element read as the language reads a number; an empty one reads 0.
   F32 toFloat() const;
   S32 toInt() const;
};

U32 countTextElements(const char* text);
// The index-th element, or an empty view when the text has fewer.
k2dTextElement getTextElement(const char* text, U32 index);

// Points and rectangles from consecutive elements starting at first: all zero
// when the text has too few elements.
Point2F elementsToPoint2F(const char* text, U32 first);
Point3F elementsToPoint3F(const char* text, U32 first);
RectI elementsToRectI(const char* text, U32 first);
// A colour of three or four elements in one text, alpha 1 when left out;
// false, leaving colour alone, for fewer than three.
bool elementsToColorF(const char* text, ColorF& colour);

// value as "%f" writes it (C locale), into out of size bytes; the length.
U32 formatFloatFixed(char* out, U32 size, F32 value);
// A point as a binding's result text, "%f %f".
const char* formatPointResult(const Point2F& point);
