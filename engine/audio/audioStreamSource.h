// Streamed sounds: the stream objects that read a file piece by piece into a
// small queue of OpenAL buffers on the one source the audio layer lends them
// (Ogg Vorbis and PCM WAV files), and the one the video player fills with its
// decoded sound. Every stream owns its OpenAL buffers from the moment they are
// made and deletes them when it closes; the file stream goes back to the
// resource manager.
#pragma once

#include "audio/soundDescription.h"
#include "core/refCounted.h"
#include "math/point3.h"
#include "platform/openAL.h"
#include "platform/types.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <mutex>
#include <string>

class AudioSampleEnvironment;
class Stream;

// A streamed sound. Held through Ref: the audio layer holds each one, and the
// video player shares its own.
class AudioStreamSource : public RefCounted
{
public:
   explicit AudioStreamSource(const char* fileName) : mFileName(fileName ? fileName : "") {}

   // Opens the file on the lent source and queues the first pieces.
   virtual bool openStream() = 0;
   // Replaces the pieces OpenAL has played; false once there is nothing more
   // to play (a non-looping file played out) or on an OpenAL error.
   virtual bool refillBuffers() = 0;
   virtual void closeStream() = 0;
   virtual F32 getPlayedSeconds() = 0;
   virtual F32 getTotalSeconds() = 0;

   const std::string& fileName() const { return mFileName; }

   // Kept by the audio layer: the sound's handle with its flag bits, the
   // lent source, and the record a restart applies again.
   U32 handle = 0;
   U32 source = 0;
   SoundDescription description;
   AudioSampleEnvironment* sampleEnvironment = nullptr;
   Point3F position = Point3F(0, 0, 0);
   Point3F direction = Point3F(0, 1, 0);
   F32 pitch = 1.0f;
   F32 score = 0.0f;
   U32 cullTime = 0;

protected:
   bool mReady = false;
   std::string mFileName;
};

inline constexpr U32 StreamPieceBytes = 0x8000;
inline constexpr U32 StreamBufferCount = 16;

// What the Vorbis and WAV streams share: 16 buffers, the file, the queue
// bookkeeping and the refill that replaces played pieces.
class FileStreamSource : public AudioStreamSource
{
public:
   using AudioStreamSource::AudioStreamSource;
   ~FileStreamSource() override;

   bool refillBuffers() override;
   void closeStream() override;

protected:
   // Stops the source, opens the file and leaves it in mFile; false, with
   // the operation's error printed, without one.
   bool beginOpen(const char* operation);
   // Makes the buffers, fills as many as the file has pieces for and queues
   // them on the source.
   bool makeAndQueueFirstPieces();
   // Up to a piece of PCM into the area, in whole frames; 0 at the end.
   virtual U32 readPiece(U8* area) = 0;
   virtual void rewind() = 0;
   virtual void releaseDecoder() {}

   Stream* mFile = nullptr;
   ALuint mBuffers[StreamBufferCount] = {};
   bool mBuffersMade = false;
   bool mStreaming = false;
   bool mEndReached = false;
   ALenum mFormat = 0;
   U32 mFrequency = 0;
   U32 mFrameBytes = 0;
   U64 mTotalBytes = 0;
   U64 mBytesLeft = 0;
   // Buffers on the source's queue, played or not.
   U32 mQueued = 0;

private:
   // A piece of the file into the buffer, queued; at the end of a looping
   // file the start follows at once. False when nothing was queued.
   bool fillAndQueue(ALuint buffer);
};

class VorbisStreamSource : public FileStreamSource
{
public:
   using FileStreamSource::FileStreamSource;
   ~VorbisStreamSource() override;

   bool openStream() override;
   F32 getPlayedSeconds() override;
   F32 getTotalSeconds() override;

protected:
   U32 readPiece(U8* area) override;
   void rewind() override;
   void releaseDecoder() override;

private:
   OggVorbis_File mDecoder;
   bool mDecoderOpen = false;
   int mBitstream = 0;
};

class WavStreamSource : public FileStreamSource
{
public:
   using FileStreamSource::FileStreamSource;
   ~WavStreamSource() override;

   bool openStream() override;
   F32 getPlayedSeconds() override;
   F32 getTotalSeconds() override;

protected:
   U32 readPiece(U8* area) override;
   void rewind() override;

private:
   U32 mDataOffset = 0;
};

// The video player's stream: it reads nothing; the player takes free buffers,
// fills them with decoded sound and queues them. Its decoding thread and the
// main thread both call it, so every operation takes the stream's lock; once
// closed it hands out no buffer, queues nothing and reports not playing.
class OggMixedStreamSource : public AudioStreamSource
{
public:
   static constexpr U32 BufferCount = 128;

   using AudioStreamSource::AudioStreamSource;
   ~OggMixedStreamSource() override;

   bool openStream() override;
   bool refillBuffers() override { return true; }
   void closeStream() override;
   F32 getPlayedSeconds() override;
   F32 getTotalSeconds() override { return 1.0f; }

   // A buffer never handed out, else one OpenAL has played (its length added
   // to the seconds played); 0 when none is free or the stream is closed.
   ALuint takeFreeBuffer();
   bool queueBuffer(ALuint buffer);
   // Fills a buffer taken from this stream and queues it, in one hold of the
   // lock, so a close on the main thread never deletes it in between; false
   // once the stream is closed.
   bool fillAndQueue(ALuint buffer, ALenum format, const void* data, ALsizei bytes, ALsizei rate);
   bool isPlaying();
   // False once the stream was closed (stopped, culled or shut down).
   bool isOpen();

private:
   void closeLocked();

   std::mutex mLock;
   ALuint mBuffers[BufferCount] = {};
   bool mHandedOut[BufferCount] = {};
   F32 mSecondsPlayed = 0.0f;
   bool mBuffersMade = false;
};

// "oggMixedStream" (any case) gives the video player's stream, a name ending
// in ".ogg" or ".wav" (any case, more than three characters) a file stream;
// anything else null. Nothing is opened.
AudioStreamSource* createStreamSource(const char* fileName);

// Seconds of sound in an OpenAL buffer, from its size and format; 0 for a
// buffer without a format.
F64 bufferSeconds(ALuint buffer);
