// Writes the named shape fixtures with the unit tests' own shape writer:
//   shapeFixture cube|bar|pair VERSION FILE   a shape file
//   shapeFixture run.seq|jump.seq VERSION FILE a sequence file for the cube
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
   std::fprintf(stderr, "usage: shapeFixture cube|bar|pair|run.seq|jump.seq VERSION FILE\n");
   return 2;
}

// One of the cube's sequences alone, as a sequence file naming its nodes.
std::string sequenceFile(const char* name, int version)
{
   ShapeModel::Shape sequences = ShapeFixtures::runAndJumpSequences();
   const bool run = std::strcmp(name, "run.seq") == 0;
   sequences.sequences = {sequences.sequences[run ? 0 : 1]};
   if (!run)
   {
      sequences.sequences[0].baseRotation = sequences.sequences[0].baseTranslation = 0;
      sequences.nodeRotations.erase(sequences.nodeRotations.begin(), sequences.nodeRotations.begin() + 2);
      sequences.nodeTranslations.erase(sequences.nodeTranslations.begin(), sequences.nodeTranslations.begin() + 2);
      sequences.groundRotations.clear();
      sequences.groundTranslations.clear();
      sequences.triggers.clear();
   }
   return writeSequenceFile(sequences, {"root", "cube"}, version);
}
} // namespace

int main(int argc, char** argv)
{
   if (argc != 4)
      return usage();
   const char* name = argv[1];
   const int version = std::atoi(argv[2]);
   std::string bytes;
   if (std::strcmp(name, "cube") == 0)
      bytes = writeShapeFile(ShapeFixtures::texturedCube(version), version);
   else if (std::strcmp(name, "bar") == 0)
      bytes = writeShapeFile(ShapeFixtures::skinnedBar(version), version);
   else if (std::strcmp(name, "pair") == 0)
      bytes = writeShapeFile(ShapeFixtures::sortedPairWithDecal(version), version);
   else if (std::strcmp(name, "run.seq") == 0 || std::strcmp(name, "jump.seq") == 0)
      bytes = sequenceFile(name, version);
   else
      return usage();
   std::ofstream out(argv[3], std::ios::binary);
   out.write(bytes.data(), std::streamsize(bytes.size()));
   return out ? 0 : 1;
}
