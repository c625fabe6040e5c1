// The video player: file, headers, frame buffers, the decoding thread and
// the frame exchange; the list of players whose thread runs.
#include "core/video/theoraTexture.h"

#include "core/resManager.h"
#include "core/stream.h"
#include "platform/logSink.h"
#include "platform/platform.h"
#include "platform/threads/mutexGuard.h"
#include "platform/threads/semaphore.h"
#include "platform/threads/thread.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace
{
// While only the sound is left to feed, the thread looks for played buffers
// this often.
constexpr U32 SoundOnlyWaitMs = 10;

// Guards runningPlayers(); every use of the list here holds it. Both are made at the first call,
// so they do not depend on the order in which static objects are constructed.
std::mutex& runningLock()
{
   static std::mutex lock;
   return lock;
}

std::vector<TheoraTexture*>& runningPlayers()
{
   static std::vector<TheoraTexture*> players;
   return players;
}

// The format must take exactly one int, the thread id. A line longer than 63 characters is cut.
void threadLine(const char* format)
{
   char line[64];
   std::snprintf(line, sizeof(line), format, int(Thread::getCurrentThreadId()));
   Platform::debugOutputLine(line);
}
} // namespace

VideoFrame::~VideoFrame() = default;
VideoFrameMaker::~VideoFrameMaker() = default;
VideoSoundOutput::~VideoSoundOutput() = default;

TheoraTexture::TheoraTexture(VideoFrameMaker& frames, VideoSoundOutput* sound)
   : mFrameMaker(frames), mSound(sound)
{
}

TheoraTexture::~TheoraTexture()
{
   // The thread uses the clip, the frames and the sound, so it must end before any of them goes.
   stopDecodeThread();
   close(false);
}

// --- Opening ----------------------------------------------------------------

bool TheoraTexture::setFile(const char* path, bool startPlaying, bool keepFrameTextures)
{
   stopDecodeThread();
   close(keepFrameTextures);
   mStream = ResManager::openPrivateReadStream(path);
   if (!mStream)
   {
      Log::error("TheoraTexture::setFile - Theora file '%s' not found.", path ? path : "");
      return false;
   }
   Log::normal("TheoraTexture - Loading file '%s'", path);
   if (!mClip.open(mStream, mFrameMaker.maxFrameSize()))
   {
      Log::error("TheoraTexture::setFile - Failed to parse Ogg headers");
      // A failed open() has already cleared the clip, so only the stream is left to dispose of.
      closeStream();
      return false;
   }
   const theora_info& info = mClip.videoInfo();
   Log::normal("   Ogg logical stream %x is Theora %dx%d %.02f fps video", mClip.videoSerial(), int(info.width),
               int(info.height), mClip.framesPerSecond());
   Log::normal("      - Frame content is %dx%d with offset (%d,%d).", int(info.frame_width), int(info.frame_height),
               int(info.offset_x), int(info.offset_y));
   if (mClip.hasAudio())
   {
      Log::normal("   Ogg logical stream %x is Vorbis %d channel %d Hz audio.", mClip.audioSerial(),
                  int(mClip.audioChannels()), int(mClip.audioRate()));
      // Failing sound does not fail the file: the Vorbis stream is dropped and the video plays
      // silently.
      if (!mClip.startAudio() || !setUpSound())
         mClip.dropAudio();
   }

   // A kept buffer is used only at the size it has.
   const U32 width = mClip.pictureWidth();
   const U32 height = mClip.pictureHeight();
   // Testing the front frame is enough, because both frames are made together at one size.
   if (!mFront.frame || mFront.frame->width() != width || mFront.frame->height() != height)
   {
      releaseFrames();
      mFront.frame = mFrameMaker.makeFrame(width, height);
      mBack.frame = mFrameMaker.makeFrame(width, height);
   }
   mReady = true;
   if (startPlaying)
      this->startPlaying();
   return true;
}

bool TheoraTexture::setUpSound()
{
   if (mClip.audioChannels() > 2)
   {
      Log::error("TheoraTexture::setFile - Vorbis audio with %d channels is not played.", int(mClip.audioChannels()));
      return false;
   }
   if (!mSound)
   {
      Log::error("Could not alxCreateSource for oggMixedStream.\n");
      return false;
   }
   mSoundOpen = mSound->open(mClip.audioChannels(), mClip.audioRate());
   return mSoundOpen;
}

// --- Playing ----------------------------------------------------------------

bool TheoraTexture::startPlaying()
{
   // A call while already playing changes nothing and returns true, since the thread object
   // exists.
   if (mReady && !mPlaying.load())
   {
      // A thread that ended by itself goes before another starts.
      stopDecodeThread();
      if (mClip.hasAudio() && mSoundOpen)
      {
         // Buffers are filled before play() so that the sound has something to start with. No
         // thread is running yet, so the clip is still used from one side only.
         mClip.readyAudio(*mSound);
         mSound->play();
      }
      mGate = std::make_unique<Semaphore>(0);
      // The gate and this flag must be in place before launch: decode() waits on the gate and
      // would leave its loop at once if the flag were false.
      mPlaying.store(true);
      mStartTick.store(Platform::getRealMilliseconds());
      mThread = std::make_unique<Thread>(&TheoraTexture::decodeThreadEntry, this);
      if (!mThread->launch())
      {
         mPlaying.store(false);
         mThread.reset();
         mGate.reset();
         return false;
      }
      std::lock_guard<std::mutex> guard(runningLock());
      runningPlayers().push_back(this);
   }
   return mThread != nullptr;
}

// The order is what makes this work: the flag ends the loop, the post wakes a thread waiting at
// the gate, and the gate is destroyed only after the thread has exited. It also clears up after a
// thread that ended by itself. The decoding thread must not call it, as it would wait for itself.
void TheoraTexture::stopDecodeThread()
{
   mPlaying.store(false);
   if (!mThread)
      return;
   mGate->post();
   mThread->waitForExit();
   mThread.reset();
   mGate.reset();
   std::lock_guard<std::mutex> guard(runningLock());
   std::vector<TheoraTexture*>& players = runningPlayers();
   players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void TheoraTexture::stopEveryPlayer()
{
   // Works on a copy because stopDecodeThread() takes the same lock and erases from the list;
   // holding the lock across the calls would deadlock.
   std::vector<TheoraTexture*> players;
   {
      std::lock_guard<std::mutex> guard(runningLock());
      players = runningPlayers();
   }
   for (TheoraTexture* player : players)
      player->stopDecodeThread();
}

U32 TheoraTexture::runningPlayerCount()
{
   std::lock_guard<std::mutex> guard(runningLock());
   return U32(runningPlayers().size());
}

F32 TheoraTexture::playbackSeconds()
{
   // While sound plays, its own position is the time, which keeps the picture in step with what is
   // heard. Otherwise the time runs from the start tick: 2500 ms gives 2.5.
   if (mClip.hasAudio() && mSoundOpen && mSound->isPlaying())
      return mSound->playedSeconds();
   return F32(Platform::getRealMilliseconds() - mStartTick.load()) * 0.001f;
}

void TheoraTexture::decodeThreadEntry(void* player)
{
   static_cast<TheoraTexture*>(player)->decode();
}

// Each round feeds the sound, decodes a frame into mBack, waits until it is due and swaps it to
// the front. Sound and video end separately, and the loop runs until both are done or a stop is
// asked for.
void TheoraTexture::decode()
{
   threadLine("Theora play thread #%i starts");
   // Set again here so that the time taken to launch the thread does not make the first frames
   // late.
   mStartTick.store(Platform::getRealMilliseconds());
   const std::function<F64()> clock = [this]() { return clockSeconds(); };
   bool videoOn = true;
   bool audioOn = mClip.hasAudio() && mSoundOpen;
   F64 nextFrameTime = 0.0;
   while (mPlaying.load() && !mThread->isStopRequested())
   {
      if (audioOn)
         audioOn = mClip.readyAudio(*mSound);
      if (videoOn)
         videoOn = mClip.readyVideo(clock, &nextFrameTime);
      if (!videoOn && !audioOn)
         break;
      if (!videoOn)
      {
         // Only sound is left: no new frame, and buffers play out slowly.
         mGate->wait(true, SoundOnlyWaitMs);
         continue;
      }
      // No lock is needed to write mBack: uploadPendingFrame() and frontFrame() touch only mFront.
      mClip.convertFrame(mConversion, mBack.frame->pixels(), mBack.frame->width(), mBack.frame->height());
      mBack.newFrame = true;
      // The wait comes before the lock, so the drawing side is not held up until the frame is due.
      waitUntil(nextFrameTime);
      MutexGuard guard(mFrameMutex);
      std::swap(mFront, mBack);
   }
   // Lets startPlaying() start again after a natural end. The thread object stays until
   // stopDecodeThread() removes it.
   mPlaying.store(false);
   threadLine("Theora play thread #%i exits");
}

void TheoraTexture::waitUntil(F64 frameTime)
{
   // The clock is read again after each wait: a sound clock may run behind
   // the tick count, and a stop releases the gate.
   while (mPlaying.load())
   {
      // A frame due at 2.040 with the clock at 2.000 is 40 ms ahead. Below 1 ms the wait would be
      // cut to 0, so the frame counts as due.
      const F64 ahead = (frameTime - clockSeconds()) * 1000.0;
      if (ahead < 1.0)
         return;
      if (mGate->wait(true, U32(ahead)))
         return;
   }
}

void TheoraTexture::uploadPendingFrame()
{
   MutexGuard guard(mFrameMutex);
   // The flag makes each frame upload once, and the lock keeps decode() from swapping the frames
   // during the upload.
   if (mFront.frame && mFront.newFrame)
   {
      mFront.frame->upload();
      mFront.newFrame = false;
   }
}

VideoFrame* TheoraTexture::frontFrame()
{
   MutexGuard guard(mFrameMutex);
   return mFront.frame.get();
}

// --- Closing ----------------------------------------------------------------

void TheoraTexture::close(bool keepFrameTextures)
{
   // The thread goes first because it uses everything closed below; the clip closes before the
   // stream it reads from.
   stopDecodeThread();
   if (mSoundOpen)
      mSound->close();
   mSoundOpen = false;
   mClip.close();
   closeStream();
   mReady = false;
   if (!keepFrameTextures)
      releaseFrames();
}

void TheoraTexture::closeStream()
{
   ResManager::disposeStream(mStream);
   mStream = nullptr;
}

// decode() writes mBack without the lock, so the lock alone is not enough here: the thread must
// already have been stopped, as both callers see to.
void TheoraTexture::releaseFrames()
{
   MutexGuard guard(mFrameMutex);
   mFront = FrameBuffer();
   mBack = FrameBuffer();
}
