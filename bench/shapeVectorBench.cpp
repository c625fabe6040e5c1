// Shape vectors on the desktop (Xvfb with Mesa): a whole frame of 5,000
// filled triangles with their outlines in an 800 x 600 view, the median of
// five runs, beside a bare loop making the same GL calls (a GL_POLYGON fill
// and its GL_LINES outline per triangle, in its own pushed matrix) without a
// scene.
#include "benchConsole.h"
#include "benchWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/objects/k2dShapeVector.h"
#include "platform/glBinding.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr U32 kTriangles = 5000;

// Triangles 8 units wide on a grid over the window, turned this way and that.
struct TriangleScene
{
   TriangleScene()
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      for (U32 i = 0; i < kTriangles; ++i)
      {
         auto* shape = new k2dShapeVector;
         shape->addToSimulation();
         shape->setSize(Point2F(8, 8));
         shape->setPosition(Point2F(F32((i % 100) * 8 + 4), F32((i / 100) % 75 * 8 + 4)));
         shape->setRotation(F32((i * 37) % 360));
         shape->setPolyCustom(3, "0 -1 1 1 -1 1");
         shape->setFillMode(true);
         shape->setFillColour(ColorF(0, 0, 1, 0.5f));
         shape->updateSpatialConfig(true);
         scene->addToScene(shape, false);
         shapes.push_back(shape);
      }
   }

   static TriangleScene& get()
   {
      static TriangleScene scene;
      return scene;
   }

   k2dSceneGraph* scene = nullptr;
   std::vector<k2dShapeVector*> shapes;
};

void BM_ShapeVectorFrame(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop to draw on");
      return;
   }
   TriangleScene& triangles = TriangleScene::get();
   const RectF view(0, 0, F32(benchWindowSize.x), F32(benchWindowSize.y));
   k2dDebugStats stats;
   for (auto _ : state)
   {
      beginSceneFrame();
      triangles.scene->renderView(view, U32(-1), U32(-1), stats);
      endSceneFrame();
   }
   state.counters["drawn"] = F64(stats.actualRenders);
}
BENCHMARK(BM_ShapeVectorFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_ShapeVectorFrameFloor(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop to draw on");
      return;
   }
   TriangleScene& triangles = TriangleScene::get();
   for (auto _ : state)
   {
      beginSceneFrame();
      for (const k2dShapeVector* shape : triangles.shapes)
      {
         const k2dPointList& points = shape->getRenderPolygon();
         const Point2F& position = shape->getPhysics().getRenderPosition();
         glDisable(GL_TEXTURE_2D);
         glPushMatrix();
         glTranslatef(position.x, position.y, 0);
         glRotatef(shape->getPhysics().getRenderRotation(), 0, 0, 1);
         glEnable(GL_BLEND);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
         glColor4f(0, 0, 1, 0.5f);
         glBegin(GL_POLYGON);
         for (const Point2F& point : points)
            glVertex2f(point.x, point.y);
         glEnd();
         glColor4f(1, 1, 1, 1);
         glBegin(GL_LINES);
         for (U32 i = 0; i < points.count(); ++i)
         {
            const Point2F& from = points[i == 0 ? points.count() - 1 : i - 1];
            glVertex2f(from.x, from.y);
            glVertex2f(points[i].x, points[i].y);
         }
         glEnd();
         glPopMatrix();
      }
      glDisable(GL_BLEND);
      endSceneFrame();
   }
}
BENCHMARK(BM_ShapeVectorFrameFloor)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
} // namespace
