// Pictures whose every pixel differs from its neighbours, for the cases that
// follow textures through device and mode changes: made in memory, or written
// as PNG files into a case's game folder.
#pragma once

#include "dgl/gBitmap.h"
#include "support/scratchFolder.h"

#include <string>

// An RGB picture; the seed shifts its colours.
GBitmap* patternBitmap(U32 width, U32 height, U8 seed);
// Writes it under the folder's relative name, making the folder.
void writePatternPng(const ScratchFolder& folder, const std::string& folderName, const std::string& name, U32 width,
                     U32 height, U8 seed);
