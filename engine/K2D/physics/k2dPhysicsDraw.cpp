// The physics record's two debug drawings, in world coordinates through the
// current GL context's fixed-function pipeline: the collision shape, and the
// contact history as arrows along each contact's normal.
#include "K2D/physics/k2dPhysics.h"

#include "console/console.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"

#include <algorithm>
#include <cmath>

namespace
{
const F32 vertexSquareHalf = 0.4f;

void drawCircle(const Point2F& centre, F32 radius)
{
   glBegin(GL_LINE_LOOP);
   glVertex2f(centre.x, centre.y + radius);
   for (F32 angle = 0; angle < 2 * kPiF32; angle += 0.017453292f)
      glVertex2f(centre.x - radius * std::sin(angle), centre.y + radius * std::cos(angle));
   glEnd();
}

void drawSquare(GLenum mode, F32 left, F32 top, F32 right, F32 bottom)
{
   glBegin(mode);
   glVertex2f(left, top);
   glVertex2f(right, top);
   glVertex2f(right, bottom);
   glVertex2f(left, bottom);
   glEnd();
}

Point2F rotatedByDegrees(const Point2F& p, F32 degrees)
{
   Point2F turned = p;
   turned.rotateByDegrees(degrees);
   return turned;
}
} // namespace

void k2dPhysics::drawCollisionShape() const
{
   const bool circle = mCollisionDetection == DetectFull || mCollisionDetection == DetectCircle;
   const bool polygon = mCollisionDetection == DetectFull || mCollisionDetection == DetectPolygon;
   glColor3f(0, 1, 0);
   if (circle)
      drawCircle(mPosition, mCollisionCircleRadius);
   const U32 count = mCollisionPolygon.count();
   if (!polygon || count == 0)
      return;
   Point2F world[MaxPolygonVertices];
   for (U32 i = 0; i < count; ++i)
   {
      mCollisionPolygon[i].transformBy(world[i], mRotationMatrix);
      world[i] = world[i] + mPosition;
   }
   glBegin(GL_LINE_LOOP);
   for (U32 i = 0; i < count; ++i)
      glVertex2f(world[i].x, world[i].y);
   glEnd();
   for (U32 i = 0; i < count; ++i)
   {
      const F32 left = world[i].x - vertexSquareHalf;
      const F32 right = world[i].x + vertexSquareHalf;
      const F32 top = world[i].y - vertexSquareHalf;
      const F32 bottom = world[i].y + vertexSquareHalf;
      glColor3f(1, 1, 0);
      drawSquare(GL_QUADS, left, top, right, bottom);
      glColor3f(0, 1, 0);
      drawSquare(GL_LINE_LOOP, left, top, right, bottom);
   }
}

void k2dPhysics::drawContactHistory() const
{
   if (mContactHistory.isEmpty())
      return;
   const F32 arrowLength = std::max(Con::readFloatVariable("$pref::K2D::contactHistoryArrowLength", 5), 1.0f);
   const F32 headLength = 0.3f * arrowLength;
   const F32 box = std::max(0.1f * arrowLength, 1.0f);
   glBegin(GL_LINES);
   for (const k2dCollisionStatus& record : mContactHistory)
   {
      if (record.overlapped)
         glColor3ub(255, 0, 0);
      else
         glColor3ub(0, 255, 0);
      const Point2F arrow = record.normal * arrowLength;
      const Point2F back = record.normal * -headLength;
      const Point2F strokeA = rotatedByDegrees(back, -30);
      const Point2F strokeB = rotatedByDegrees(back, 30);
      for (U32 i = 0; i < std::min(record.contactCount, k2dCollisionStatus::MaxContacts); ++i)
      {
         const Point2F from = record.sourceContacts[i];
         const Point2F tip = from + arrow;
         glVertex2f(from.x, from.y);
         glVertex2f(tip.x, tip.y);
         glVertex2f(tip.x, tip.y);
         glVertex2f(tip.x + strokeA.x, tip.y + strokeA.y);
         glVertex2f(tip.x, tip.y);
         glVertex2f(tip.x + strokeB.x, tip.y + strokeB.y);

         const F32 x0 = from.x - box;
         const F32 x1 = from.x + box;
         const F32 y0 = from.y - box;
         const F32 y1 = from.y + box;
         glVertex2f(x0, y0);
         glVertex2f(x1, y0);
         glVertex2f(x1, y0);
         glVertex2f(x1, y1);
         glVertex2f(x1, y1);
         glVertex2f(x0, y1);
         glVertex2f(x0, y1);
         glVertex2f(x0, y0);

         const Point2F to = record.destinationContacts[i];
         glVertex2f(to.x - box, to.y - box);
         glVertex2f(to.x + box, to.y + box);
         glVertex2f(to.x - box, to.y + box);
         glVertex2f(to.x + box, to.y - box);
      }
   }
   glEnd();
}
