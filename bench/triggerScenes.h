// The trigger benchmarks' scenes, shared by korval's side and the Box2D
// anchor: square triggers in rows of 40, each with its movers (2 x 2 boxes)
// spread over 80% of it and drifting slowly, so that they stay inside.
#pragma once

#include <vector>

namespace TriggerScenes
{
struct Box
{
   float x, y, side;
   float velocityX = 0, velocityY = 0;
};

struct Scene
{
   std::vector<Box> triggers;
   std::vector<Box> movers;
};

inline Scene make(int triggers, int moversEach)
{
   Scene scene;
   const float side = moversEach > 100 ? 4000.0f : 100.0f;
   const float spread = side * 0.8f;
   for (int t = 0; t < triggers; ++t)
   {
      const float x = float(t % 40) * 120;
      const float y = float(t / 40) * 120;
      scene.triggers.push_back({x, y, side});
      for (int m = 0; m < moversEach; ++m)
         scene.movers.push_back({x - spread / 2 + float((m * 37) % 97) / 97 * spread,
                                 y - spread / 2 + float((m * 53) % 89) / 89 * spread, 2, float(m % 7) - 3,
                                 float(m % 5) - 2});
   }
   return scene;
}
} // namespace TriggerScenes
