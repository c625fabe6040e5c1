// The scene window's debug drawing through the current GL context: each shape
// one primitive in the colour given, which stays current after it.
#include "K2D/window/k2dGLDebugDraw.h"

#include "math/color.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"

#include <cmath>

namespace
{
void drawVertices(GLenum mode, const Point2F* vertices, U32 count, const ColorF& colour)
{
   glColor3f(colour.red, colour.green, colour.blue);
   glBegin(mode);
   for (U32 i = 0; i < count; ++i)
      glVertex2f(vertices[i].x, vertices[i].y);
   glEnd();
}
} // namespace

void k2dGLDebugDraw::drawPolygon(const Point2F* vertices, U32 count, const ColorF& colour)
{
   drawVertices(GL_LINE_LOOP, vertices, count, colour);
}

void k2dGLDebugDraw::drawSolidPolygon(const Point2F* vertices, U32 count, const ColorF& colour)
{
   drawVertices(GL_POLYGON, vertices, count, colour);
}

void k2dGLDebugDraw::drawCircle(const Point2F& centre, F32 radius, const ColorF& colour)
{
   // One vertex a degree, starting at the bottom of the circle (y grows
   // downwards on screen).
   glColor3f(colour.red, colour.green, colour.blue);
   glBegin(GL_LINE_LOOP);
   glVertex2f(centre.x, centre.y + radius);
   for (F32 angle = 0; angle < 2 * kPiF32; angle += 0.017453292f)
      glVertex2f(centre.x - radius * std::sin(angle), centre.y + radius * std::cos(angle));
   glEnd();
}

void k2dGLDebugDraw::drawSegments(const Point2F* ends, U32 count, const ColorF& colour)
{
   drawVertices(GL_LINES, ends, count, colour);
}
