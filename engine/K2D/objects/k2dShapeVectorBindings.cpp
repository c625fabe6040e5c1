// The script methods of shape vectors: the polygon, its scale, and the line
// and fill colours.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/objects/k2dShapeVector.h"
#include "console/console.h"
#include "platform/platformString.h"

namespace
{
// Gives all four components at five decimals, alpha included, so a colour of half grey reads
// "0.50000 0.50000 0.50000 1.00000". The two colour getters share it.
const char* formatColour(const ColorF& colour)
{
   char* text = Con::reserveResultText(256);
   // The limit must match the size reserved above, or the text could run past its buffer.
   formatString(text, 256, "%0.5f %0.5f %0.5f %0.5f", F64(colour.red), F64(colour.green), F64(colour.blue),
                F64(colour.alpha));
   return text;
}
} // namespace

// Both scales arrive inside one text argument, so the elements are counted here rather than by the
// script's argument check. The range check is left to setPolyScale, whose result is dropped: a
// script learns of a refusal only from the console warning.
K2D_SCRIPT_METHOD(k2dShapeVector, setPolyScale, void, 3, 3,
                  "(widthScale / [heightScale]) Scales the polygon within the object's area; each scale above 0 "
                  "and at most 1.\n@return No return value.")
{
   const char* text = args.text(0);
   const U32 count = countTextElements(text);
   // An empty text would otherwise be read as a scale, so it gets its own message and the polygon
   // scale stays as it is.
   if (count == 0)
   {
      Con::printWarning("k2dShapeVector::setPolyScale() - Invalid number of parameters!");
      return;
   }
   const F32 width = getTextElement(text, 0).toFloat();
   // A single element serves both axes: "0.5" gives (0.5, 0.5), while "0.5 0.25" gives (0.5,
   // 0.25). Elements after the second are ignored.
   object->setPolyScale(Point2F(width, count > 1 ? getTextElement(text, 1).toFloat() : width));
}

// A count of 0 is refused with a warning by the object's method and keeps the present polygon; the
// script gets no result either way.
K2D_SCRIPT_SETTER(k2dShapeVector, setPolyPrimitive, U32,
                  "(vertexCount) A regular polygon of that many vertices (1 a point, 4 a square).\n"
                  "@return No return value.",
                  object->setPolyPrimitive(value))

K2D_SCRIPT_METHOD(k2dShapeVector, setPolyCustom, void, 4, 4,
                  "(vertexCount, \"x1 y1 x2 y2 ...\") A polygon of the given vertices, each coordinate from -1 "
                  "to 1.\n@return No return value.")
{
   // A negative count wraps to a large unsigned one and is refused by the element count: -1
   // becomes 4294967295, for which 8589934590 elements are expected. The count must match the text
   // exactly, so extra coordinates are refused, not dropped.
   object->setPolyCustom(U32(args.getInt(0)), args.text(1));
}

// The text has the form setPolyCustom reads, so together with the vertex count it can be handed to
// another shape, as copyStateTo does. Coordinates are rounded to five decimals on the way.
K2D_SCRIPT_GETTER(k2dShapeVector, getPoly, const char*,
                  "() The polygon's vertices, x and y of each.\n@return The vertices as \"x1 y1 x2 y2 ... \".",
                  object->getPoly())

#define K2D_SHAPE_COLOUR_SETTER(name, operation)                                                                   \
   K2D_SCRIPT_METHOD(k2dShapeVector, name, void, 3, 3,                                                             \
                     "(\"Red Green Blue [Alpha]\") Each value from 0.0 to 1.0; the alpha is optional.\n"           \
                     "@return No return value.")                                                                   \
   {                                                                                                               \
      object->operation(args.text(0));                                                                             \
   }

K2D_SHAPE_COLOUR_SETTER(setLineColour, setLineColourString)
K2D_SHAPE_COLOUR_SETTER(setLineColor, setLineColourString)
// The fill colour's British spelling sets the line colour, as it always has.
K2D_SHAPE_COLOUR_SETTER(setFillColour, setLineColourString)
K2D_SHAPE_COLOUR_SETTER(setFillColor, setFillColourString)

K2D_SCRIPT_GETTER(k2dShapeVector, getLineColor, const char*, "() The line colour.\n@return \"Red Green Blue Alpha\".",
                  formatColour(object->getLineColour()))

K2D_SCRIPT_GETTER(k2dShapeVector, getFillColor, const char*, "() The fill colour.\n@return \"Red Green Blue Alpha\".",
                  formatColour(object->getFillColour()))

K2D_SCRIPT_SETTER(k2dShapeVector, setLineAlpha, F32,
                  "(alpha) The line colour's alpha, from 0.0 to 1.0.\n@return No return value.",
                  object->setLineAlpha(value))

K2D_SCRIPT_SETTER(k2dShapeVector, setFillAlpha, F32,
                  "(alpha) The fill colour's alpha, from 0.0 to 1.0.\n@return No return value.",
                  object->setFillAlpha(value))

K2D_SCRIPT_SETTER(k2dShapeVector, setFillMode, bool,
                  "(fill) Whether the polygon's interior is filled.\n@return No return value.",
                  object->setFillMode(value))

K2D_SCRIPT_GETTER(k2dShapeVector, getFillMode, bool,
                  "() Whether the polygon's interior is filled.\n@return The fill mode.",
                  object->getFillMode())
