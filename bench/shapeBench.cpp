// Loading 3-D shape files: a version-24 shape of 200 nodes and 100,000
// vertices (100 objects of 1,000 vertices each) from memory.
// - ShapeLoadV24 against ShapeBytesRead (the same bytes read through the same
//   stream): target at most 3x.
// - ShapeLoadV18 (through the converter) against ShapeLoadV24: target at most 2x.
// - ShapeSecondLoad (loadResource of a loaded shape) against
//   ShapeResourceLookup (lookupResource of the same path): target at most 2x.
#include "benchConsole.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "qs/qsShape.h"
#include "support/scratchFolder.h"
#include "support/shapeWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Times the parsing of a large generated shape from memory and the fetching of a loaded one by
// path. largeShape builds the model, shapeFile keeps its written bytes for each version, and
// loadFromMemory parses them anew in each iteration, with ShapeBytesRead as the plain copy to
// compare against. The path benchmarks share loadedShape, which restarts the resource manager and
// loads the file once before either loop runs.
ShapeModel::Shape largeShape()
{
   using namespace ShapeModel;
   Shape s;
   s.names = {"node", "object", "detail"};
   for (int i = 0; i < 200; ++i)
   {
      s.nodes.push_back(Node{0, i == 0 ? -1 : (i - 1) / 2});
      s.defaultRotations.push_back(Quat{});
      s.defaultTranslations.push_back(Vec3{float(i), 0, 0});
   }
   s.details = {Detail{2, 0, 0, 10}};
   s.materials = {Material{"skin.png", 3, 0, -1, -1, 1, 1}};
   for (int o = 0; o < 100; ++o)
   {
      // The last value, o * 2, runs from 0 to 198 and so stays within the 200 nodes.
      s.objects.push_back(Object{1, 1, o, o * 2});
      s.objectStates.push_back(ObjectState{});
      Mesh m;
      for (int v = 0; v < 1000; ++v)
      {
         m.verts.push_back(Vec3{float(v % 10), float(v / 10), float(o)});
         m.tverts.push_back(Vec2{float(v % 10) / 10, float(v / 10) / 100});
         m.norms.push_back(Vec3{0, 0, 1});
      }
      m.vertsPerFrame = 1000;
      // The vertices form 100 rows of 10, and each strip zigzags between two neighbouring rows.
      // Strip 98 ends at vertex 98 * 10 + 9 + 10 = 999, the last one.
      for (int strip = 0; strip < 99; ++strip)
      {
         const uint16_t start = uint16_t(m.indices.size());
         for (int k = 0; k < 10; ++k)
         {
            m.indices.push_back(uint16_t(strip * 10 + k));
            m.indices.push_back(uint16_t(strip * 10 + k + 10));
         }
         m.primitives.push_back(Primitive{start, 20, 0x40000000u});
      }
      s.meshes.push_back(m);
   }
   s.subShapes = {SubShape{0, 0, 0, 200, 100, 0}};
   return s;
}

// Written on first request and kept, so callers fetch it before their timed loop. The version
// indexes the array directly and must lie between 0 and 24.
const std::string& shapeFile(int version)
{
   static std::string files[25];
   if (files[version].empty())
      files[version] = writeShapeFile(largeShape(), version);
   return files[version];
}

void loadFromMemory(benchmark::State& state, int version)
{
   ensureConsoleStarted();
   std::vector<U8> bytes(shapeFile(version).begin(), shapeFile(version).end());
   for (auto _ : state)
   {
      // A new stream starts at the first byte again. The shape is also destroyed inside the loop,
      // so its teardown is part of the measured time.
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      std::unique_ptr<QSShape> shape(new QSShape);
      if (!shape->read(stream))
         std::abort();
      benchmark::DoNotOptimize(shape.get());
   }
   // Uses this version's own file size, so compare versions by time, not by bytes per second.
   state.SetBytesProcessed(state.iterations() * S64(bytes.size()));
}

void ShapeLoadV24(benchmark::State& state)
{
   loadFromMemory(state, 24);
}
BENCHMARK(ShapeLoadV24)->Unit(benchmark::kMillisecond);

void ShapeLoadV18(benchmark::State& state)
{
   loadFromMemory(state, 18);
}
BENCHMARK(ShapeLoadV18)->Unit(benchmark::kMillisecond);

void ShapeBytesRead(benchmark::State& state)
{
   std::vector<U8> bytes(shapeFile(24).begin(), shapeFile(24).end());
   std::vector<U8> into(bytes.size());
   for (auto _ : state)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      if (!stream.readExactly(U32(into.size()), into.data()))
         std::abort();
      benchmark::DoNotOptimize(into.data());
   }
   state.SetBytesProcessed(state.iterations() * S64(bytes.size()));
}
BENCHMARK(ShapeBytesRead)->Unit(benchmark::kMillisecond);

struct LoadedShape
{
   ScratchFolder folder;
   std::string path;
   ResourceObject* object = nullptr;
};

LoadedShape& loadedShape()
{
   static LoadedShape* loaded = nullptr;
   if (!loaded)
   {
      ensureConsoleStarted();
      loaded = new LoadedShape;
      loaded->folder.writeFile("shapes/large.qsf", shapeFile(24));
      loaded->path = loaded->folder / "shapes/large.qsf";
      ResManager::closeDown();
      // The type and the search path are registered after the restart and before the load that
      // needs them.
      ResManager::startUp();
      registerShapeResourceType();
      ResManager::addSearchPath(loaded->folder.path().c_str(), false);
      // This load is not matched by an unlock, while ShapeSecondLoad unlocks what it loads, so its
      // loop does not give up the fixture's hold.
      loaded->object = ResManager::loadResource(loaded->path.c_str());
      if (!loaded->object || !loaded->object->instance)
         std::abort();
   }
   return *loaded;
}

void ShapeSecondLoad(benchmark::State& state)
{
   LoadedShape& loaded = loadedShape();
   for (auto _ : state)
   {
      ResourceObject* object = ResManager::loadResource(loaded.path.c_str());
      benchmark::DoNotOptimize(object);
      ResManager::unlockResource(object);
   }
}
BENCHMARK(ShapeSecondLoad);

void ShapeResourceLookup(benchmark::State& state)
{
   LoadedShape& loaded = loadedShape();
   for (auto _ : state)
      benchmark::DoNotOptimize(ResManager::lookupResource(loaded.path.c_str()));
}
BENCHMARK(ShapeResourceLookup);
} // namespace
