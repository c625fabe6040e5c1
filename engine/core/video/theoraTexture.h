// TheoraTexture: the video player. It plays an Ogg Theora clip (with its
// optional Vorbis sound) into two frame buffers on a decoding thread of its
// own: the thread decodes and converts each frame into the back buffer and
// exchanges the buffers at the frame's time, paced by the sound actually
// played (or the tick clock); the main thread uploads the front one before
// drawing. The clip's file stream, the thread, its gate and the frame
// buffers are owned here; every player with a thread is on one list, so the
// audio layer can stop them all before it shuts down.
#pragma once

#include "core/video/theoraClip.h"
#include "core/video/videoOutputs.h"
#include "core/video/yuvToRgb.h"
#include "platform/threads/mutex.h"
#include "platform/types.h"

#include <atomic>
#include <memory>

class Semaphore;
class Stream;
class Thread;

class TheoraTexture
{
public:
   // frames makes the frame buffers; sound (may be null: the clip plays
   // silently) carries the clip's sound. Both outlive the player.
   explicit TheoraTexture(VideoFrameMaker& frames, VideoSoundOutput* sound = nullptr);
   ~TheoraTexture();
   TheoraTexture(const TheoraTexture&) = delete;
   TheoraTexture& operator=(const TheoraTexture&) = delete;

   // Opens the clip through the resource manager and gets it ready; with
   // keepFrameTextures the frame buffers of the previous clip are kept when
   // they have the new clip's size.
   bool setFile(const char* path, bool startPlaying, bool keepFrameTextures);
   // Starts the decoding thread when ready and not playing; true when a
   // thread exists.
   bool startPlaying();
   // Returns at once: the thread's wait is cut short.
   void stopDecodeThread();
   // The played sound's seconds while it plays, else the tick clock's since
   // the thread started.
   F32 playbackSeconds();
   // Main thread: the newest frame into its texture.
   void uploadPendingFrame();
   void close(bool keepFrameTextures);

   bool isReady() const { return mReady; }
   bool isPlaying() const { return mPlaying.load(); }
   bool hasAudio() const { return mClip.hasAudio(); }
   bool hasThread() const { return mThread != nullptr; }
   // The frame shown now (null before the first clip), for drawing its
   // texture on the main thread. While the thread plays, the frame may
   // become the back one after this returns: its pixels are the thread's.
   VideoFrame* frontFrame();

   // Stops the decoding thread of every player (before the sound library
   // goes away).
   static void stopEveryPlayer();
   static U32 runningPlayerCount();

private:
   struct FrameBuffer
   {
      std::unique_ptr<VideoFrame> frame;
      bool newFrame = false;
   };

   static void decodeThreadEntry(void* player);
   void decode();
   void waitUntil(F64 frameTime);
   F64 clockSeconds() { return F64(playbackSeconds()); }
   bool setUpSound();
   void closeStream();
   void releaseFrames();

   VideoFrameMaker& mFrameMaker;
   VideoSoundOutput* mSound;
   TheoraClip mClip;
   YuvToRgb mConversion;
   Stream* mStream = nullptr;
   std::unique_ptr<Thread> mThread;
   std::unique_ptr<Semaphore> mGate;
   Mutex mFrameMutex;
   FrameBuffer mFront;
   FrameBuffer mBack;
   bool mReady = false;
   bool mSoundOpen = false;
   // Set before the thread starts, cleared by either thread.
   std::atomic<bool> mPlaying{false};
   std::atomic<U32> mStartTick{0};
};
