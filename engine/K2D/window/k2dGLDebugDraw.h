// k2dGLDebugDraw: the debug drawing a scene window supplies to the scene it
// draws: the physics records' shapes as fixed-function GL lines and polygons,
// in world coordinates inside the window's projection.
#pragma once

#include "K2D/physics/k2dDebugDraw.h"

class k2dGLDebugDraw final : public k2dDebugDraw
{
public:
   void drawPolygon(const Point2F* vertices, U32 count, const ColorF& colour) override;
   void drawSolidPolygon(const Point2F* vertices, U32 count, const ColorF& colour) override;
   void drawCircle(const Point2F& centre, F32 radius, const ColorF& colour) override;
   void drawSegments(const Point2F* ends, U32 count, const ColorF& colour) override;
};
