// Sound files for tests and benchmarks, made in memory: RIFF WAVE files put
// together chunk by chunk (so a test can write any size a chunk claims) and
// Ogg Vorbis tones encoded with libvorbisenc; and the plain vorbisfile
// decoding that decoders are measured against.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>

// --- WAV --------------------------------------------------------------------

// A 16-byte format chunk body: tag, channels, rate, byte rate, block
// alignment, bits.
std::string wavFormatBody(U16 tag, U16 channels, U32 rate, U16 bits);
// A chunk: identifier, the size it claims, the body (and a pad byte when the
// body's length is odd and padded is set).
std::string wavChunk(const char* id, const std::string& body, U32 claimedSize, bool padded = true);
std::string wavChunk(const char* id, const std::string& body);
// "RIFF", the size (by default what follows it), "WAVE", then the chunks.
std::string riffWave(const std::string& chunks);
std::string riffWave(const std::string& chunks, U32 riffSize);
// A tone of `frames` sample frames: 8-bit unsigned or 16-bit signed PCM.
std::string toneSamples(U32 frames, U16 channels, U16 bits, U32 rate);
// A canonical file: "fmt " of 16 bytes, then "data".
std::string makeWav(U16 channels, U16 bits, U32 rate, U32 frames);
// A loudness staircase: a 16-bit stereo 440 Hz tone whose amplitude is
// staircaseStepAmplitude x (step + 1), one step louder every stepSeconds;
// a repeat or a skip shows as a step heard out of order.
inline constexpr double staircaseStepAmplitude = 400.0;
std::string makeStaircaseWav(U32 rate, double seconds, double stepSeconds);

// --- Ogg Vorbis -------------------------------------------------------------

struct VorbisTone
{
   int channels = 2;
   long rate = 44100;
   double seconds = 2.0;
   // When not negative, the granule position the last page claims.
   S64 lastGranule = -1;
   // Links of a chained file need serial numbers of their own.
   int serialNumber = 0x4B6F7276;
   // The sample of a channel at a time in seconds, -1..1; without it a
   // 440 Hz tone (550 Hz on the second channel) at half loudness.
   std::function<float(int channel, double seconds)> sample;
};

// One logical stream; files of several links are such streams one after another.
std::string makeVorbis(const VorbisTone& tone);
// Every byte a plain ov_read loop (16-bit, signed, little-endian) gives for
// the file; empty when vorbisfile doesn't open it.
std::string decodeVorbisPlainly(const std::string& file);
