// The world the scene-file fuzz target's seeds were made in: the pictures and
// the 3-D shape their objects name, written into the game folder, and the
// datablocks over them. The seeds' test builds a scene of every kind of
// object a scene file holds in this world and saves it; the target declares
// the same world for every input, so that each reader finds what its seed
// names and reads on.
#pragma once

#include <string>

namespace K2DSceneSeedWorld
{
// The datablocks, as scene files name them.
constexpr const char* cells = "SeedCells";        // 4 frames of 32 x 32
constexpr const char* sky = "SeedSky";            // the same sheet whole, for scrollers
constexpr const char* spin = "SeedSpin";          // an animation over the cells
constexpr const char* wide = "SeedWide";          // a chunked picture of 300 x 200
constexpr const char* testTile = "SeedTestTile";  // an active test tile's datablock
// The 3-D shape, as a path from the game folder.
constexpr const char* shapeFile = "seedCube.qsf";

// Writes the pictures and the shape (with its materials' pictures) into the
// game folder, through the
// resource manager so that it finds them, once a process.
void writeFiles(const std::string& gameFolder);
// Declares the datablocks; each input of the fuzz target does, as its
// objects go when it ends.
void declareDatablocks();
} // namespace K2DSceneSeedWorld
