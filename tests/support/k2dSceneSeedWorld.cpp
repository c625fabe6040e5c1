// The scene seeds' world: its files and datablocks.
#include "support/k2dSceneSeedWorld.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "support/imageSheets.h"
#include "support/shapeFixtures.h"

#include <cstdio>
#include <cstdlib>

namespace K2DSceneSeedWorld
{
namespace
{
// Writes the scene seeds' pictures and shape into a game folder, then declares by script the
// datablocks that name those pictures without their extension. A file that cannot be opened or
// written ends the process, so callers get no failure to handle. writeFiles() remembers the folder
// it filled, while declareDatablocks() does its work at each call.
[[noreturn]] void fail(const std::string& what)
{
   std::fprintf(stderr, "the scene seeds' world could not write %s\n", what.c_str());
   std::abort();
}

// Hands back the caller's own stream, so the call can stand inside the expression that writes to
// it; it does not return when opening fails.
FileStream& openInGame(FileStream& file, const std::string& gameFolder, const char* name)
{
   if (!ResManager::openForWriting(file, (gameFolder + "/" + name).c_str()))
      fail(name);
   return file;
}
} // namespace

void writeFiles(const std::string& gameFolder)
{
   // Only the last folder is remembered: the same one again costs nothing, a different one is
   // written in full.
   static std::string written;
   if (written == gameFolder)
      return;
   {
      FileStream file;
      // Four cells side by side, one for each of the frames 0 to 3 that SeedSpin plays.
      if (!ImageSheets::grid(128, 32, 32, 32)->encodePng(openInGame(file, gameFolder, "seedCells.png")))
         fail("seedCells.png");
   }
   {
      FileStream file;
      // Three columns by two rows of cells, each in its own colour.
      if (!ImageSheets::grid(300, 200, 100, 100)->encodePng(openInGame(file, gameFolder, "seedWide.png")))
         fail("seedWide.png");
   }
   // The shape's materials.
   for (const char* texture : {"cube.png", "cubeSide.png"})
   {
      FileStream file;
      if (!ImageSheets::grid(16, 16, 8, 8)->encodePng(openInGame(file, gameFolder, texture)))
         fail(texture);
   }
   {
      const std::string shape = writeShapeFile(ShapeFixtures::texturedCube(24), 24);
      FileStream file;
      if (!openInGame(file, gameFolder, shapeFile).writeRaw(U32(shape.size()), shape.data()))
         fail(shapeFile);
   }
   written = gameFolder;
}

void declareDatablocks()
{
   Con::writeIntVariable("$pref::K2D::imageMapFixedMaxTextureSize", 1024);
   // SeedCells comes before SeedSpin, which names it as its image map. SeedCells and SeedSky share
   // one picture, cut into cells for the first and whole for the second.
   Con::evaluateText("datablock k2dImageMapDatablock(SeedCells) { imageName = \"seedCells\"; cellWidth = 32;"
                     " cellHeight = 32; };"
                     "datablock k2dImageMapDatablock(SeedSky) { imageName = \"seedCells\"; imageMode = FULL; };"
                     "datablock k2dAnimationDatablock(SeedSpin) { imageMap = SeedCells;"
                     " animationFrames = \"0 1 2 3\"; animationTime = 1; };"
                     "datablock k2dChunkedImageDatablock(SeedWide) { imageName = \"seedWide\"; };"
                     "datablock k2dTestTileDatablock(SeedTestTile) { defaultConfig = \"\"; };");
}
} // namespace K2DSceneSeedWorld
