// The bodies and motions of the 2-D physics benchmarks, in the engine's world
// units (y pointing down): the same values for korval's side and for the
// Box2D anchor, so this depends on nothing of either.
#pragma once

#include <string>
#include <vector>

namespace PhysicsScenes
{
// Every body is a 10 x 10 box or a circle of diameter 10.
constexpr float BodySize = 10.0f;
// The fixed tick both sides step by.
constexpr float StepSeconds = 0.032f;
// Box2D's view of a scene: 10 units are one metre and its y axis points up.
constexpr float UnitsPerMetre = 10.0f;
constexpr int Box2DVelocityIterations = 8;
constexpr int Box2DPositionIterations = 3;

enum class Shape
{
   Circle,
   Box,
};

struct Body
{
   Shape shape;
   float x, y;
   // Degrees, turning (1, 0) towards (0, 1).
   float rotation;
   float velocityX, velocityY;
};

// A static, axis-aligned box of the container or arena.
struct Wall
{
   float x, y;
   float halfWidth, halfHeight;
};

struct Scene
{
   std::vector<Body> bodies;
   std::vector<Wall> walls;
   // Units per second squared, along +y (down).
   float gravity;
   float restitution;
   float friction;
   // The side of every body's box, the diameter of every circle.
   float bodySize = BodySize;
   // How many of the scene's units make one of Box2D's metres.
   float unitsPerMetre = UnitsPerMetre;
};

// `count` circles and boxes from a fixed seed, stacked 20 deep in a grid
// above the floor of an open box container, falling under gravity.
Scene droppedScene(unsigned count);
// `count` circles and boxes filling 15% of a closed square arena, moving in
// every direction at up to 150 units per second, without gravity, perfectly
// elastic.
Scene arenaScene(unsigned count);

// `count` circles of radius 1 in a loose grid above an open box of three
// thin walls, poured in under gravity 10 (restitution 0.2, friction 0.3);
// Box2D's metre is one unit here. The pile is as deep for every count and
// only widens. Both sides run it for PileTicks ticks and judge the end.
Scene pileScene(unsigned count);
constexpr int PileTicks = 600;
// A body slower than this, in units per second, is at rest.
constexpr float RestingSpeed = 0.5f;

// Piles far deeper than the one above, in open boxes far deeper than
// they need: circles of radius 1 under gravity 10, restitution 0.2,
// friction 0.3, rows 2.5 apart from 2 units above the floor up. In columns
// (each row above the last) or not (every other row offset by half a gap, or
// each row by its own random amount, with a little jitter). Both sides run
// them for DeepPileTicks ticks, judged halfway and at the end.
struct DeepPile
{
   const char* name;
   unsigned count;
   unsigned perRow;
   // The box's inner half width.
   float halfWidth;
   enum Rows
   {
      Columns,
      Offset,
      Scattered,
   } rows;
};
const std::vector<DeepPile>& deepPiles();
Scene deepPileScene(const DeepPile& pile);
constexpr int DeepPileTicks = 1200;
constexpr int DeepPileMidTick = 600;

// Where a body ended, in the scene's units (y down).
struct BodyEnd
{
   float x, y;
   float velocityX, velocityY;
};

// How a pile ended: the bodies whose centres are still within the box (above
// its floor, between its walls), those below its floor, those at rest, and
// the height of the pile's top above the floor (over the bodies inside).
struct PileEnd
{
   unsigned inside = 0;
   unsigned belowFloor = 0;
   unsigned atRest = 0;
   float height = 0;
};
PileEnd judgePile(const Scene& scene, const std::vector<BodyEnd>& ends);
// How far a pile's bodies sink into one another, from their centres: the
// overlap of a pair is their diameter less the distance of their centres;
// the deepest of all, the mean over the bodies of each one's deepest (0 for
// a body that overlaps none), and the mean height of the centres above the
// floor.
struct PileOverlaps
{
   float deepest = 0;
   float meanDeepest = 0;
   float meanHeight = 0;
};
PileOverlaps measureOverlaps(const Scene& scene, const std::vector<BodyEnd>& ends);
// The processor time the calling thread has used, in microseconds: what the
// pile's run is timed by on both sides.
double threadCpuMicroseconds();
// The pile judged into a benchmark's counters, with the CPU time of the
// whole run (in microseconds) given per tick: the same counters on both sides.
template <class Counters>
void countPileEnd(Counters& counters, const Scene& scene, const std::vector<BodyEnd>& ends, double cpuUs)
{
   const PileEnd end = judgePile(scene, ends);
   counters["tickCpuUs"] = cpuUs / PileTicks;
   counters["bodies"] = double(ends.size());
   counters["inside"] = end.inside;
   counters["belowFloor"] = end.belowFloor;
   counters["atRest"] = end.atRest;
   counters["height"] = end.height;
}

// A deep pile judged into a benchmark's counters, each name with the suffix
// given ("" at the end, "Mid" halfway): the end state and the overlaps.
template <class Counters>
void countDeepPileState(Counters& counters, const Scene& scene, const std::vector<BodyEnd>& ends,
                        const std::string& suffix)
{
   const PileEnd end = judgePile(scene, ends);
   const PileOverlaps overlaps = measureOverlaps(scene, ends);
   counters["bodies"] = double(ends.size());
   counters["inside" + suffix] = end.inside;
   counters["belowFloor" + suffix] = end.belowFloor;
   counters["atRest" + suffix] = end.atRest;
   counters["height" + suffix] = end.height;
   counters["deepest" + suffix] = overlaps.deepest;
   counters["meanDeepest" + suffix] = overlaps.meanDeepest;
   counters["meanHeight" + suffix] = overlaps.meanHeight;
}

// One source body against one destination body over one step.
struct Pair
{
   // "circleCircle/hitMidStep" and so on: the same benchmark names on both sides.
   std::string name;
   Body source;
   Body destination;
   float elapsed;
   // What the motions were built to give, for both sides to check.
   bool hits;
   bool overlapsAtStart;
};

// Circle/circle, circle/box and box/box, each meeting half-way through the
// step, already overlapping by half a unit, and passing by without touching.
const std::vector<Pair>& pairs();
} // namespace PhysicsScenes
