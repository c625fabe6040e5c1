// RIFF WAVE files: the chunk walk that finds their format and sample data
// (shared by whole buffers and streams) and the reader that decodes a file
// whole. Files come from outside: every size is checked against the bytes
// the stream really holds, and only PCM of 8 or 16 bits, one or two channels
// and a rate above 0 is accepted.
#pragma once

#include "platform/openAL.h"
#include "platform/types.h"

#include <functional>

class Stream;
struct DecodedSound;

// An accepted format chunk.
struct WavFormat
{
   ALenum format = 0;
   U32 frequency = 0;
   U32 frameBytes = 0;
};

// Called for each "data" chunk that follows an accepted "fmt " chunk, with the
// stream at the chunk's first sample and the bytes the chunk really has (its
// size cut to what the stream still holds). It may read; the walk goes on
// after the chunk whatever it did.
typedef std::function<void(Stream& stream, const WavFormat& format, U32 bytes)> WavDataVisitor;

// What a walk met, to tell why a file has no sound.
struct WavWalk
{
   // The file begins with the RIFF and WAVE identifiers (not required).
   bool riffWave = false;
   bool formatChunk = false;
   // Why the last format chunk was not accepted; null when it was.
   const char* formatProblem = nullptr;
   // A data chunk followed an accepted format chunk.
   bool data = false;
};

// Walks the chunks from the stream's start: "fmt " sets the format (a chunk
// under 16 bytes, or one of a format not accepted, leaves none, so the data
// after it is passed over), "data" goes to the visitor, everything else is
// skipped by its size. The walk ends at the RIFF size, at the end of the
// stream, or at a chunk that claims to reach past the stream.
WavWalk walkWavChunks(Stream& stream, const WavDataVisitor& visitData);
// Why a file whose walk gave no sample frame has no sound.
const char* wavRefusal(const WavWalk& walk);

// Decodes the whole file: the last data chunk found, in whole frames. False
// when there is none with at least one frame, with the reason in *problem
// when that is given.
bool readWavSound(Stream& stream, DecodedSound& sound, const char** problem = nullptr);
