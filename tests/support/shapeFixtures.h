// The named shape models the shape tests, fuzz corpus and benchmarks write:
// each as it stands at a file version (what the version can hold).
#pragma once

#include "support/shapeWriter.h"

#include <string>

namespace ShapeFixtures
{
// A textured cube with two detail levels and a billboard level, its node
// pools, ground frames, triggers and the sequences "spin", "run", "blend"
// and (22 on) "scale"; its billboard level has 26 images of level 0.
ShapeModel::Shape texturedCube(int version);
// The cube with an animated material ("anim.ifl", slot 2, its own material
// entry named by the list file) and a "Collision-1" level after its levels.
ShapeModel::Shape iflCubeWithCollision(int version);
// The animated material's list file: each frame's picture and how many
// ticks it shows.
std::string iflListFile();
// A 3-node bar with one skin (from 23 on a mesh of its object).
ShapeModel::Shape skinnedBar(int version);
// A sorted translucent pair (two clusters) and a decal on it.
ShapeModel::Shape sortedPairWithDecal(int version);
// One node "root" with one object on it (its mesh 0 for the caller to add),
// one sub-shape and one detail level "detail1" of size 1.
ShapeModel::Shape singleObject(const std::string& objectName);
// The cube's nodes "root" and "cube" animated by "run" and "jump" in a
// sequence file's model: its pools, sequences and triggers.
ShapeModel::Shape runAndJumpSequences();
// One of them alone ("run", else "jump") as a sequence file naming the cube's
// nodes.
std::string runOrJumpSequenceFile(bool run, int version);
} // namespace ShapeFixtures
