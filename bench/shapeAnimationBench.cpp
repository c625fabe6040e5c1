// Animating shape instances, headless: 50 instances of a 100-node shape with
// a 2,000-vertex skin bound to up to 4 bones, each playing 4 threads (two
// non-blend threads at different priorities, two blend threads). A tick
// advances every thread, animates and skins each instance.
// - ShapeAnimationTick against ShapeAnimationPlainAnchor (the same arithmetic
//   written plainly over the same keys: lerp and renormalise, toMatrix,
//   parent and blend multiplies, the weighted skin sum): target at most 1.25x.
// Counters: nodes animated and vertex-bone pairs per second.
#include "benchConsole.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "qs/qsShapeInstance.h"
#include "qs/qsThread.h"
#include "support/scratchFolder.h"
#include "support/shapeWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Times the posing and skinning of a generated shape against the same arithmetic done by hand.
// animatedShape builds the model, and scene() writes it out, loads it back once and shares it
// between the two benchmarks. ShapeAnimationTick drives the engine's threads;
// ShapeAnimationPlainAnchor reads keys, weights and bone data from the same loaded shape but keeps
// its own positions and results. The anchor hard-codes the node ranges, parent rule and start
// positions chosen in animatedShape and scene(), so a change to those must be made in both places.
const int Nodes = 100;
const int Vertices = 2000;
const int BonesPerVertex = 4;
const int Keys = 10;
const int Instances = 50;
const F32 Tick = 1.0f / 30.0f;

ShapeModel::Shape animatedShape()
{
   using namespace ShapeModel;
   Shape s;
   s.names = {"node", "skin", "detail", "walk", "wave", "lean", "nod"};
   for (int i = 0; i < Nodes; ++i)
   {
      // Parents follow the binary heap rule: node 5 hangs off node 2, and node 2 off node 0. A
      // parent's index is below its child's, which lets the anchor build world matrices in one
      // forward pass.
      s.nodes.push_back(Node{0, i == 0 ? -1 : (i - 1) / 2});
      s.defaultRotations.push_back(Quat{});
      s.defaultTranslations.push_back(Vec3{0, 0, 1});
   }
   s.subShapes = {SubShape{0, 0, 0, Nodes, 1, 0}};
   s.objects = {Object{1, 1, 0, -1}};
   s.objectStates = {ObjectState{}};
   s.details = {Detail{2, 0, 0, 10}};
   Mesh skin;
   skin.type = Skin;
   skin.vertsPerFrame = Vertices;
   for (int v = 0; v < Vertices; ++v)
   {
      skin.initialVerts.push_back(Vec3{float(v % 20), float(v / 20), 0});
      skin.initialNorms.push_back(Vec3{0, 0, 1});
      skin.tverts.push_back(Vec2{0, 0});
      for (int b = 0; b < BonesPerVertex; ++b)
      {
         // A vertex's four pairs are pushed together. The anchor clears its sum when the vertex
         // index changes, so interleaving vertices here would break it.
         skin.vertexIndex.push_back(v);
         // Bones are 7 apart and wrap: vertex 99 gets 99, 6, 13 and 20. The four are distinct, and
         // their weights of 0.25 add up to 1.
         skin.boneIndex.push_back((v + b * 7) % Nodes);
         skin.weights.push_back(1.0f / BonesPerVertex);
      }
   }
   for (int n = 0; n < Nodes; ++n)
   {
      skin.transforms.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
      skin.nodeIndex.push_back(n);
   }
   skin.indices = {0, 1, 2};
   skin.primitives = {Primitive{0, 3, 0x10000000u}};
   s.meshes = {skin};

   // Four sequences of Keys keyframes over their own runs of the pools.
   auto addSequence = [&s](int name, uint32_t flags, int priority, int first, int count) {
      Sequence q;
      q.name = name;
      q.flags = flags | 0x10;
      q.keyframes = Keys;
      q.priority = priority;
      // The bases are taken before the keys are pushed, so they mark the start of this sequence's
      // run. Keys lie node by node: node n's key k is at base + (n - first) * Keys + k. The first
      // sequence has 60 nodes of 10 keys, so the second starts at 600.
      q.baseRotation = int32_t(s.nodeRotations.size());
      q.baseTranslation = int32_t(s.nodeTranslations.size());
      for (int n = first; n < first + count; ++n)
      {
         setBit(q.rotation, unsigned(n));
         setBit(q.translation, unsigned(n));
         for (int k = 0; k < Keys; ++k)
         {
            s.nodeRotations.push_back(Quat{int16_t(100 * k), int16_t(50 * n), 0, 32000});
            s.nodeTranslations.push_back(Vec3{float(k) * 0.1f, 0, 1});
         }
      }
      s.sequences.push_back(q);
   };
   // The first two sequences both drive nodes 40 to 59, where priority has to decide, and together
   // they cover 0 to 99. The two with flag 0x8 are the blends.
   addSequence(3, 0, 2, 0, 60);
   addSequence(4, 0, 1, 40, 60);
   addSequence(5, 0x8, 0, 10, 20);
   addSequence(6, 0x8, 0, 70, 20);
   return s;
}

struct Scene
{
   ScratchFolder folder;
   ResourceRef shape;
   std::vector<std::unique_ptr<QSShapeInstance>> instances;
};

// Builds the scene on the first call and returns the same one after that. It is not deleted, and
// thread positions carry on from one run to the next.
Scene& scene()
{
   static Scene* loaded = nullptr;
   if (loaded)
      return *loaded;
   ensureConsoleStarted();
   loaded = new Scene;
   loaded->folder.writeFile("shapes/animated.qsf", writeShapeFile(animatedShape(), 24));
   const std::string path = loaded->folder / "shapes/animated.qsf";
   if (!ResManager::exists())
      ResManager::startUp();
   registerShapeResourceType();
   ResManager::addSearchPath(loaded->folder.path().c_str(), false);
   ResourceObject* object = ResManager::loadResource(path.c_str());
   if (!object || !object->instance)
      std::abort();
   loaded->shape = ResourceRef(object);
   for (int i = 0; i < Instances; ++i)
   {
      loaded->instances.emplace_back(new QSShapeInstance(loaded->shape, false));
      QSShapeInstance& instance = *loaded->instances.back();
      for (S32 s = 0; s < 4; ++s)
      {
         QSThread* thread = instance.addThread();
         // Start positions are staggered so the instances differ: instance 1, thread 2 starts at
         // 0.9. The anchor seeds its own positions with the same formula.
         instance.setSequence(thread, s, F32((i * 7 + s) % 10) / 10.0f);
      }
   }
   return *loaded;
}

QSSkinMesh* skinOf(const QSShapeInstance& instance)
{
   // The unchecked cast relies on animatedShape making mesh 0 a skin.
   return static_cast<QSSkinMesh*>(instance.getShape()->getMesh(0));
}

void setCounters(benchmark::State& state)
{
   // One iteration counts 50 * 100 = 5,000 nodes and 400,000 vertex-bone pairs.
   state.counters["nodes"] =
      benchmark::Counter(double(state.iterations()) * Instances * Nodes, benchmark::Counter::kIsRate);
   state.counters["vertexBones"] = benchmark::Counter(double(state.iterations()) * Instances * Vertices *
                                                         BonesPerVertex,
                                                      benchmark::Counter::kIsRate);
}

void ShapeAnimationTick(benchmark::State& state)
{
   Scene& s = scene();
   for (auto _ : state)
      for (auto& instance : s.instances)
      {
         for (U32 t = 0; t < instance->threadCount(); ++t)
            instance->advanceTime(Tick, instance->getThread(t));
         // The pose depends on the advanced thread positions and the skin on the pose, so this
         // order matters.
         instance->animate();
         instance->updateSkin(skinOf(*instance));
         benchmark::DoNotOptimize(skinOf(*instance)->mVerts);
      }
   setCounters(state);
}
BENCHMARK(ShapeAnimationTick)->Unit(benchmark::kMillisecond);

// The anchor: each instance's pose from the same keys, written out plainly.
struct PlainInstance
{
   F32 positions[4];
   // Holds local transforms first; the parent pass then turns them into world transforms in place.
   std::vector<Matrix4F> transforms = std::vector<Matrix4F>(Nodes);
};

void ShapeAnimationPlainAnchor(benchmark::State& state)
{
   Scene& s = scene();
   const QSShape& shape = *s.shape.as<QSShape>();
   const QSSkinMesh& skin = *skinOf(*s.instances[0]);
   std::vector<PlainInstance> plain(Instances);
   for (int i = 0; i < Instances; ++i)
      for (int q = 0; q < 4; ++q)
         plain[size_t(i)].positions[q] = F32((i * 7 + q) % 10) / 10.0f;
   std::vector<Matrix4F> bones(Nodes);
   std::vector<Point3F> verts(Vertices), norms(Vertices);
   std::vector<const QSThread*> owner(Nodes);

   for (auto _ : state)
      for (PlainInstance& instance : plain)
      {
         S32 first[4], second[4];
         F32 keyPos[4];
         for (int q = 0; q < 4; ++q)
         {
            F32& p = instance.positions[q];
            p += Tick / shape.mSequences[U32(q)].duration;
            p -= F32(S32(p));
            const F32 scaled = p * Keys;
            // The last key blends back into the first: position 0.97 scales to 9.7, giving keys 9
            // and 0 with a fraction of 0.7.
            first[q] = S32(scaled);
            second[q] = (first[q] + 1) % Keys;
            keyPos[q] = scaled - F32(first[q]);
         }
         // Non-blend sequences: the higher priority (0) wins its nodes.
         for (int n = 0; n < Nodes; ++n)
         {
            const int q = n < 60 ? 0 : 1;
            const QSShape::Sequence& seq = shape.mSequences[U32(q)];
            // The second sequence's run begins at node 40, so node 75 is its entry 35 and its keys
            // start 350 past the base.
            const int j = q == 0 ? n : n - 40;
            const S32 base = j * Keys;
            const Quat4F r = QSThreadSteps::interpolate(
               shape.mNodeRotations[U32(seq.baseRotation + base + first[q])].getQuat(),
               shape.mNodeRotations[U32(seq.baseRotation + base + second[q])].getQuat(), keyPos[q]);
            const Point3F& a = shape.mNodeTranslations[U32(seq.baseTranslation + base + first[q])];
            const Point3F& b = shape.mNodeTranslations[U32(seq.baseTranslation + base + second[q])];
            Matrix4F& m = instance.transforms[size_t(n)];
            r.toMatrix(m);
            m.setColumn(3, a + (b - a) * keyPos[q]);
         }
         // Blend deltas multiply onto the fresh local transforms, so this must come after the loop
         // above and before the parents are applied.
         for (int q = 2; q < 4; ++q)
         {
            const QSShape::Sequence& seq = shape.mSequences[U32(q)];
            const int start = q == 2 ? 10 : 70;
            for (int n = start; n < start + 20; ++n)
            {
               const S32 base = (n - start) * Keys;
               Matrix4F delta;
               QSThreadSteps::interpolate(shape.mNodeRotations[U32(seq.baseRotation + base + first[q])].getQuat(),
                                          shape.mNodeRotations[U32(seq.baseRotation + base + second[q])].getQuat(),
                                          keyPos[q])
                  .toMatrix(delta);
               const Point3F& a = shape.mNodeTranslations[U32(seq.baseTranslation + base + first[q])];
               const Point3F& b = shape.mNodeTranslations[U32(seq.baseTranslation + base + second[q])];
               delta.setColumn(3, a + (b - a) * keyPos[q]);
               instance.transforms[size_t(n)].multiplyBy(delta);
            }
         }
         // The root is already in world space. Going upwards, a parent is finished before its
         // children read it; node 5 needs node 2, which is done by then.
         for (int n = 1; n < Nodes; ++n)
         {
            Matrix4F world = instance.transforms[size_t((n - 1) / 2)];
            world.multiplyBy(instance.transforms[size_t(n)]);
            instance.transforms[size_t(n)] = world;
         }
         for (int b = 0; b < Nodes; ++b)
         {
            bones[size_t(b)] = instance.transforms[size_t(skin.mNodeIndex[b])];
            bones[size_t(b)].multiplyBy(skin.mInitialTransforms[b]);
         }
         S32 previous = -1;
         for (U32 e = 0; e < skin.mNumWeights; ++e)
         {
            const S32 v = skin.mVertexIndex[e];
            Point3F p, nrm;
            bones[size_t(skin.mBoneIndex[e])].transformPoint(skin.mInitialVerts[v], p);
            bones[size_t(skin.mBoneIndex[e])].rotateVector(skin.mInitialNorms[v], nrm);
            // The first pair of a vertex clears what the previous instance left there, and later
            // pairs add to it. This works only while a vertex's pairs are adjacent.
            if (v != previous)
            {
               verts[size_t(v)] = Point3F();
               norms[size_t(v)] = Point3F();
               previous = v;
            }
            verts[size_t(v)] = verts[size_t(v)] + p * skin.mWeight[e];
            norms[size_t(v)] = norms[size_t(v)] + nrm * skin.mWeight[e];
         }
         for (Point3F& n : norms)
         {
            const F32 lengthSquared = n.lengthSquared();
            // Normals no longer than 0.1 are left as they are, which avoids dividing by a length
            // near zero.
            if (lengthSquared > 0.01f)
               n = n * (1.0f / std::sqrt(lengthSquared));
         }
         benchmark::DoNotOptimize(verts.data());
         benchmark::DoNotOptimize(norms.data());
      }
   setCounters(state);
}
BENCHMARK(ShapeAnimationPlainAnchor)->Unit(benchmark::kMillisecond);
} // namespace
