// Drawing shape instances under Xvfb (llvmpipe, two threads): 50 instances
// of a 2,000-triangle textured shape a frame at 640 x 480, each frame
// finished.
// - ShapeDraw against ShapeDrawHandMade (the same client arrays and
//   glDrawElements calls made by hand with one texture bind): target at most
//   1.2x.
// - ShapeDrawDetailSeparatePass (detail maps in mode 7) against
//   ShapeDrawDetailHandMade (the same calls by hand: the base pass, then the
//   detail pass with the detail texture and its blend set up): at most 1.2x.
#include "glBenchContext.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "qs/qsMaterialList.h"
#include "qs/qsShapeInstance.h"
#include "support/scratchFolder.h"
#include "support/shapeFixtures.h"
#include "support/shapeWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Times the engine's drawing of 50 grid shapes against the same frame issued as direct GL calls,
// with and without a detail texture. drawScene sets up the context, pictures, shapes and instances
// once, and the four benchmarks share them. The engine's frames go through drawInstances and the
// direct ones through drawByHand; both begin with beginFrame, place shapes with placeInstance and
// end in glFinish. They also share GL state, so whatever a frame changes must be put back or set
// again by the next.
const int Instances = 50;
const int Columns = 40;
const int Rows = 25;

ShapeModel::Shape gridShape(bool detailMapped)
{
   using namespace ShapeModel;
   Shape s = ShapeFixtures::singleObject("grid");
   s.radius = 2;
   Mesh m;
   for (int y = 0; y <= Rows; ++y)
      for (int x = 0; x <= Columns; ++x)
      {
         // The grid has 41 x 26 = 1,066 vertices, centred on the origin and one unit wide and
         // high.
         m.verts.push_back(Vec3{float(x) / Columns - 0.5f, float(y) / Rows - 0.5f, 0});
         m.norms.push_back(Vec3{0, 0, 1});
         m.tverts.push_back(Vec2{float(x) / Columns, float(y) / Rows});
      }
   m.vertsPerFrame = int32_t(m.verts.size());
   for (int y = 0; y < Rows; ++y)
      for (int x = 0; x < Columns; ++x)
      {
         // Corners of one cell: a and b on this row, c and d on the next. Cell x = 0, y = 1 gives
         // 41, 42, 82 and 83. Both triangles run clockwise seen from +z, which is why drawByHand
         // sets GL_CW before culling.
         const uint16_t a = uint16_t(y * (Columns + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + Columns + 1),
                        d = uint16_t(c + 1);
         for (uint16_t i : {a, c, b, b, c, d})
            m.indices.push_back(i);
      }
   m.primitives = {Primitive{0, uint16_t(m.indices.size()), 0}};
   s.meshes = {m};
   // With detail mapping on, the first material points at material 1, the grain picture.
   // drawByHand repeats that picture with a texture scale of 4, in step with the 4 given here.
   s.materials = {Material{"tex.png", 3, 0, -1, detailMapped ? 1 : -1, 4, 1}, Material{"grain.png", 3, 1, -1, -1, 1, 1}};
   return s;
}

void writePicture(ScratchFolder& folder, const char* name, U8 shade)
{
   GBitmap picture(64, 64, false, GBitmap::RGBA);
   for (U32 y = 0; y < 64; ++y)
      for (U32 x = 0; x < 64; ++x)
      {
         U8* p = picture.pixelAddress(x, y);
         // Red rises along x and green along y. The shades in use, 40 and 100, peak at 103 and
         // 163, so the bytes do not wrap.
         p[0] = U8(shade + x);
         p[1] = U8(shade + y);
         p[2] = shade;
         p[3] = 255;
      }
   folder.writeFile(name, "");
   FileStream out;
   if (!out.openFile((folder / name).c_str(), File::Write) || !picture.encodePng(out))
      std::abort();
}

struct DrawScene
{
   ScratchFolder folder;
   bool hasContext = false;
   ResourceRef plain;
   ResourceRef detailed;
   std::vector<std::unique_ptr<QSShapeInstance>> plainInstances;
   std::vector<std::unique_ptr<QSShapeInstance>> detailInstances;
};

// Builds the scene on the first call, even when no context could be opened; callers must check
// ready() before drawing.
DrawScene& drawScene()
{
   static DrawScene* scene = nullptr;
   if (scene)
      return *scene;
   scene = new DrawScene;
   // The context comes first because the instances and their textures are set up after it.
   scene->hasContext = GLBench::startShapeDrawing();
   writePicture(scene->folder, "shapes/tex.png", 40);
   writePicture(scene->folder, "shapes/grain.png", 100);
   scene->folder.writeFile("shapes/plainGrid.qsf", writeShapeFile(gridShape(false), 24));
   scene->folder.writeFile("shapes/detailGrid.qsf", writeShapeFile(gridShape(true), 24));
   ResManager::addSearchPath(scene->folder.path().c_str(), false);
   scene->plain = ResourceRef(ResManager::loadResource((scene->folder / "shapes/plainGrid.qsf").c_str()));
   scene->detailed = ResourceRef(ResManager::loadResource((scene->folder / "shapes/detailGrid.qsf").c_str()));
   if (!scene->plain.as<QSShape>() || !scene->detailed.as<QSShape>())
      std::abort();
   for (int i = 0; i < Instances; ++i)
   {
      scene->plainInstances.emplace_back(new QSShapeInstance(scene->plain, true));
      scene->detailInstances.emplace_back(new QSShapeInstance(scene->detailed, true));
   }
   return *scene;
}

void beginFrame()
{
   glViewport(0, 0, 640, 480);
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   // The view is 8 x 6 units over 640 x 480 pixels, so a shape one unit wide covers 80 pixels.
   glOrtho(-4, 4, -3, 3, -10, 10);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   glEnable(GL_DEPTH_TEST);
   // Equal depth has to pass, or the detail pass, which redraws the same triangles, would be
   // rejected.
   glDepthFunc(GL_LEQUAL);
}

// Where instance i stands: a 10 x 5 grid over the view, a little apart in depth.
void placeInstance(int i)
{
   // Instance 49 lands at (3.6, 2.4, 0.49). Columns are 0.8 apart and shapes 1 wide, so neighbours
   // overlap, and the later one is nearer the viewer and wins.
   glTranslatef(F32(i % 10) * 0.8f - 3.6f, F32(i / 10) * 1.2f - 2.4f, F32(i) * 0.01f);
}

void drawInstances(std::vector<std::unique_ptr<QSShapeInstance>>& instances)
{
   beginFrame();
   for (size_t i = 0; i < instances.size(); ++i)
   {
      glPushMatrix();
      placeInstance(int(i));
      instances[i]->render();
      glPopMatrix();
   }
   // Waits until the drawing is done, so the measured time covers rendering and not just the
   // issuing of calls.
   glFinish();
}

// The hand-made frame: the mesh's arrays, one bind, each instance's draw; with
// a detail texture, the same again in the detail pass.
void drawByHand(const QSShape& shape, U32 baseTexture, U32 detailTexture)
{
   const QSMesh& mesh = *shape.getMesh(0);
   beginFrame();
   glEnable(GL_CULL_FACE);
   glFrontFace(GL_CW);
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_NORMAL_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   // These point straight into the loaded mesh's memory, which must stay alive until the draws
   // below have been issued.
   glVertexPointer(3, GL_FLOAT, 0, mesh.mVerts);
   glNormalPointer(GL_FLOAT, 0, mesh.mNorms);
   glTexCoordPointer(2, GL_FLOAT, 0, mesh.mTVerts);
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glColor4f(1, 1, 1, 1);
   const int passes = detailTexture ? 2 : 1;
   for (int pass = 0; pass < passes; ++pass)
   {
      glBindTexture(GL_TEXTURE_2D, pass ? detailTexture : baseTexture);
      if (pass)
      {
         glEnable(GL_BLEND);
         // Gives twice the product of texture and base colour: a texel of 0.5 leaves the base
         // unchanged and 0.25 halves it.
         glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
         // The base pass has already written these depths.
         glDepthMask(GL_FALSE);
         // The scale applies to texture coordinates only; the mode must return to GL_MODELVIEW
         // before placeInstance moves anything.
         glMatrixMode(GL_TEXTURE);
         glLoadIdentity();
         glScalef(4, 4, 1);
         glMatrixMode(GL_MODELVIEW);
      }
      for (int i = 0; i < Instances; ++i)
      {
         glPushMatrix();
         placeInstance(i);
         glDrawElements(GL_TRIANGLES, GLsizei(mesh.mNumIndices), GL_UNSIGNED_SHORT, mesh.mIndices);
         glPopMatrix();
      }
   }
   glMatrixMode(GL_TEXTURE);
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
   glDisable(GL_BLEND);
   // glClear obeys the depth mask, so leaving it off would keep the next frame's depth buffer from
   // being cleared.
   glDepthMask(GL_TRUE);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_CULL_FACE);
   glFrontFace(GL_CCW);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glFinish();
}

// Marks the benchmark as skipped when there is no context. The caller still has to return by
// itself on false.
bool ready(benchmark::State& state, DrawScene& scene)
{
   if (!scene.hasContext)
      state.SkipWithError("no desktop to draw on");
   return scene.hasContext;
}

void setTriangles(benchmark::State& state)
{
   // One frame counts 50 * 40 * 25 * 2 = 100,000 triangles. The detail benchmarks report the same
   // figure, although drawByHand then draws the grid twice.
   state.counters["triangles"] =
      benchmark::Counter(double(state.iterations()) * Instances * Columns * Rows * 2, benchmark::Counter::kIsRate);
}

void ShapeDraw(benchmark::State& state)
{
   DrawScene& scene = drawScene();
   if (!ready(state, scene))
      return;
   for (auto _ : state)
      drawInstances(scene.plainInstances);
   setTriangles(state);
}
BENCHMARK(ShapeDraw)->Unit(benchmark::kMillisecond);

void ShapeDrawHandMade(benchmark::State& state)
{
   DrawScene& scene = drawScene();
   if (!ready(state, scene))
      return;
   // Takes the texture the engine itself loaded, so both sides sample the same picture.
   const U32 texture = scene.plainInstances[0]->getMaterialList()->materialTexture(0).glName();
   for (auto _ : state)
      drawByHand(*scene.plain.as<QSShape>(), texture, 0);
   setTriangles(state);
}
BENCHMARK(ShapeDrawHandMade)->Unit(benchmark::kMillisecond);

void ShapeDrawDetailSeparatePass(benchmark::State& state)
{
   DrawScene& scene = drawScene();
   if (!ready(state, scene))
      return;
   const GLCapabilities saved = gGLCapabilities;
   // Turning multitexture off makes the engine draw the detail in a pass of its own, as drawByHand
   // does. The flag is global, so the saved copy goes back after the loop for the benchmarks that
   // follow.
   gGLCapabilities.arbMultitexture = false;
   for (auto _ : state)
      drawInstances(scene.detailInstances);
   gGLCapabilities = saved;
   setTriangles(state);
}
BENCHMARK(ShapeDrawDetailSeparatePass)->Unit(benchmark::kMillisecond);

void ShapeDrawDetailHandMade(benchmark::State& state)
{
   DrawScene& scene = drawScene();
   if (!ready(state, scene))
      return;
   const QSMaterialList& materials = *scene.detailInstances[0]->getMaterialList();
   // Material 0 is the base and 1 the grain, in gridShape's order. A detail texture name other
   // than 0 is what makes drawByHand run its second pass.
   for (auto _ : state)
      drawByHand(*scene.detailed.as<QSShape>(), materials.materialTexture(0).glName(),
                 materials.materialTexture(1).glName());
   setTriangles(state);
}
BENCHMARK(ShapeDrawDetailHandMade)->Unit(benchmark::kMillisecond);
} // namespace
