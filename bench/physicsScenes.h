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
};

// `count` circles and boxes from a fixed seed, stacked 20 deep in a grid
// above the floor of an open box container, falling under gravity.
Scene droppedScene(unsigned count);
// `count` circles and boxes filling 15% of a closed square arena, moving in
// every direction at up to 150 units per second, without gravity, perfectly
// elastic.
Scene arenaScene(unsigned count);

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
