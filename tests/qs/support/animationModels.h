// Small shape models for the animation and drawing tests, each keyed so a
// pose or a draw shows which thread, key or rule produced it.
#pragma once

#include "support/shapeWriter.h"

namespace AnimationModels
{
// 16384 x sqrt(2): the Quat16 parts of a quarter turn about z.
const int16_t QuarterTurn = 23170;

// Nodes 0 (root), 1 and 2 in a chain, default translations (0,0,0),
// (0,0,1), (0,0,1), one detail level and no objects. Sequences:
// 0 "high": priority 5, node 1 rotation identity -> quarter turn about z,
//   translation (0,0,1) -> (0,0,3), 2 keyframes;
// 1 "low": priority 1, nodes 1 and 2 rotation a half turn about x,
//   2 keyframes (constant);
// 2 "twin": priority 5, node 1 rotation a half turn about y (constant);
// 3 "nudge": blend, node 1 translation (1,0,0) both keys;
// 4 "grow": aligned scale on node 1, (1,1,1) -> (1,3,1);
// 5 "swell": uniform scale on node 2, 2 both keys;
// 6 "shear": arbitrary scale on node 1, factor (2,1,1) under a quarter turn
//   about z, both keys;
// 7 "still": priority 0, node 1 rotation identity (constant).
ShapeModel::Shape chain();
// One node; sequence 0 "loop": cyclic, path kept, 2 keyframes, duration 1,
// triggers (ascending): 0.1 clears mask 1, 0.5 sets mask 4 (inverted
// backwards), 0.9 sets mask 1, 0.95 sets mask 2. Sequence 1 "flat": no keys
// animated, duration 0.
ShapeModel::Shape triggers();
} // namespace AnimationModels
