// Damaged sound files: a short WAV and a short Ogg Vorbis file cut at every
// header boundary and at spread-out points, and with seeded byte changes,
// either load whole frames of an accepted format or fail with a reason;
// never more.
#include "audio/decodedSound.h"
#include "audio/vorbisReader.h"
#include "audio/wavReader.h"
#include "core/memStream.h"
#include "support/soundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>

namespace
{
typedef bool (*SoundReader)(Stream&, DecodedSound&, const char**);

void expectLoadsOrFails(SoundReader read, std::string bytes, const std::string& what)
{
   SCOPED_TRACE(what);
   MemStream stream(U32(bytes.size()), bytes.empty() ? nullptr : &bytes[0], true, false);
   DecodedSound sound;
   const char* problem = nullptr;
   if (!read(stream, sound, &problem))
   {
      ASSERT_NE(nullptr, problem);
      EXPECT_GT(std::strlen(problem), 0U);
      return;
   }
   EXPECT_EQ(nullptr, problem);
   ASSERT_GT(sound.frameBytes, 0U);
   EXPECT_GT(sound.size, 0U);
   EXPECT_EQ(0U, sound.size % sound.frameBytes);
   EXPECT_LE(sound.size, sound.capacity);
   EXPECT_GT(sound.frequency, 0U);
   const ALenum formats[] = {AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_STEREO8, AL_FORMAT_STEREO16};
   EXPECT_NE(std::end(formats), std::find(std::begin(formats), std::end(formats), sound.format));
}

// Every header boundary given, and fifty more spread over the file.
std::set<size_t> cutPoints(const std::string& file, std::set<size_t> boundaries)
{
   for (size_t i = 1; i <= 50; ++i)
      boundaries.insert(file.size() * i / 51);
   return boundaries;
}

void damage(SoundReader read, const std::string& file, const std::set<size_t>& boundaries)
{
   for (size_t cut : cutPoints(file, boundaries))
      expectLoadsOrFails(read, file.substr(0, cut), "cut at " + std::to_string(cut));
   std::mt19937 random(29);
   for (int copy = 0; copy < 200; ++copy)
   {
      std::string changed = file;
      const int changes = 1 + int(random() % 4);
      for (int i = 0; i < changes; ++i)
         changed[random() % changed.size()] = char(random());
      expectLoadsOrFails(read, changed, "changed copy " + std::to_string(copy));
   }
}
} // namespace

TEST(DamagedSoundFiles, WavLoadsOrFails)
{
   const std::string file = makeWav(2, 16, 22050, 2205);
   // RIFF header, format chunk header and body fields, data chunk header.
   damage(&readWavSound, file, {0, 4, 8, 12, 16, 20, 22, 24, 28, 32, 34, 36, 40, 44});
   // The sizes themselves at their extremes.
   for (size_t offset : {size_t(4), size_t(16), size_t(40)})
   {
      for (U32 size : {0U, 1U, 0x7FFFFFFFU, 0xFFFFFFFFU})
      {
         std::string changed = file;
         std::memcpy(&changed[offset], &size, 4);
         expectLoadsOrFails(&readWavSound, changed, "size " + std::to_string(size) + " at " + std::to_string(offset));
      }
   }
}

TEST(DamagedSoundFiles, VorbisLoadsOrFails)
{
   VorbisTone tone;
   tone.channels = 1;
   tone.seconds = 0.1;
   const std::string file = makeVorbis(tone);
   ASSERT_FALSE(file.empty());
   // Each page's start, its segment table and its body.
   std::set<size_t> boundaries;
   for (size_t page = file.find("OggS"); page != std::string::npos; page = file.find("OggS", page + 1))
   {
      const size_t segments = U8(file[page + 26]);
      boundaries.insert({page, page + 26, page + 27, page + 27 + segments});
   }
   damage(&readVorbisSound, file, boundaries);
}
