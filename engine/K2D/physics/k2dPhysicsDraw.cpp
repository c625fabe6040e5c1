// The physics record's two debug drawings, in world coordinates through the
// debug drawing the window supplies: the collision shape, and the contact
// history as arrows along each contact's normal.
#include "K2D/physics/k2dPhysics.h"

#include "K2D/physics/k2dDebugDraw.h"
#include "console/console.h"
#include "math/color.h"

#include <algorithm>

namespace
{
// Both drawings turn stored physics state into points and pass them to the debug drawing, leaving
// the record unchanged. The shape is built from the current position and rotation matrix, with a
// mark on each polygon vertex. Contact points are used as they stand, and each status record goes
// out as one batch of segments whose colour shows whether it was an overlap.
const F32 vertexSquareHalf = 0.4f;
const ColorF ShapeColour(0, 1, 0);
const ColorF VertexColour(1, 1, 0);
const ColorF OverlapColour(1, 0, 0);
const ColorF ForwardColour(0, 1, 0);

// Turns a copy because rotateByDegrees works in place, so both arrowhead strokes can start from
// the same vector.
Point2F rotatedByDegrees(const Point2F& p, F32 degrees)
{
   Point2F turned = p;
   turned.rotateByDegrees(degrees);
   return turned;
}
} // namespace

void k2dPhysics::drawCollisionShape(k2dDebugDraw& draw) const
{
   // DetectFull sets both flags, so circle and polygon are then drawn together.
   const bool circle = mCollisionDetection == DetectFull || mCollisionDetection == DetectCircle;
   const bool polygon = mCollisionDetection == DetectFull || mCollisionDetection == DetectPolygon;
   if (circle)
      draw.drawCircle(mPosition, mCollisionCircleRadius, ShapeColour);
   const U32 count = mCollisionPolygon.count();
   if (!polygon || count == 0)
      return;
   Point2F world[MaxPolygonVertices];
   for (U32 i = 0; i < count; ++i)
   {
      // Rotation comes before translation: adding the position first would swing the vertices
      // about the world origin.
      mCollisionPolygon[i].transformBy(world[i], mRotationMatrix);
      world[i] = world[i] + mPosition;
   }
   draw.drawPolygon(world, count, ShapeColour);
   for (U32 i = 0; i < count; ++i)
   {
      // A vertex at x = 10 gets a square from 9.6 to 10.4.
      const F32 left = world[i].x - vertexSquareHalf;
      const F32 right = world[i].x + vertexSquareHalf;
      const F32 top = world[i].y - vertexSquareHalf;
      const F32 bottom = world[i].y + vertexSquareHalf;
      const Point2F square[4] = {Point2F(left, top), Point2F(right, top), Point2F(right, bottom),
                                 Point2F(left, bottom)};
      draw.drawSolidPolygon(square, 4, VertexColour);
      draw.drawPolygon(square, 4, ShapeColour);
   }
}

void k2dPhysics::drawContactHistory(k2dDebugDraw& draw) const
{
   if (mContactHistory.isEmpty())
      return;
   const F32 arrowLength = std::max(Con::readFloatVariable("$pref::K2D::contactHistoryArrowLength", 5), 1.0f);
   // Sizes follow the arrow length: 5 gives a head of 1.5 and a box half-width of 1, because 0.5
   // is raised to 1; 20 gives 6 and 2.
   const F32 headLength = 0.3f * arrowLength;
   const F32 box = std::max(0.1f * arrowLength, 1.0f);
   // Per contact: the arrow's shaft and its two strokes, the box round the
   // source contact and the cross over the destination contact.
   constexpr U32 EndsPerContact = 18;
   Point2F ends[EndsPerContact * k2dCollisionStatus::MaxContacts];
   for (const k2dCollisionStatus& record : mContactHistory)
   {
      const Point2F arrow = record.normal * arrowLength;
      const Point2F back = record.normal * -headLength;
      const Point2F strokeA = rotatedByDegrees(back, -30);
      const Point2F strokeB = rotatedByDegrees(back, 30);
      U32 count = 0;
      // Capping the count keeps the copies within ends, which has room for MaxContacts contacts.
      for (U32 i = 0; i < std::min(record.contactCount, k2dCollisionStatus::MaxContacts); ++i)
      {
         const Point2F from = record.sourceContacts[i];
         const Point2F tip = from + arrow;
         const F32 x0 = from.x - box;
         const F32 x1 = from.x + box;
         const F32 y0 = from.y - box;
         const F32 y1 = from.y + box;
         const Point2F to = record.destinationContacts[i];
         const Point2F contactEnds[EndsPerContact] = {
            from, tip, tip, tip + strokeA, tip, tip + strokeB,
            Point2F(x0, y0), Point2F(x1, y0), Point2F(x1, y0), Point2F(x1, y1),
            Point2F(x1, y1), Point2F(x0, y1), Point2F(x0, y1), Point2F(x0, y0),
            Point2F(to.x - box, to.y - box), Point2F(to.x + box, to.y + box),
            Point2F(to.x - box, to.y + box), Point2F(to.x + box, to.y - box)};
         std::copy(contactEnds, contactEnds + EndsPerContact, ends + count);
         count += EndsPerContact;
      }
      // The buffer is reused for the next record, so this one's segments must be drawn before the
      // loop moves on.
      if (count != 0)
         draw.drawSegments(ends, count, record.overlapped ? OverlapColour : ForwardColour);
   }
}
