// Building a billboard detail under Xvfb (llvmpipe, two threads): the 26
// images of 64 x 64 that 8 equator steps, one polar step and the poles ask
// for, each a snapshot installed as a texture.
// - BillboardBuild against BillboardSnapshots (the same 26 snapshots of the
//   same instance at the same directions and size, made directly): target
//   at most 1.2x.
#include "glBenchContext.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/glBinding.h"
#include "qs/qsLastDetail.h"
#include "qs/qsShapeInstance.h"
#include "support/scratchFolder.h"
#include "support/shapeFixtures.h"
#include "support/shapeWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Both benchmarks share one scene, built on the first call of billboardScene from textures and a
// cube shape written to a scratch folder. They pass the same steps, angle and side to QSLastDetail
// or to snapshotDetail, so the difference in time is the work around the snapshots.
const U32 EquatorSteps = 8;
const U32 PolarSteps = 1;
const F32 PolarAngle = 3.14159265f / 8;
const U32 Side = 64;

struct BillboardScene
{
   ScratchFolder folder;
   bool hasContext = false;
   ResourceRef shape;
   std::unique_ptr<QSShapeInstance> instance;
};

void writeSolidPicture(const ScratchFolder& folder, const char* name, U8 red)
{
   GBitmap picture(8, 8, false, GBitmap::RGB);
   for (U32 y = 0; y < 8; ++y)
      for (U32 x = 0; x < 8; ++x)
      {
         U8* p = picture.pixelAddress(x, y);
         p[0] = red;
         p[1] = 90;
         p[2] = 30;
      }
   folder.writeFile(name, "");
   FileStream out;
   if (!out.openFile((folder / name).c_str(), File::Write) || !picture.encodePng(out))
      std::abort();
}

BillboardScene& billboardScene()
{
   static BillboardScene* scene = nullptr;
   if (scene)
      return *scene;
   scene = new BillboardScene;
   // Only recorded here: the shape is loaded even without a context, and ready() then turns the
   // benchmark away.
   scene->hasContext = GLBench::startShapeDrawing();
   writeSolidPicture(scene->folder, "shapes/cube.png", 200);
   writeSolidPicture(scene->folder, "shapes/cubeSide.png", 60);
   scene->folder.writeFile("shapes/billboardCube.qsf", writeShapeFile(ShapeFixtures::texturedCube(24), 24));
   ResManager::addSearchPath(scene->folder.path().c_str(), false);
   scene->shape = ResourceRef(ResManager::loadResource((scene->folder / "shapes/billboardCube.qsf").c_str()));
   if (!scene->shape.as<QSShape>())
      std::abort();
   scene->instance.reset(new QSShapeInstance(scene->shape, true));
   return *scene;
}

// SkipWithError marks the run as failed but does not leave the benchmark function, so callers must
// return when this is false.
bool ready(benchmark::State& state, const BillboardScene& scene)
{
   if (!scene.hasContext)
      state.SkipWithError("no desktop to draw on");
   return scene.hasContext;
}

void BillboardBuild(benchmark::State& state)
{
   BillboardScene& scene = billboardScene();
   if (!ready(state, scene))
      return;
   for (auto _ : state)
   {
      // The detail is destroyed at the end of each pass, after glFinish, so its teardown is timed
      // along with its construction.
      QSLastDetail detail(scene.instance.get(), EquatorSteps, PolarSteps, PolarAngle, true, 0, Side);
      glFinish();
   }
}
BENCHMARK(BillboardBuild)->Unit(benchmark::kMillisecond);

void BillboardSnapshots(benchmark::State& state)
{
   BillboardScene& scene = billboardScene();
   if (!ready(state, scene))
      return;
   // Worked out before the loop, so only the snapshots are timed. The count is 8 on the equator, 8
   // on either side of it for the one polar step, and 2 poles: 8 + 16 + 2 = 26.
   const std::vector<Matrix4F> cameras = QSLastDetail::cameraMatrices(EquatorSteps, PolarSteps, PolarAngle, true);
   for (auto _ : state)
   {
      // The temporary unique_ptr frees each bitmap at the end of its statement, so the snapshots
      // do not pile up in memory.
      for (const Matrix4F& camera : cameras)
         std::unique_ptr<GBitmap>(scene.instance->snapshotDetail(Side, Side, true, camera, 0, 1.0f, true));
      glFinish();
   }
}
BENCHMARK(BillboardSnapshots)->Unit(benchmark::kMillisecond);
} // namespace
