// Writes the sample game's sounds, music and video clip at build time with
// the tests' own writers, so the game's folder holds no binary media:
//   exampleMedia FOLDER   writes hover.wav, press.wav, music.ogg, intro.ogv
//                         and station.qsf
#include "exampleLevelShape.h"
#include "support/soundFixtures.h"
#include "support/theoraFixtures.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
const double pi = 3.14159265358979323846;

// A short blip that dies away, so a button sound doesn't click at its end.
std::string blip(double frequency, double seconds)
{
   const U32 rate = 22050;
   const U32 frames = U32(seconds * rate);
   std::string samples;
   for (U32 frame = 0; frame < frames; ++frame)
   {
      const double t = double(frame) / rate;
      const double envelope = 1.0 - double(frame) / frames;
      const S16 value = S16(12000.0 * envelope * envelope * std::sin(2 * pi * frequency * t));
      samples.push_back(char(U16(value) & 0xFF));
      samples.push_back(char(U16(value) >> 8));
   }
   return riffWave(wavChunk("fmt ", wavFormatBody(1, 1, rate, 16)) + wavChunk("data", samples));
}

// Eight bars of a slow tune over a held fifth, looped by the game.
std::string music()
{
   static const double tune[] = {261.63, 329.63, 392.00, 329.63, 293.66, 349.23, 440.00, 349.23,
                                 261.63, 329.63, 392.00, 523.25, 493.88, 392.00, 293.66, 246.94};
   const double noteSeconds = 0.5;
   VorbisTone tone;
   tone.channels = 2;
   tone.rate = 22050;
   tone.seconds = noteSeconds * (sizeof(tune) / sizeof(tune[0]));
   tone.sample = [noteSeconds](int channel, double t) {
      const size_t note = size_t(t / noteSeconds);
      const double inNote = t - double(note) * noteSeconds;
      const double melody = std::sin(2 * pi * tune[note % (sizeof(tune) / sizeof(tune[0]))] * t) *
                            std::exp(-3.0 * inNote);
      const double drone = std::sin(2 * pi * (channel == 0 ? 130.81 : 196.00) * t);
      return float(0.3 * melody + 0.1 * drone);
   };
   return makeVorbis(tone);
}

// Eight seconds of colour bands sliding past a sun, with the fixtures' tone.
std::string clip()
{
   TheoraClipSpec intro;
   intro.frameWidth = 160;
   intro.frameHeight = 112;
   intro.pictureWidth = 160;
   intro.pictureHeight = 112;
   intro.frames = 80;
   intro.audioChannels = 1;
   intro.paint = [](U32 frame, ClipPicture& picture) {
      for (U32 y = 0; y < picture.height; ++y)
         for (U32 x = 0; x < picture.width; ++x)
         {
            const S32 dx = S32(x) - S32(40 + frame * 2);
            const S32 dy = S32(y) - 56;
            const bool sun = dx * dx + dy * dy < 18 * 18;
            picture.y[y * picture.width + x] = sun ? 220 : U8(70 + (y * 2 + frame * 3) % 90);
         }
      for (U32 y = 0; y < picture.height / 2; ++y)
         for (U32 x = 0; x < picture.width / 2; ++x)
         {
            picture.u[y * picture.width / 2 + x] = U8(150 - y);
            picture.v[y * picture.width / 2 + x] = U8(128.0 + 40.0 * std::sin((x + frame * 2.0) / 12.0));
         }
   };
   return makeTheoraClip(intro);
}

bool writeFile(const std::string& path, const std::string& bytes)
{
   std::ofstream out(path, std::ios::binary);
   out.write(bytes.data(), std::streamsize(bytes.size()));
   if (out && !bytes.empty())
      return true;
   std::fprintf(stderr, "exampleMedia: cannot write %s\n", path.c_str());
   return false;
}
} // namespace

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: exampleMedia FOLDER\n");
      return 2;
   }
   const std::string folder = argv[1];
   const bool written = writeFile(folder + "/hover.wav", blip(880.0, 0.06)) &&
                        writeFile(folder + "/press.wav", blip(523.25, 0.15)) &&
                        writeFile(folder + "/music.ogg", music()) && writeFile(folder + "/intro.ogv", clip()) &&
                        writeFile(folder + "/station.qsf", exampleStationShape());
   return written ? 0 : 1;
}
