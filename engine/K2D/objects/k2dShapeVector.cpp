// The shape vector's polygon and colours, its fields, its state copy and its
// "2DSV" block (version 1).
#include "K2D/objects/k2dShapeVector.h"

#include "K2D/core/k2dTextElements.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"

#include <cmath>
#include <vector>

DEFINE_SCRIPT_CLASS(k2dShapeVector);

namespace
{
const k2dStreamBlock shapeVectorBlock("k2dShapeVector", "2DSV", {{1, false}});

// The cast is unchecked: the object must be a k2dShapeVector, which holds for the setters of
// fields declared by this class.
k2dShapeVector* shapeOf(ConsoleObject* object)
{
   return static_cast<k2dShapeVector*>(object);
}

// Unit-space coordinates: finite and within -1 .. 1.
bool inUnitRange(const Point2F& point)
{
   return std::isfinite(point.x) && std::isfinite(point.y) && point.x >= -1 && point.x <= 1 && point.y >= -1 &&
          point.y <= 1;
}

// Shared by setPolyCustom and loadStream; operation is the method name shown in the message.
void reportCoordinateRange(const char* operation, const Point2F& point)
{
   Con::printWarning("k2dShapeVector::%s() - Invalid Polygon Coordinate range; Must be -1 to +1! '(%f,%f)'",
                     operation, F64(point.x), F64(point.y));
}
} // namespace

// Builds a field setter whose body can use self and data. The lambda captures nothing, so the
// leading + turns it into a plain function pointer. It returns false whether or not the body
// accepted the value; a refusal shows only as the called method's warning.
#define K2D_SHAPE_SETTER(body)                                                                                     \
   +[](ConsoleObject* object, const char* data) -> bool {                                                         \
      k2dShapeVector* self = shapeOf(object);                                                                      \
      body;                                                                                                        \
      return false;                                                                                                \
   }

k2dShapeVector::k2dShapeVector() = default;

void k2dShapeVector::declareFields()
{
   Parent::declareFields();
   using This = k2dShapeVector;
   // The vertex count is half the number of elements, rounded down. An odd list is still refused:
   // 5 elements give 2 vertices, and setPolyCustom then expects 4 elements and finds 5. An empty
   // list, or a single element, gives 0 vertices and is refused as well.
   registerGuardedField("PolyList", TypePoint2FVector, fieldOffset(&This::mPolygon),
                        K2D_SHAPE_SETTER(self->setPolyCustom(countTextElements(data) / 2, data)), &valueUnchanged,
                        "The polygon in the object's unit space, x and y of each vertex.");
   registerGuardedField("LineColor", TypeColorF, fieldOffset(&This::mLineColour),
                        K2D_SHAPE_SETTER(self->setLineColourString(data)), &valueUnchanged,
                        "The outline's colour: red green blue [alpha].");
   registerGuardedField("FillColor", TypeColorF, fieldOffset(&This::mFillColour),
                        K2D_SHAPE_SETTER(self->setFillColourString(data)), &valueUnchanged,
                        "The interior's colour: red green blue [alpha].");
   registerGuardedField("FillMode", TypeBool, fieldOffset(&This::mFillMode),
                        K2D_SHAPE_SETTER(self->setFillMode(parseBool(data))), &valueUnchanged,
                        "Whether the interior is filled.");
}

// The flips are part of the render polygon's factors, so the parent must store them before the
// rebuild reads them back.
void k2dShapeVector::setFlip(bool flipX, bool flipY)
{
   Parent::setFlip(flipX, flipY);
   rebuildRenderPolygon();
}

// The rebuild takes the half size from the physics, so the parent's call has to come first.
void k2dShapeVector::setSize(const Point2F& size)
{
   Parent::setSize(size);
   rebuildRenderPolygon();
}

// Scales each unit-space vertex by polygon scale, half size and flip sign. With half size (10, 5),
// scale (0.5, 0.5) and an x flip the factor is (-5, 2.5), so vertex (1, -1) becomes (-5, -2.5).
// Whatever changes the polygon, the scale, the size or a flip must call this, or the object is
// drawn with its old shape. Position and rotation are left to renderObject.
void k2dShapeVector::rebuildRenderPolygon()
{
   const Point2F& half = getPhysics().getHalfSize();
   const Point2F factor(mPolyScale.x * half.x * (getFlipX() ? -1.0f : 1.0f),
                        mPolyScale.y * half.y * (getFlipY() ? -1.0f : 1.0f));
   mRenderPolygon.setCount(mPolygon.count());
   for (U32 i = 0; i < mPolygon.count(); ++i)
      mRenderPolygon[i] = Point2F(mPolygon[i].x * factor.x, mPolygon[i].y * factor.y);
}

// --- Polygon ---------------------------------------------------------------------

bool k2dShapeVector::setPolyPrimitive(U32 vertexCount)
{
   // Refused before the polygon is cleared, so the old one survives, and the divisions by
   // vertexCount below never see zero.
   if (vertexCount == 0)
   {
      Con::printWarning("k2dShapeVector::setPolyPrimitive() - Vertex count must be greater than zero!");
      return false;
   }
   mPolygon.clear();
   if (vertexCount == 1)
      mPolygon.pushBack(Point2F(0, 0));
   else if (vertexCount == 4)
   {
      // The square is written out so that it fills the whole unit area; the circle formula below
      // would put its corners at about 0.707 on each axis.
      mPolygon.pushBack(Point2F(-1, -1));
      mPolygon.pushBack(Point2F(1, -1));
      mPolygon.pushBack(Point2F(1, 1));
      mPolygon.pushBack(Point2F(-1, 1));
   }
   else
   {
      // Vertices lie on the unit circle, one step apart. The angle starts at half a step and grows
      // before its first use, so the first vertex is at one and a half steps. For 3 vertices the
      // step is 120 degrees and the vertices are at 180, 300 and 420 degrees, the first being
      // about (-1, 0).
      const F32 step = 2.0f * kPiF32 / F32(vertexCount);
      F32 angle = kPiF32 / F32(vertexCount);
      for (U32 i = 0; i < vertexCount; ++i)
      {
         angle += step;
         mPolygon.pushBack(Point2F(cosF32(angle), sinF32(angle)));
      }
   }
   rebuildRenderPolygon();
   return true;
}

bool k2dShapeVector::setPolyCustom(U32 vertexCount, const char* points)
{
   if (vertexCount == 0)
   {
      Con::printWarning("k2dShapeVector::setPolyCustom() - Vertex count must be greater than zero!");
      return false;
   }
   const U32 found = countTextElements(points);
   // Doubled in 64 bits because a large count would wrap in 32: 2147483648 times 2 would become 0
   // and match an empty text. Passing this test also bounds the allocation below by the length of
   // the text.
   if (U64(found) != U64(vertexCount) * 2)
   {
      Con::printWarning("k2dShapeVector::setPolyCustom() - Invalid Custom Polygon Items '%u'; expected '%llu'!", found,
                        static_cast<unsigned long long>(U64(vertexCount) * 2));
      return false;
   }
   // The vertices are parsed into a separate list, so a bad coordinate halfway through leaves the
   // current polygon whole.
   std::vector<Point2F> read(vertexCount);
   for (U32 i = 0; i < vertexCount; ++i)
   {
      read[i] = Point2F(getTextElement(points, 2 * i).toFloat(), getTextElement(points, 2 * i + 1).toFloat());
      if (!inUnitRange(read[i]))
      {
         reportCoordinateRange("setPolyCustom", read[i]);
         return false;
      }
   }
   mPolygon.setCount(vertexCount);
   for (U32 i = 0; i < vertexCount; ++i)
      mPolygon[i] = read[i];
   rebuildRenderPolygon();
   return true;
}

bool k2dShapeVector::setPolyScale(const Point2F& scale)
{
   // Written as a negated comparison so that NaN, for which every comparison is false, is refused
   // too.
   if (!(scale.x > 0) || !(scale.y > 0))
   {
      Con::printWarning("k2dShapeVector::setPolyScale() - Polygon Scales must be greater than zero! '%f,%f'.",
                        F64(scale.x), F64(scale.y));
      return false;
   }
   if (scale.x > 1 || scale.y > 1)
   {
      Con::printWarning("k2dShapeVector::setPolyScale() - Polygon Scales cannot be greater than one! '%f,%f'.",
                        F64(scale.x), F64(scale.y));
      return false;
   }
   mPolyScale = scale;
   rebuildRenderPolygon();
   return true;
}

// Five decimals per coordinate: (0.5, -1) gives "0.50000 -1.00000 ". Coordinates stay within -1 to
// 1, so a vertex fits easily in the buffer. An empty polygon gives an empty text.
std::string k2dShapeVector::getPoly() const
{
   std::string text;
   char point[96];
   for (const Point2F& vertex : mPolygon)
   {
      formatString(point, sizeof(point), "%0.5f %0.5f ", F64(vertex.x), F64(vertex.y));
      text += point;
   }
   return text;
}

// --- Colours ---------------------------------------------------------------------

bool k2dShapeVector::setLineColourString(const char* text)
{
   if (!elementsToColorF(text, mLineColour))
   {
      Con::printWarning("k2dShapeVector::setLineColourString() - Invalid Number of Elements! (%s)", text);
      return false;
   }
   return true;
}

bool k2dShapeVector::setFillColourString(const char* text)
{
   if (!elementsToColorF(text, mFillColour))
   {
      Con::printWarning("k2dShapeVector::setFillColourString() - Invalid Number of Elements! (%s)", text);
      return false;
   }
   return true;
}

// --- Copies and streams --------------------------------------------------------------

void k2dShapeVector::copyStateTo(SimObject* targetObject)
{
   // Null when the target is of another class; the parent's copy still runs then, and only the
   // shape's own state is skipped.
   auto* target = dynamic_cast<k2dShapeVector*>(targetObject);
   const bool registered = target && target->isRegistered();
   Parent::copyStateTo(targetObject);
   // The copy raises the target's "onAdd", which may delete it.
   if (!target || (registered && !target->isRegistered()))
      return;
   // Fill mode and colours play no part in the render polygon, so plain assignment is enough,
   // while setPolyCustom does its own rebuild. When this object has no vertices the target keeps
   // the polygon it had.
   target->mFillMode = mFillMode;
   target->mFillColour = mFillColour;
   target->mLineColour = mLineColour;
   // Through the text, as a script would copy it: the points keep five decimals.
   if (!mPolygon.isEmpty())
      target->setPolyCustom(mPolygon.count(), getPoly().c_str());
}

bool k2dShapeVector::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   // A shape block already written in this pass counts as success and is not written twice.
   if (k2dStreamBlock::alreadySaved(mShapeLastSavePass, savePass))
      return true;
   // The order is header, vertex count, scale, fill mode, fill colour, line colour, then the
   // vertices. loadStream reads in the same order, so both must change together.
   if (!shapeVectorBlock.writeHeader(stream) || !stream.write(U32(mPolygon.count())) ||
       !k2dWritePoint(stream, mPolyScale) || !stream.write(mFillMode) || !stream.writeColorF(mFillColour) ||
       !stream.writeColorF(mLineColour))
      return false;
   for (const Point2F& vertex : mPolygon)
      if (!k2dWritePoint(stream, vertex))
         return false;
   return true;
}

bool k2dShapeVector::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                                U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !shapeVectorBlock.readHeader(stream, version))
      return false;
   // Everything is read into locals and assigned only once the whole block has proved good. A
   // failure leaves this class's members as they were, though the parent's part has been loaded by
   // then.
   U32 count = 0;
   Point2F scale;
   bool fill = false;
   ColorF fillColour;
   ColorF lineColour;
   // The count is checked last, when only the vertices of this block remain to be read, at eight
   // bytes each: 40 bytes left allow at most 5. This keeps a damaged count from causing a huge
   // allocation.
   if (!stream.read(&count) || !k2dReadPoint(stream, scale) || !stream.read(&fill) ||
       !stream.readColorF(&fillColour) || !stream.readColorF(&lineColour) || count > streamBytesLeft(stream) / 8)
   {
      shapeVectorBlock.reportInvalid();
      return false;
   }
   std::vector<Point2F> points(count);
   for (Point2F& point : points)
   {
      if (!k2dReadPoint(stream, point))
      {
         shapeVectorBlock.reportInvalid();
         return false;
      }
      if (!inUnitRange(point))
      {
         reportCoordinateRange("loadStream", point);
         return false;
      }
   }
   mPolyScale = scale;
   mFillMode = fill;
   mFillColour = fillColour;
   mLineColour = lineColour;
   // A count of 0 is accepted here, unlike in setPolyCustom, and leaves an empty polygon that
   // renderObject does not draw.
   mPolygon.setCount(count);
   for (U32 i = 0; i < count; ++i)
      mPolygon[i] = points[i];
   // Done last, since it needs the new scale and vertices as well as the size and flips the parent
   // holds after its own load.
   rebuildRenderPolygon();
   return true;
}
