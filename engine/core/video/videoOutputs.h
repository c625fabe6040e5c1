// What a video player hands its decoded pictures and sound to: frame buffers
// the drawing layer makes (an RGB picture the decoding thread writes and the
// main thread uploads) and the clip's sound on the audio layer. The player
// lives below both layers and knows them only through these interfaces.
#pragma once

#include "platform/types.h"

#include <memory>

// One frame buffer: width x height pixels of 3 bytes (R, G, B), rows of
// width x 3 bytes, no padding.
class VideoFrame
{
public:
   virtual ~VideoFrame();
   virtual U8* pixels() = 0;
   virtual U32 width() const = 0;
   virtual U32 height() const = 0;
   // Main thread: the pixels into the frame's texture (nothing while no
   // drawing context exists).
   virtual void upload() = 0;
};

class VideoFrameMaker
{
public:
   virtual ~VideoFrameMaker();
   virtual std::unique_ptr<VideoFrame> makeFrame(U32 width, U32 height) = 0;
   // The largest width or height a frame may have.
   virtual U32 maxFrameSize() const { return 4096; }
};

// The clip's sound, fed in pieces of interleaved signed 16-bit samples.
// open, play and close run on the main thread; the rest on the decoding
// thread too.
class VideoSoundOutput
{
public:
   enum class BufferState
   {
      Taken,    // a buffer is reserved for the next queueSamples
      NoneFree, // every buffer is queued and none has played yet
      Gone,     // the sound was stopped or closed under the player
   };

   virtual ~VideoSoundOutput();
   // Sets up the sound for the clip's format; false (with its message
   // printed) when it can't.
   virtual bool open(U32 channels, U32 rate) = 0;
   virtual void play() = 0;
   virtual void close() = 0;
   virtual BufferState takeFreeBuffer() = 0;
   // Fills the reserved buffer and queues it.
   virtual void queueSamples(const S16* samples, U32 frames) = 0;
   virtual bool isPlaying() = 0;
   // Seconds of the sound actually played.
   virtual F32 playedSeconds() = 0;
};
