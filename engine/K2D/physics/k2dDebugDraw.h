// k2dDebugDraw: where the physics record draws its debug shapes, in world
// units. The physics layer declares it and draws nothing itself: the window
// showing the scene supplies the drawing, through the scene's render view.
#pragma once

#include "math/point2.h"
#include "platform/types.h"

struct ColorF;

class k2dDebugDraw
{
public:
   // The closed outline through the vertices, in their order.
   virtual void drawPolygon(const Point2F* vertices, U32 count, const ColorF& colour) = 0;
   // The convex polygon through the vertices, filled.
   virtual void drawSolidPolygon(const Point2F* vertices, U32 count, const ColorF& colour) = 0;
   virtual void drawCircle(const Point2F& centre, F32 radius, const ColorF& colour) = 0;
   // Separate lines, one from each even point to the point after it.
   virtual void drawSegments(const Point2F* ends, U32 count, const ColorF& colour) = 0;

protected:
   ~k2dDebugDraw() = default;
};
