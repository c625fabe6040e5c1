// Writes the sound fixtures of script tests with the unit tests' own writer:
//   soundFixture wav FILE CHANNELS BITS RATE FRAMES   a canonical PCM tone
//   soundFixture ogg FILE CHANNELS RATE SECONDS       an Ogg Vorbis tone
#include "support/soundFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
int usage()
{
   std::fprintf(stderr, "usage: soundFixture wav FILE CHANNELS BITS RATE FRAMES\n"
                        "       soundFixture ogg FILE CHANNELS RATE SECONDS\n");
   return 2;
}
} // namespace

int main(int argc, char** argv)
{
   std::string bytes;
   if (argc == 7 && std::strcmp(argv[1], "wav") == 0)
      bytes = makeWav(U16(std::atoi(argv[3])), U16(std::atoi(argv[4])), U32(std::atol(argv[5])),
                      U32(std::atol(argv[6])));
   else if (argc == 6 && std::strcmp(argv[1], "ogg") == 0)
   {
      VorbisTone tone;
      tone.channels = std::atoi(argv[3]);
      tone.rate = std::atol(argv[4]);
      tone.seconds = std::atof(argv[5]);
      bytes = makeVorbis(tone);
   }
   else
      return usage();
   std::ofstream out(argv[2], std::ios::binary);
   out.write(bytes.data(), std::streamsize(bytes.size()));
   return out ? 0 : 1;
}
