// The physics record's debug drawings in real frames, through the scene
// window's GL debug drawing and an orthographic view of 10 pixels per world
// unit (y down, as the scene's):
// the collision shape of each detection mode with its vertex squares, and a
// contact history of an overlap and a forward record with their arrows.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "K2D/physics/k2dCollisionStatus.h"
#include "K2D/physics/k2dPhysics.h"
#include "K2D/window/k2dGLDebugDraw.h"
#include "console/console.h"
#include "platform/glBinding.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr S32 WindowSide = 320;
constexpr F32 PixelsPerUnit = 10;

class PhysicsDrawing : public OpenGLWindowFixture
{
protected:
   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      glViewport(0, 0, WindowSide, WindowSide);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(0, WindowSide / PixelsPerUnit, WindowSide / PixelsPerUnit, 0, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
   }

   // Whether the pixel of a world point, or one next to it, has the colour:
   // a one-pixel line along a pixel edge lights either side of it.
   bool litNear(F32 worldX, F32 worldY, const Pixel& colour) const
   {
      const S32 x = S32(std::lround(worldX * PixelsPerUnit));
      const S32 y = S32(std::lround(worldY * PixelsPerUnit));
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (windowPixel(x + dx, y + dy) == colour)
               return true;
      return false;
   }

   // Whether nothing at all was drawn within a pixel of a world point.
   bool darkNear(F32 worldX, F32 worldY) const
   {
      const S32 x = S32(std::lround(worldX * PixelsPerUnit));
      const S32 y = S32(std::lround(worldY * PixelsPerUnit));
      for (S32 dy = -1; dy <= 1; ++dy)
         for (S32 dx = -1; dx <= 1; ++dx)
            if (windowPixel(x + dx, y + dy) != Black)
               return false;
      return true;
   }

   static std::string at(F32 x, F32 y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

   k2dGLDebugDraw draw;
};

// A 10 x 10 body centred at (16, 16): its box runs from 11 to 21 both ways.
void makeBody(k2dPhysics& record, S32 detection, F32 rotation)
{
   record.resetForOwner(nullptr, "drawn");
   record.setSize(Point2F(10, 10));
   record.setCollisionCircleSuperscribed(false);
   ASSERT_TRUE(record.setCollisionDetection(detection));
   record.setPosition(Point2F(16, 16));
   record.setRotation(rotation);
}

TEST_F(PhysicsDrawing, ABoxBodyIsGreenEdgesWithYellowVertexSquaresOutlinedInGreen)
{
   k2dPhysics record;
   makeBody(record, k2dPhysics::DetectPolygon, 0);
   record.drawCollisionShape(draw);
   glFinish();

   // The middle of each edge.
   for (const Point2F& edge : {Point2F(16, 11), Point2F(21, 16), Point2F(16, 21), Point2F(11, 16)})
      EXPECT_TRUE(litNear(edge.x, edge.y, Green)) << at(edge.x, edge.y);
   // Each corner's square spans 0.8 units: yellow inside, a green rim.
   for (const Point2F& corner : {Point2F(11, 11), Point2F(21, 11), Point2F(21, 21), Point2F(11, 21)})
   {
      for (F32 dx : {-0.2f, 0.2f})
         for (F32 dy : {-0.2f, 0.2f})
            EXPECT_EQ(Yellow, windowPixel(S32(std::lround((corner.x + dx) * PixelsPerUnit)),
                                    S32(std::lround((corner.y + dy) * PixelsPerUnit))))
               << at(corner.x + dx, corner.y + dy);
      for (const Point2F& rim : {Point2F(-0.4f, 0), Point2F(0.4f, 0), Point2F(0, -0.4f), Point2F(0, 0.4f)})
         EXPECT_TRUE(litNear(corner.x + rim.x, corner.y + rim.y, Green)) << at(corner.x + rim.x, corner.y + rim.y);
      EXPECT_TRUE(darkNear(corner.x - 0.7f, corner.y - 0.7f)) << at(corner.x, corner.y);
   }
   EXPECT_TRUE(darkNear(16, 16));
   EXPECT_TRUE(darkNear(16, 9));
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(PhysicsDrawing, ATurnedBoxIsDrawnAtItsWorldVertices)
{
   k2dPhysics record;
   makeBody(record, k2dPhysics::DetectPolygon, 45);
   record.drawCollisionShape(draw);
   glFinish();

   // Turned by 45 degrees the corners lie 7.07 units from the centre along
   // the axes.
   const F32 reach = 5 * std::sqrt(2.0f);
   for (const Point2F& corner : {Point2F(16 + reach, 16), Point2F(16, 16 + reach), Point2F(16 - reach, 16),
                                 Point2F(16, 16 - reach)})
      EXPECT_TRUE(litNear(corner.x, corner.y, Yellow)) << at(corner.x, corner.y);
   EXPECT_TRUE(litNear(16 + reach / 2, 16 - reach / 2, Green));
   EXPECT_TRUE(darkNear(11, 11));
   EXPECT_TRUE(darkNear(21, 21));
}

TEST_F(PhysicsDrawing, EachDetectionModeDrawsItsShapes)
{
   const struct
   {
      S32 detection;
      bool circle;
      bool polygon;
   } modes[] = {
      {k2dPhysics::DetectFull, true, true},
      {k2dPhysics::DetectCircle, true, false},
      {k2dPhysics::DetectPolygon, false, true},
      {k2dPhysics::DetectCustom, false, false},
   };
   const F32 pi = 3.14159265f;
   for (const auto& mode : modes)
   {
      SCOPED_TRACE(k2dPhysics::collisionDetectionText(mode.detection));
      glClear(GL_COLOR_BUFFER_BIT);
      k2dPhysics record;
      makeBody(record, mode.detection, 0);
      ASSERT_FLOAT_EQ(5, record.getCollisionCircleRadius());
      record.drawCollisionShape(draw);
      glFinish();

      // The circle's outline at its radius of 5, away from the box's edges
      // and corners; nothing half a unit inside or outside it.
      for (S32 step = 0; step < 8; ++step)
      {
         const F32 angle = (F32(step) + 0.5f) * pi / 4;
         const F32 dx = std::cos(angle);
         const F32 dy = std::sin(angle);
         EXPECT_EQ(mode.circle, litNear(16 + 5 * dx, 16 + 5 * dy, Green)) << step;
         EXPECT_TRUE(darkNear(16 + 4.5f * dx, 16 + 4.5f * dy)) << step;
      }
      // A corner's square, and a point of an edge two units from the circle.
      EXPECT_EQ(mode.polygon, litNear(11, 11, Yellow));
      EXPECT_EQ(mode.polygon, litNear(12, 21, Green));
      EXPECT_TRUE(darkNear(16, 16));
   }
}

// An overlap record (red) and a forward record (green) in one history of
// two: each an arrow of 5 units along its normal from the source contact
// with two strokes of 1.5 at its tip, a box of half side 1 around the source
// contact and a cross of that size over the destination contact.
TEST_F(PhysicsDrawing, AContactHistoryDrawsArrowsBoxesAndCrosses)
{
   Con::writeVariable("$pref::K2D::contactHistoryMax", "2");
   k2dPhysics record;
   record.resetForOwner(nullptr, "history");
   record.setContactHistoryEnabled(true);
   k2dPhysics other;
   other.resetForOwner(nullptr, "other");

   k2dCollisionStatus overlap;
   overlap.collided = overlap.overlapped = true;
   overlap.sourcePhysics = &record;
   overlap.destinationPhysics = &other;
   overlap.normal = Point2F(0, -1);
   overlap.contactCount = 1;
   overlap.sourceContacts[0] = Point2F(8, 20);
   overlap.destinationContacts[0] = Point2F(8, 25);
   k2dPhysics::recordContact(overlap);

   k2dCollisionStatus forward = overlap;
   forward.overlapped = false;
   forward.normal = Point2F(1, 0);
   forward.sourceContacts[0] = Point2F(20, 8);
   forward.destinationContacts[0] = Point2F(20, 13);
   k2dPhysics::recordContact(forward);
   ASSERT_EQ(2u, record.getContactHistory().count());

   record.drawContactHistory(draw);
   glFinish();

   const struct
   {
      const k2dCollisionStatus& record;
      const Pixel& colour;
   } drawn[] = {{overlap, Red}, {forward, Green}};
   for (const auto& each : drawn)
   {
      const Point2F from = each.record.sourceContacts[0];
      const Point2F to = each.record.destinationContacts[0];
      const Point2F n = each.record.normal;
      // The shaft and the tip.
      for (F32 along : {2.0f, 3.5f, 4.9f})
         EXPECT_TRUE(litNear(from.x + n.x * along, from.y + n.y * along, each.colour)) << along;
      EXPECT_TRUE(darkNear(from.x + n.x * 6, from.y + n.y * 6));
      // The two strokes leave the tip backwards at 30 degrees to either side:
      // half-way along each, 0.65 back and 0.375 aside.
      const Point2F tip = from + n * 5;
      const Point2F side(-n.y, n.x);
      for (F32 aside : {0.375f, -0.375f})
      {
         const Point2F stroke = tip - n * 0.65f + side * aside;
         EXPECT_TRUE(litNear(stroke.x, stroke.y, each.colour)) << at(stroke.x, stroke.y);
      }
      EXPECT_TRUE(darkNear(tip.x - n.x * 0.65f + side.x * 1.2f, tip.y - n.y * 0.65f + side.y * 1.2f));
      // The box's four edges around the source contact, and nothing inside
      // it off the shaft.
      for (const Point2F& edge : {Point2F(-1, 0.5f), Point2F(1, 0.5f), Point2F(0.5f, -1), Point2F(0.5f, 1)})
         EXPECT_TRUE(litNear(from.x + edge.x, from.y + edge.y, each.colour)) << at(edge.x, edge.y);
      EXPECT_TRUE(darkNear(from.x - n.x * 0.5f + side.x * 0.5f, from.y - n.y * 0.5f + side.y * 0.5f));
      // The cross's two diagonals over the destination contact, whose
      // square's edges stay dark.
      for (const Point2F& diagonal : {Point2F(0.5f, 0.5f), Point2F(-0.5f, -0.5f), Point2F(0.5f, -0.5f),
                                      Point2F(-0.5f, 0.5f), Point2F(0, 0)})
         EXPECT_TRUE(litNear(to.x + diagonal.x, to.y + diagonal.y, each.colour)) << at(diagonal.x, diagonal.y);
      EXPECT_TRUE(darkNear(to.x, to.y - 1));
      EXPECT_TRUE(darkNear(to.x - 1, to.y));
   }
   EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
} // namespace
