// The shared scenes and pair motions of the 2-D physics benchmarks. The random
// generator is our own, so both programs place every body identically
// whatever their standard library.
#include "physicsScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <unordered_map>

namespace PhysicsScenes
{
namespace
{
class SceneRandom
{
public:
   explicit SceneRandom(uint32_t seed) : mState(seed) {}

   // Uniform in [0, 1).
   float unit()
   {
      mState ^= mState << 13;
      mState ^= mState >> 17;
      mState ^= mState << 5;
      return float(mState >> 8) * (1.0f / 16777216.0f);
   }

   float range(float low, float high) { return low + (high - low) * unit(); }

private:
   uint32_t mState;
};

Body randomBody(SceneRandom& random, float x, float y)
{
   const Shape shape = random.unit() < 0.5f ? Shape::Circle : Shape::Box;
   const float rotation = shape == Shape::Box ? random.range(0.0f, 90.0f) : 0.0f;
   return Body{shape, x, y, rotation, 0.0f, 0.0f};
}

constexpr float WallThickness = 10.0f;
} // namespace

Scene droppedScene(unsigned count)
{
   constexpr float spacing = BodySize + 2.0f;
   constexpr float jitter = 0.9f;
   // The pile is as deep for every count and only widens, so that the cost
   // per body can be compared across counts.
   constexpr unsigned rowsDeep = 20;
   const unsigned columns = std::max(10u, (count + rowsDeep - 1) / rowsDeep);
   const unsigned rows = (count + columns - 1) / columns;
   const float innerWidth = float(columns) * spacing + 4.0f;
   const float wallHeight = float(rows) * spacing + 2.0f * BodySize;

   Scene scene;
   scene.gravity = 98.0f;
   scene.restitution = 0.2f;
   scene.friction = 0.3f;
   // The floor's top is y = 0; the bodies start above it (negative y).
   const float half = innerWidth / 2.0f;
   scene.walls.push_back(Wall{0.0f, WallThickness / 2.0f, half + WallThickness, WallThickness / 2.0f});
   scene.walls.push_back(Wall{-half - WallThickness / 2.0f, -wallHeight / 2.0f, WallThickness / 2.0f, wallHeight / 2.0f});
   scene.walls.push_back(Wall{half + WallThickness / 2.0f, -wallHeight / 2.0f, WallThickness / 2.0f, wallHeight / 2.0f});

   SceneRandom random(0x6b326421u);
   scene.bodies.reserve(count);
   for (unsigned i = 0; i < count; ++i)
   {
      const unsigned column = i % columns;
      const unsigned row = i / columns;
      const float x = -half + 2.0f + spacing * (float(column) + 0.5f) + random.range(-jitter, jitter);
      const float y = -(spacing * (float(row) + 0.5f) + BodySize);
      scene.bodies.push_back(randomBody(random, x, y));
   }
   return scene;
}

Scene arenaScene(unsigned count)
{
   constexpr float filled = 0.15f;
   constexpr float maxSpeed = 150.0f;
   constexpr float pi = 3.14159265f;
   const float side = std::sqrt(float(count) * BodySize * BodySize / filled);
   const unsigned cellsPerSide = unsigned(std::ceil(std::sqrt(float(count))));
   const float cell = side / float(cellsPerSide);
   const float jitter = (cell - BodySize) / 2.0f - 0.5f;

   Scene scene;
   scene.gravity = 0.0f;
   scene.restitution = 1.0f;
   scene.friction = 0.0f;
   // The arena's inside runs from (0, 0) to (side, side).
   const float half = side / 2.0f;
   const float outer = half + WallThickness;
   scene.walls.push_back(Wall{half, -WallThickness / 2.0f, outer, WallThickness / 2.0f});
   scene.walls.push_back(Wall{half, side + WallThickness / 2.0f, outer, WallThickness / 2.0f});
   scene.walls.push_back(Wall{-WallThickness / 2.0f, half, WallThickness / 2.0f, half});
   scene.walls.push_back(Wall{side + WallThickness / 2.0f, half, WallThickness / 2.0f, half});

   SceneRandom random(0x61726e61u);
   scene.bodies.reserve(count);
   for (unsigned i = 0; i < count; ++i)
   {
      const float x = cell * (float(i % cellsPerSide) + 0.5f) + random.range(-jitter, jitter);
      const float y = cell * (float(i / cellsPerSide) + 0.5f) + random.range(-jitter, jitter);
      Body body = randomBody(random, x, y);
      const float heading = random.range(0.0f, 2.0f * pi);
      const float speed = random.range(0.0f, maxSpeed);
      body.velocityX = speed * std::cos(heading);
      body.velocityY = speed * std::sin(heading);
      scene.bodies.push_back(body);
   }
   return scene;
}

namespace
{
// The pile's box: the floor's top at y = 0, walls as high as the grid the
// circles start in.
constexpr float PileRadius = 1.0f;
constexpr float PileWallThickness = 1.0f;
constexpr float PileSpacing = 2.5f;
constexpr unsigned PileRowsDeep = 25;

float pileHalfWidth(unsigned columns)
{
   return (float(columns) * PileSpacing + 1.0f) / 2.0f;
}

// The circles' world without its circles: an open box of thin walls of the
// inner half width and wall height given.
Scene pileBox(float half, float wallHeight)
{
   Scene scene;
   scene.gravity = 10.0f;
   scene.restitution = 0.2f;
   scene.friction = 0.3f;
   scene.bodySize = 2 * PileRadius;
   scene.unitsPerMetre = 1.0f;
   const float thick = PileWallThickness / 2.0f;
   scene.walls.push_back(Wall{0.0f, thick, half + PileWallThickness, thick});
   scene.walls.push_back(Wall{-half - thick, -wallHeight / 2.0f, thick, wallHeight / 2.0f});
   scene.walls.push_back(Wall{half + thick, -wallHeight / 2.0f, thick, wallHeight / 2.0f});
   return scene;
}
} // namespace

Scene pileScene(unsigned count)
{
   const unsigned columns = std::max(20u, (count + PileRowsDeep - 1) / PileRowsDeep);
   const unsigned rows = (count + columns - 1) / columns;
   const float half = pileHalfWidth(columns);
   Scene scene = pileBox(half, float(rows) * PileSpacing + 10.0f);

   SceneRandom random(0x70696c65u);
   scene.bodies.reserve(count);
   for (unsigned i = 0; i < count; ++i)
   {
      const float x = -half + PileSpacing * (float(i % columns) + 0.5f) + 0.5f + random.range(-0.2f, 0.2f);
      const float y = -(PileSpacing * (float(i / columns) + 0.5f) + 2.0f);
      scene.bodies.push_back(Body{Shape::Circle, x, y, 0.0f, 0.0f, 0.0f});
   }
   return scene;
}

const std::vector<DeepPile>& deepPiles()
{
   static const std::vector<DeepPile> piles = {
      // 40 columns up to 50 high in a box 110 wide.
      {"columns", 2000, 40, 55.0f, DeepPile::Columns},
      // Twice as deep in a box half as wide.
      {"narrow", 2000, 20, 27.5f, DeepPile::Offset},
      // Four times as many in the box 110 wide.
      {"tall", 8000, 40, 55.0f, DeepPile::Offset},
      // A narrower box whose bodies fall in no columns at all.
      {"scattered", 1500, 15, 20.0f, DeepPile::Scattered},
   };
   return piles;
}

Scene deepPileScene(const DeepPile& pile)
{
   const unsigned rows = (pile.count + pile.perRow - 1) / pile.perRow;
   Scene scene = pileBox(pile.halfWidth, 2.0f + float(rows) * PileSpacing + 10.0f);

   SceneRandom random(0x64656570u);
   const float firstX = -float(pile.perRow - 1) * PileSpacing / 2.0f;
   float rowShift = 0;
   scene.bodies.reserve(pile.count);
   for (unsigned i = 0; i < pile.count; ++i)
   {
      const unsigned column = i % pile.perRow;
      const unsigned row = i / pile.perRow;
      float jitter = 0;
      if (pile.rows == DeepPile::Offset)
         rowShift = (row % 2 ? 0.25f : -0.25f) * PileSpacing;
      else if (pile.rows == DeepPile::Scattered)
      {
         if (column == 0)
            rowShift = random.range(-0.25f, 0.25f) * PileSpacing;
         jitter = random.range(-0.2f, 0.2f);
      }
      const float x = firstX + PileSpacing * float(column) + rowShift + jitter;
      const float y = -(2.0f + PileSpacing * float(row));
      scene.bodies.push_back(Body{Shape::Circle, x, y, 0.0f, 0.0f, 0.0f});
   }
   return scene;
}

PileEnd judgePile(const Scene& scene, const std::vector<BodyEnd>& ends)
{
   // The inner faces of the side walls and the floor's top.
   const float left = scene.walls[1].x + scene.walls[1].halfWidth;
   const float right = scene.walls[2].x - scene.walls[2].halfWidth;
   const float floor = scene.walls[0].y - scene.walls[0].halfHeight;
   const float radius = scene.bodySize / 2.0f;
   PileEnd end;
   for (const BodyEnd& body : ends)
   {
      if (body.y > floor)
         ++end.belowFloor;
      else if (body.x >= left && body.x <= right)
      {
         ++end.inside;
         end.height = std::max(end.height, floor - body.y + radius);
      }
      if (std::sqrt(body.velocityX * body.velocityX + body.velocityY * body.velocityY) < RestingSpeed)
         ++end.atRest;
   }
   return end;
}

PileOverlaps measureOverlaps(const Scene& scene, const std::vector<BodyEnd>& ends)
{
   // The bodies filed in cells one diameter across: a body overlaps only
   // bodies of its own cell and the eight around it.
   const float size = scene.bodySize;
   const auto cellOf = [size](float coordinate) { return int64_t(std::floor(coordinate / size)); };
   const auto key = [](int64_t x, int64_t y) { return (x << 32) ^ (y & 0xffffffff); };
   std::unordered_map<int64_t, std::vector<size_t>> cells;
   for (size_t i = 0; i < ends.size(); ++i)
      cells[key(cellOf(ends[i].x), cellOf(ends[i].y))].push_back(i);
   const float floor = scene.walls[0].y - scene.walls[0].halfHeight;

   PileOverlaps overlaps;
   if (ends.empty())
      return overlaps;
   double deepestSum = 0, heightSum = 0;
   for (size_t i = 0; i < ends.size(); ++i)
   {
      const BodyEnd& body = ends[i];
      float deepest = 0;
      for (int64_t dx = -1; dx <= 1; ++dx)
         for (int64_t dy = -1; dy <= 1; ++dy)
         {
            const auto cell = cells.find(key(cellOf(body.x) + dx, cellOf(body.y) + dy));
            if (cell == cells.end())
               continue;
            for (size_t j : cell->second)
            {
               if (j == i)
                  continue;
               const float x = ends[j].x - body.x, y = ends[j].y - body.y;
               deepest = std::max(deepest, size - std::sqrt(x * x + y * y));
            }
         }
      overlaps.deepest = std::max(overlaps.deepest, deepest);
      deepestSum += deepest;
      heightSum += floor - body.y;
   }
   overlaps.meanDeepest = float(deepestSum / double(ends.size()));
   overlaps.meanHeight = float(heightSum / double(ends.size()));
   return overlaps;
}

const std::vector<Pair>& pairs()
{
   // The source moves right at 300 u/s and the destination left at 200 u/s,
   // 16 units closer over the step; the destination sits 2 units lower so
   // the faces meet off-centre.
   struct Motion
   {
      const char* name;
      float destinationX, destinationY;
      bool hits, overlaps;
   };
   static const Motion motions[] = {
      // 8 units of gap: the bodies meet about half-way through the step.
      {"hitMidStep", 18.0f, 2.0f, true, false},
      // Centres 9.5 apart along x: the shapes already overlap.
      {"touching", 9.5f, 2.0f, true, true},
      // 12 units lower: the bodies pass each other without touching.
      {"miss", 18.0f, 12.0f, false, false},
   };
   struct Kind
   {
      const char* name;
      Shape source, destination;
   };
   static const Kind kinds[] = {
      {"circleCircle", Shape::Circle, Shape::Circle},
      {"circleBox", Shape::Circle, Shape::Box},
      {"boxBox", Shape::Box, Shape::Box},
   };

   static const std::vector<Pair> all = [] {
      std::vector<Pair> made;
      for (const Kind& kind : kinds)
         for (const Motion& motion : motions)
            made.push_back(Pair{std::string(kind.name) + "/" + motion.name,
                                Body{kind.source, 0.0f, 0.0f, 0.0f, 300.0f, 0.0f},
                                Body{kind.destination, motion.destinationX, motion.destinationY, 0.0f, -200.0f, 0.0f},
                                StepSeconds, motion.hits, motion.overlaps});
      return made;
   }();
   return all;
}

double threadCpuMicroseconds()
{
   timespec now;
   clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
   return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}
} // namespace PhysicsScenes
