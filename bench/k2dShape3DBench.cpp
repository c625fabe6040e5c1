// Shape objects in a scene window under Xvfb (800 x 600, llvmpipe): 50
// objects in a 10 x 5 grid, each showing a 1,000-triangle skinned shape that
// plays a cyclic sequence turning its middle bone.
// - K2DShape3DFrame: the window's render of the scene, each frame finished;
//   anchor K2DShape3DFrameAnchor: the same 50 instances drawn by hand in the
//   same viewports, each with its depth reset and orthographic projection.
//   Target: at most 1.15 x.
// - K2DShape3DTick: a 32 ms scene tick; anchor K2DShape3DTickAnchor: each
//   instance's thread advanced and the instance animated directly.
#include "benchConsole.h"
#include "benchWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/shape3D/k2dShape3D.h"
#include "K2D/window/k2dSceneWindow.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "dgl/bitmapResources.h"
#include "dgl/dgl.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "qs/qsShapeInstance.h"
#include "qs/qsThread.h"
#include "support/scratchFolder.h"
#include "support/shapeFixtures.h"
#include "support/shapeWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
const int Objects = 50;
const int Columns = 20;
const int Rows = 25;

// A grid of 20 x 25 quads (1,000 triangles) standing in the x-z plane,
// its rows weighted to the bar's three bones, and "wave" turning the middle
// bone through four keyframes.
ShapeModel::Shape skinnedGrid()
{
   using namespace ShapeModel;
   // The fixture's bar supplies the skeleton the skin hangs on. Its first mesh is emptied and
   // refilled below, so the per-vertex arrays and the bone weights have to grow in step, one entry
   // per vertex.
   Shape s = ShapeFixtures::skinnedBar(24);
   s.radius = 2;
   s.boundsMin = Vec3{-0.5f, -0.5f, 0};
   s.boundsMax = Vec3{0.5f, 0.5f, 2};
   Mesh& skin = s.meshes[0];
   skin.initialVerts.clear();
   skin.initialNorms.clear();
   skin.tverts.clear();
   skin.vertexIndex.clear();
   skin.boneIndex.clear();
   skin.weights.clear();
   skin.indices.clear();
   // Both loops include their upper limit, since 20 x 25 quads need 21 x 26 corners: 546 vertices.
   // x runs from -0.5 to 0.5 and z from 0 to 2, matching the bounds set above.
   for (int y = 0; y <= Rows; ++y)
      for (int x = 0; x <= Columns; ++x)
      {
         const int vertex = int(skin.initialVerts.size());
         skin.initialVerts.push_back(Vec3{float(x) / Columns - 0.5f, 0, 2.0f * float(y) / Rows});
         skin.initialNorms.push_back(Vec3{0, -1, 0});
         skin.tverts.push_back(Vec2{float(x) / Columns, float(y) / Rows});
         skin.vertexIndex.push_back(vertex);
         // Integer division splits the 26 vertex rows into three bands: rows 0 to 8 give bone 0, 9
         // to 17 bone 1 and 18 to 25 bone 2. Dividing by Rows instead would give the last row 3,
         // past the third bone.
         skin.boneIndex.push_back(y * 3 / (Rows + 1));
         skin.weights.push_back(1);
      }
   skin.vertsPerFrame = int32_t(skin.initialVerts.size());
   for (int y = 0; y < Rows; ++y)
      for (int x = 0; x < Columns; ++x)
      {
         // The quad's corners as vertex numbers, a row being Columns + 1 = 21 vertices long. For x
         // = 0, y = 1 they are 21, 22, 42 and 43. The highest number is 545, well within 16 bits.
         const uint16_t a = uint16_t(y * (Columns + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + Columns + 1),
                        d = uint16_t(c + 1);
         for (uint16_t i : {a, c, b, b, c, d, a, b, c, b, d, c})
            skin.indices.push_back(i);
      }
   skin.primitives = {Primitive{0, uint16_t(skin.indices.size() / 2), 0}};
   skin.indices.resize(skin.indices.size() / 2);
   s.names.push_back("wave");
   Sequence wave;
   // Taken after the push above, so it is the index of "wave" itself.
   wave.name = int32_t(s.names.size()) - 1;
   wave.flags = 0x10;
   wave.keyframes = 4;
   wave.duration = 1;
   // Bit 1 stands for node 1, the middle bone. As one node turns, the rotation list below needs
   // just one entry per keyframe, four in all.
   wave.rotation[0] = 1u << 1;
   // Unit quaternions scaled to 16 bits, w last: rest, about 28 degrees one way around z, rest,
   // then the same the other way. 8000 and 31775 are chosen together so that the length stays near
   // 32767.
   s.nodeRotations = {Quat{0, 0, 0, 32767}, Quat{0, 0, 8000, 31775}, Quat{0, 0, 0, 32767}, Quat{0, 0, -8000, 31775}};
   s.sequences = {wave};
   return s;
}

// What the benchmarks and their anchors share. objects, instances, threads and viewports run in
// parallel: entry i of each belongs to the same grid place, so they must be filled together.
struct ShapeScene
{
   ScratchFolder folder;
   ResourceRef shape;
   k2dSceneGraph* scene = nullptr;
   k2dSceneWindow* window = nullptr;
   std::vector<k2dShape3D*> objects;
   std::vector<QSShapeInstance*> instances;
   std::vector<QSThread*> threads;
   std::vector<RectI> viewports;
};

// Builds the scene objects and, beside them, the bare instances the anchors use. Returns null if
// no window opens, but aborts if the shape or its sequence fails to load, as the timings would
// then measure nothing useful.
ShapeScene* makeScene()
{
   if (!openBenchWindow())
      return nullptr;
   auto* s = new ShapeScene;
   Platform::setWorkingDirectory(s->folder.path().c_str());
   s->folder.writeFile("grid.qsf", writeShapeFile(skinnedGrid(), 24));
   // Another benchmark in the same program may have started the manager already.
   if (!ResManager::exists())
      ResManager::startUp();
   // Registered before the load below, which needs a loader for the file's type.
   registerBitmapResourceTypes();
   registerShapeResourceType();
   ResManager::addSearchPath(s->folder.path().c_str(), false);
   s->shape = ResourceRef(ResManager::loadResource("grid.qsf"));
   if (!s->shape.as<QSShape>())
      std::abort();

   s->scene = new k2dSceneGraph;
   s->scene->addToSimulation();
   s->window = new k2dSceneWindow;
   s->window->addToSimulation();
   s->window->resize(Point2I(0, 0), benchWindowSize);
   s->window->setSceneGraph(s->scene);
   // 80 x 60 units over 800 x 600 pixels makes ten pixels a unit, with the origin at pixel (400,
   // 300). The viewports below rely on both numbers.
   s->window->setCurrentCameraPosition(0, 0, 80, 60);
   // Objects of 7 x 10 units on an 8 x 12 grid: 70 x 100 pixels each.
   for (int i = 0; i < Objects; ++i)
   {
      auto* object = new k2dShape3D;
      object->addToSimulation();
      object->setSize(Point2F(7, 10));
      object->setPosition(Point2F(F32(i % 10) * 8 - 36, F32(i / 10) * 12 - 24));
      if (!object->setShape("grid.qsf") || !object->playAnimation("wave", F32(i) / Objects, 0))
         std::abort();
      object->setShapeRotation(Point3F(0, 0, 0.3f));
      s->scene->addToScene(object, false);
      s->objects.push_back(object);

      auto* instance = new QSShapeInstance(s->shape, true);
      QSThread* thread = instance->addThread();
      // The same starting phase as the object's playAnimation, i / 50 of the cycle, so the two
      // sides begin in matching poses.
      instance->setSequence(thread, 0, F32(i) / Objects);
      s->instances.push_back(instance);
      s->threads.push_back(thread);
      // The object's top left corner in pixels. Object 0 is centred at (-36, -24), which gives
      // left 400 - 395 = 5 and top 300 - 290 = 10. A change to the camera, size or spacing above
      // must be repeated here.
      const S32 left = 400 + S32((F32(i % 10) * 8 - 36 - 3.5f) * 10);
      const S32 top = 300 + S32((F32(i / 10) * 12 - 24 - 5) * 10);
      s->viewports.push_back(RectI(left, top, 70, 100));
   }
   return s;
}

// The scene, made at the first call; null, with the benchmark skipped,
// without a desktop.
ShapeScene* shapeScene(benchmark::State& state)
{
   // A failed attempt is kept as null too, so later benchmarks skip without trying again.
   static ShapeScene* scene = makeScene();
   if (!scene)
      state.SkipWithError("no desktop to draw on");
   return scene;
}

// The anchor leaves the viewport on its last object, hence the reset to the whole window.
void clearFrame()
{
   DGL::setRenderViewport(RectI(Point2I(0, 0), benchWindowSize));
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// What the object's draw does around the instance, made by hand.
void drawByHand(QSShapeInstance& instance, const RectI& viewport, const Matrix4F& rotation)
{
   const QSShape& shape = *instance.getShape();
   DGL::setRenderViewport(viewport);
   glEnable(GL_SCISSOR_TEST);
   // GL counts scissor rows from the bottom, viewports here from the top: top 10 and height 100 in
   // a drawable 600 high become 490.
   glScissor(viewport.point.x, DGL::drawableHeight() - viewport.point.y - viewport.extent.y, viewport.extent.x,
             viewport.extent.y);
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   // Resets the depth under this viewport alone. With identity matrices the fan covers it exactly,
   // GL_ALWAYS overwrites whatever depth is there, and the colour mask keeps the picture
   // untouched.
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_ALWAYS);
   glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
   glBegin(GL_TRIANGLE_FAN);
   glVertex3f(-1, -1, 0);
   glVertex3f(-1, 1, 0);
   glVertex3f(1, 1, 0);
   glVertex3f(1, -1, 0);
   glEnd();
   glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
   glMatrixMode(GL_PROJECTION);
   const F32 halfX = (shape.mBounds.max.x - shape.mBounds.min.x) / 2;
   const F32 halfY = (shape.mBounds.max.y - shape.mBounds.min.y) / 2;
   // The fan left a depth of 0.5. With this near and far, points within a radius of the centre
   // fall between 0 and 2/11, so the shape passes the depth test in front of it.
   DGL::setProjection(-halfX, halfX, -halfY, halfY, -shape.mRadius, 10 * shape.mRadius, true);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   DGL::multiplyCurrentMatrix(&rotation);
   // Issued last, so applied to the vertices first: the shape turns about its own centre.
   glTranslatef(-shape.mCenter.x, -shape.mCenter.y, -shape.mCenter.z);
   glDepthFunc(GL_LEQUAL);
   instance.render();
   // The modelview matrix is current here, so it is popped before switching to the projection.
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   glDisable(GL_DEPTH_TEST);
   glDisable(GL_SCISSOR_TEST);
}

// The lit pixels of the frame just drawn: both frames should cover as much.
F64 litPixels()
{
   std::vector<U8> pixels(size_t(benchWindowSize.x) * size_t(benchWindowSize.y) * 4);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadPixels(0, 0, benchWindowSize.x, benchWindowSize.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
   F64 lit = 0;
   // A pixel counts once if its red, green or blue is not zero. Alpha is left out because the
   // clear sets it to 1.
   for (size_t i = 0; i < pixels.size(); i += 4)
      lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
   return lit;
}

void K2DShape3DFrame(benchmark::State& state)
{
   ShapeScene* s = shapeScene(state);
   if (!s)
      return;
   for (auto _ : state)
   {
      clearFrame();
      s->window->renderControl(Point2I(0, 0), RectI(Point2I(0, 0), benchWindowSize));
      // Waits for the drawing to end, so that its cost falls inside the timed frame and not just
      // that of issuing the calls.
      glFinish();
   }
   state.counters["drawn"] = F64(s->scene->getDebugStats().actualRenders);
   state.counters["lit"] = litPixels();
}
BENCHMARK(K2DShape3DFrame)->Unit(benchmark::kMillisecond);

void K2DShape3DFrameAnchor(benchmark::State& state)
{
   ShapeScene* s = shapeScene(state);
   if (!s)
      return;
   Matrix4F rotation;
   // Every object was given the same rotation, so the first one's serves for all 50.
   s->objects[0]->getShapeQuaternion().toMatrix(rotation);
   for (auto _ : state)
   {
      clearFrame();
      for (int i = 0; i < Objects; ++i)
         drawByHand(*s->instances[size_t(i)], s->viewports[size_t(i)], rotation);
      glFinish();
   }
   state.counters["lit"] = litPixels();
}
BENCHMARK(K2DShape3DFrameAnchor)->Unit(benchmark::kMillisecond);

void K2DShape3DTick(benchmark::State& state)
{
   ShapeScene* s = shapeScene(state);
   if (!s)
      return;
   for (auto _ : state)
      s->scene->processTick();
}
BENCHMARK(K2DShape3DTick)->Unit(benchmark::kMicrosecond);

void K2DShape3DTickAnchor(benchmark::State& state)
{
   ShapeScene* s = shapeScene(state);
   if (!s)
      return;
   for (auto _ : state)
      for (int i = 0; i < Objects; ++i)
      {
         // Advance first, then animate, so the pose is worked out for the new time. The sequence
         // lasts one second, so a cycle takes 31.25 of these steps.
         s->threads[size_t(i)]->advanceTime(0.032f);
         s->instances[size_t(i)]->animate();
      }
}
BENCHMARK(K2DShape3DTickAnchor)->Unit(benchmark::kMicrosecond);
} // namespace
