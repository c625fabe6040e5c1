// The 2-D physics record's hot path, one pair at a time: the swept test of a
// source body against a destination and the RIGID response to what it found,
// for the shapes and motions of bench/physicsScenes.h (bench/physicsCompare.sh
// sets them beside Box2D's), with the heap requests per pair and the size of
// the record.
#include "benchConsole.h"
#include "heapAllocationCounter.h"
#include "physicsScenes.h"

#include "K2D/physics/k2dCollisionStatus.h"
#include "K2D/physics/k2dPhysics.h"

#include <benchmark/benchmark.h>

namespace
{
using PhysicsScenes::Body;

void shapeBody(k2dPhysics& record, const Body& body)
{
   record.resetForOwner(nullptr, nullptr);
   record.setSize(Point2F(PhysicsScenes::BodySize, PhysicsScenes::BodySize));
   if (body.shape == PhysicsScenes::Shape::Circle)
   {
      // The circle inside the 10 x 10 body: radius 5, as Box2D's.
      record.setCollisionCircleSuperscribed(false);
      record.setCollisionDetection(k2dPhysics::DetectCircle);
   }
   else
      record.setCollisionDetection(k2dPhysics::DetectPolygon);
   record.setCollisionResponse(k2dPhysics::ResponseRigid);
   record.setRotation(body.rotation);
}

// The response moves the bodies and changes their speeds: every pass starts
// them again where the pair puts them.
void placeBody(k2dPhysics& record, const Body& body)
{
   record.setPosition(Point2F(body.x, body.y));
   record.setLinearVelocity(Point2F(body.velocityX, body.velocityY));
   record.setAngularVelocity(0);
}

bool collideOnce(k2dPhysics& source, k2dPhysics& destination, F32 elapsed, k2dCollisionStatus& status)
{
   status = k2dCollisionStatus();
   status.destinationPhysics = &destination;
   status.solveSource = true;
   status.solveDestination = true;
   if (!source.calculateCollision(elapsed, status))
      return false;
   k2dPhysics::resolveCollision(status);
   return true;
}

void pairBench(benchmark::State& state, const PhysicsScenes::Pair* pair)
{
   ensureConsoleStarted();
   k2dPhysics source;
   k2dPhysics destination;
   shapeBody(source, pair->source);
   shapeBody(destination, pair->destination);
   k2dCollisionStatus status;

   // Once outside the loop, so the figures below hold for a warm record.
   placeBody(source, pair->source);
   placeBody(destination, pair->destination);
   collideOnce(source, destination, pair->elapsed, status);

   bool hit = false;
   HeapAllocationCounter allocations;
   for (auto _ : state)
   {
      placeBody(source, pair->source);
      placeBody(destination, pair->destination);
      hit = collideOnce(source, destination, pair->elapsed, status);
      benchmark::DoNotOptimize(status);
      benchmark::ClobberMemory();
   }
   const uint64_t requests = allocations.count();

   if (hit != pair->hits || (hit && bool(status.overlapped) != pair->overlapsAtStart) || (hit && !status.resolved))
      state.SkipWithError("korval's result differs from the motion's intent");
   state.counters["allocsPerPair"] = double(requests) / double(state.iterations());
   state.counters["recordBytes"] = double(sizeof(k2dPhysics));
}

const bool gRegistered = [] {
   for (const PhysicsScenes::Pair& pair : PhysicsScenes::pairs())
      benchmark::RegisterBenchmark(("BM_PhysicsPair/" + pair.name).c_str(), pairBench, &pair);
   return true;
}();
} // namespace
