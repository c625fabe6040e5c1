// Writes the named shape fixtures with the unit tests' own shape writer:
//   shapeFixture cube|ifl|bar|pair VERSION FILE   a shape file
//   shapeFixture run.seq|jump.seq VERSION FILE    a sequence file for the cube
//   shapeFixture frames FOLDER                    the ifl cube's list file
//                                                 "anim.ifl" and its PNG frames
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "support/shapeFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
int usage()
{
   std::fprintf(stderr, "usage: shapeFixture cube|ifl|bar|pair|run.seq|jump.seq VERSION FILE\n"
                        "       shapeFixture frames FOLDER\n");
   return 2;
}

// The list file and a 4 x 4 picture of its own colour a frame, written with
// the engine's PNG writer.
int writeFrames(const std::string& folder)
{
   std::ofstream list(folder + "/anim.ifl", std::ios::binary);
   list << ShapeFixtures::iflListFile();
   if (!list)
      return 1;
   for (int frame = 0; frame < 2; ++frame)
   {
      GBitmap picture(4, 4, false, GBitmap::RGB);
      for (U32 y = 0; y < 4; ++y)
         for (U32 x = 0; x < 4; ++x)
         {
            U8* pixel = picture.pixelAddress(x, y, 0);
            pixel[0] = frame ? 0 : 255;
            pixel[1] = frame ? 255 : 0;
            pixel[2] = 0;
         }
      FileStream out;
      const std::string path = folder + "/anim" + std::to_string(frame) + ".png";
      if (!out.openFile(path.c_str(), File::Write) || !picture.encodePng(out))
         return 1;
   }
   return 0;
}
} // namespace

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "frames") == 0)
      return writeFrames(argv[2]);
   if (argc != 4)
      return usage();
   const char* name = argv[1];
   const int version = std::atoi(argv[2]);
   std::string bytes;
   if (std::strcmp(name, "cube") == 0)
      bytes = writeShapeFile(ShapeFixtures::texturedCube(version), version);
   else if (std::strcmp(name, "ifl") == 0)
      bytes = writeShapeFile(ShapeFixtures::iflCubeWithCollision(version), version);
   else if (std::strcmp(name, "bar") == 0)
      bytes = writeShapeFile(ShapeFixtures::skinnedBar(version), version);
   else if (std::strcmp(name, "pair") == 0)
      bytes = writeShapeFile(ShapeFixtures::sortedPairWithDecal(version), version);
   else if (std::strcmp(name, "run.seq") == 0 || std::strcmp(name, "jump.seq") == 0)
      bytes = ShapeFixtures::runOrJumpSequenceFile(std::strcmp(name, "run.seq") == 0, version);
   else
      return usage();
   std::ofstream out(argv[3], std::ios::binary);
   out.write(bytes.data(), std::streamsize(bytes.size()));
   return out ? 0 : 1;
}
