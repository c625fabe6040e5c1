// Shape vectors in real frames of a scene window on a canvas: the fill lies
// inside the polygon and the outline on its edges, flips mirror it, the
// polygon scale shrinks it, the fill blends as the object's blend state says,
// and a path grid's debug arrows sit on the path's nodes turned along it.
#include "k2dFillObject.h"
#include "pixelColours.h"
#include "k2dSceneCanvasFixture.h"

#include "K2D/astar/pathGrid2d.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/objects/k2dShapeVector.h"
#include "console/objects/simManager.h"

#include <string>
#include <vector>

namespace
{
class ShapeVectorDrawing : public K2DSceneCanvasFixture
{
protected:
   ShapeVectorDrawing() : K2DSceneCanvasFixture("ShapeScene", "ShapeView") {}

   // A 20 x 20 shape at the origin with a blue fill and a red outline.
   static k2dShapeVector* makeShape(const char* points)
   {
      run(std::string("new k2dShapeVector(Shown) { scenegraph = ShapeScene; Size = \"20 20\"; PolyList = \"") + points +
          "\"; FillMode = 1; FillColor = \"0 0 1\"; LineColor = \"1 0 0\"; };");
      auto* shape = dynamic_cast<k2dShapeVector*>(Sim::lookupObject("Shown"));
      EXPECT_NE(nullptr, shape);
      return shape;
   }

   // The pixel of a world point.
   static Pixel at(F32 x, F32 y) { return windowPixel(S32(320 + x * 10), S32(240 + y * 10)); }
   // Whether a pixel within two of the world point's has the colour: a line
   // along a pixel edge lights either side of it.
   static bool litNear(F32 x, F32 y, const Pixel& colour)
   {
      for (S32 dy = -2; dy <= 2; ++dy)
         for (S32 dx = -2; dx <= 2; ++dx)
            if (windowPixel(S32(320 + x * 10) + dx, S32(240 + y * 10) + dy) == colour)
               return true;
      return false;
   }
   // Whether every pixel within two of the world point's is black.
   static bool darkNear(F32 x, F32 y)
   {
      for (S32 dy = -2; dy <= 2; ++dy)
         for (S32 dx = -2; dx <= 2; ++dx)
            if (windowPixel(S32(320 + x * 10) + dx, S32(240 + y * 10) + dy) != Black)
               return false;
      return true;
   }
};
} // namespace

TEST_F(ShapeVectorDrawing, FillsInsideTheTriangleAndOutlinesItsEdges)
{
   k2dShapeVector* shape = makeShape("0 -1 1 1 -1 1");
   // Without points nothing is drawn, not even the bounds it asks for.
   run("new k2dShapeVector(Empty) { scenegraph = ShapeScene; Position = \"20 -15\"; Size = \"10 10\"; };"
       "Empty.setDebugOn(1);");
   frame();
   EXPECT_TRUE(darkNear(20, -20));
   EXPECT_TRUE(darkNear(25, -15));
   EXPECT_EQ(Blue, at(0, 4));
   EXPECT_EQ(Blue, at(-4, 8));
   // The bottom edge at y = 10, the slanted ones through (5, 0) and (-5, 0).
   EXPECT_TRUE(litNear(0, 10, Red));
   EXPECT_TRUE(litNear(5, 0, Red));
   EXPECT_TRUE(litNear(-5, 0, Red));
   EXPECT_EQ(Black, at(8, -8));
   EXPECT_EQ(Black, at(0, 14));

   shape->setFillMode(false);
   frame();
   EXPECT_EQ(Black, at(0, 4));
   EXPECT_TRUE(litNear(0, 10, Red));
   // Texturing stays off after a shape vector drew.
   EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(ShapeVectorDrawing, FlipsMirrorAndThePolygonScaleShrinks)
{
   // A right triangle with its right angle at the top left.
   k2dShapeVector* shape = makeShape("-1 -1 1 -1 -1 1");
   frame();
   EXPECT_EQ(Blue, at(-7, -2));
   EXPECT_EQ(Black, at(7, -2));

   shape->setFlip(true, false);
   frame();
   EXPECT_EQ(Black, at(-7, -2));
   EXPECT_EQ(Blue, at(7, -2));

   shape->setFlip(false, false);
   ASSERT_TRUE(shape->setPolyScale(Point2F(0.5f, 0.5f)));
   frame();
   EXPECT_EQ(Blue, at(-4, -4));
   EXPECT_EQ(Black, at(-7, -7));
   EXPECT_TRUE(litNear(-5, -2, Red));
}

TEST_F(ShapeVectorDrawing, TheFillBlendsAsTheObjectsBlendStateSays)
{
   // A white square behind the shape.
   auto* back = new FillObject;
   ASSERT_TRUE(back->addToSimulation());
   back->setSize(Point2F(40, 40));
   back->setLayer(1);
   dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("ShapeScene"))->addToScene(back, false);
   k2dShapeVector* shape = makeShape("-1 -1 1 -1 1 1 -1 1");
   shape->setFillAlpha(0.5f);
   frame();
   const Pixel blended = at(0, 0);
   EXPECT_NEAR(128, blended[0], 2);
   EXPECT_NEAR(128, blended[1], 2);
   EXPECT_EQ(255, blended[2]);

   shape->setBlendingEnabled(false);
   frame();
   EXPECT_EQ(Blue, at(0, 0));
}

TEST_F(ShapeVectorDrawing, DebugArrowsSitOnThePathsNodesTurnedAlongIt)
{
   // A 3 x 3 layer of 10 x 10 tiles about the origin; the path runs along y = 0.
   run("$pathLayer = ShapeScene.getGlobalTileMap().createTileLayer(3, 3, 10, 10); $pathLayer.setSize(\"30 30\");"
       "new pathGrid2d(ShownGrid) { scenegraph = ShapeScene; };"
       "ShownGrid.setTileLayer($pathLayer); ShownGrid.setDebugDraw(1);"
       "$shownPath = ShownGrid.createPath(\"-10 0\", \"10 0\", 0, 0);");
   auto* grid = dynamic_cast<pathGrid2d*>(Sim::lookupObject("ShownGrid"));
   ASSERT_NE(nullptr, grid);
   ASSERT_EQ(3u, grid->getArrowCount());
   frame();
   for (F32 x : {-10.0f, 0.0f, 10.0f})
   {
      // Pointing to +x: 2.5 units long across x, 1.25 wide across y.
      for (const Point2F& inside : {Point2F(x, 0), Point2F(x + 1, 0), Point2F(x - 2, 1)})
      {
         const Pixel pixel = at(inside.x, inside.y);
         EXPECT_EQ(0, pixel[0]) << inside.x << " " << inside.y;
         EXPECT_EQ(0, pixel[1]) << inside.x << " " << inside.y;
         EXPECT_GT(pixel[2], 32) << inside.x << " " << inside.y;
      }
      // Where an arrow pointing up would reach.
      EXPECT_EQ(Black, at(x, 2)) << x;
      EXPECT_EQ(Black, at(x, -2)) << x;
   }
   grid->clearSymbols();
   frame();
   EXPECT_EQ(Black, at(0, 0));
}
