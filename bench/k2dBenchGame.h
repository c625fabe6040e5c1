// The game folder of the 2-D benchmarks: a scratch folder holding one picture
// sheet, the resource and texture managers started over it (no GL context,
// so nothing reaches GL), and the script that declares its datablocks run.
// Made once for a run.
#pragma once

#include "benchConsole.h"

#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/textureManager.h"
#include "platform/platformPaths.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"

struct k2dBenchGame
{
   // The sheet is width x height pixels of cellWidth x cellHeight cells, at
   // sheetPath (a path below the folder's "img").
   k2dBenchGame(const char* sheetPath, S32 width, S32 height, S32 cellWidth, S32 cellHeight, const char* script)
   {
      ensureSimulationStarted();
      Platform::setWorkingDirectory(folder.path().c_str());
      ResManager::startUp();
      registerBitmapResourceTypes();
      if (!TextureManager::isCreated())
         TextureManager::create();
      folder.makeFolder("img");
      ImageSheets::writePng(*ImageSheets::grid(width, height, cellWidth, cellHeight), folder / sheetPath);
      ResManager::addSearchPath(folder.path().c_str(), false);
      Con::evaluateText(script);
   }
   ScratchFolder folder;
};
