// The clip folder fixture and the recording frames of the video player tests.
#include "support/theoraPlayerSupport.h"

#include "core/resManager.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"

#include <chrono>
#include <thread>

// Keeps a list of which clip frames a player uploads and when, and runs each test inside a scratch
// game folder. A frame made by makeFrame holds a reference to its RecordingFrames, so the maker
// has to outlive it. Its upload appends to the shared list under mLock, and uploads() hands back a
// copy taken under the same lock.
class RecordingFrames::Frame : public VideoFrame
{
public:
   Frame(RecordingFrames& owner, U32 width, U32 height)
      : mOwner(owner), mWidth(width), mHeight(height), mPixels(size_t(width) * height * 3)
   {
   }
   U8* pixels() override { return mPixels.data(); }
   U32 width() const override { return mWidth; }
   U32 height() const override { return mHeight; }
   void upload() override
   {
      // Read before mLock is taken, so the player's code never runs under that lock.
      const F32 clock = mOwner.player ? mOwner.player->playbackSeconds() : 0.0f;
      std::lock_guard<std::mutex> guard(mOwner.mLock);
      // The first byte stands for the whole picture, which works only for solid grey clips.
      mOwner.mUploads.push_back({frameOfGrey(mPixels[0]), clock});
   }

private:
   RecordingFrames& mOwner;
   U32 mWidth;
   U32 mHeight;
   std::vector<U8> mPixels;
};

std::unique_ptr<VideoFrame> RecordingFrames::makeFrame(U32 width, U32 height)
{
   ++mFramesMade;
   return std::make_unique<Frame>(*this, width, height);
}

std::vector<RecordingFrames::Upload> RecordingFrames::uploads() const
{
   std::lock_guard<std::mutex> guard(mLock);
   return mUploads;
}

void ClipFolderTest::SetUp()
{
   mPreviousDirectory = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(mFolder.path().c_str());
   ResManager::startUp();
}

void ClipFolderTest::TearDown()
{
   // Undoes SetUp in reverse order, while the scratch folder is still the working directory.
   ResManager::closeDown();
   Platform::setWorkingDirectory(mPreviousDirectory.c_str());
}

void ClipFolderTest::addFile(const std::string& name, const std::string& bytes)
{
   mFolder.writeFile(name, bytes);
   ResManager::addSearchPath(mFolder.path().c_str(), true);
}

bool waitFor(const std::function<bool()>& condition, U32 timeoutMs)
{
   const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
   while (!condition())
   {
      // The condition is tested before the time, so even a timeout of 0 tests it once.
      if (std::chrono::steady_clock::now() > end)
         return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   return true;
}
