// Shared by the video player tests (their binaries start the console): a
// game folder whose clips the resource manager knows, frame buffers that
// record what reaches the front.
#pragma once

#include "core/video/theoraTexture.h"
#include "support/scratchFolder.h"
#include "support/theoraFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Frames in memory; every upload records the frame its grey names.
class RecordingFrames : public VideoFrameMaker
{
public:
   struct Upload
   {
      U32 frame;
      // The player's clock when the frame was uploaded.
      F32 clock;
   };

   std::unique_ptr<VideoFrame> makeFrame(U32 width, U32 height) override;

   std::vector<Upload> uploads() const;
   U32 framesMade() const { return mFramesMade; }
   // Set by the test: the player whose clock the uploads record.
   TheoraTexture* player = nullptr;

private:
   class Frame;
   mutable std::mutex mLock;
   std::vector<Upload> mUploads;
   U32 mFramesMade = 0;
};

class ClipFolderTest : public ::testing::Test
{
protected:
   void SetUp() override;
   void TearDown() override;

   // Writes the file into the game folder and lets the resource manager know it.
   void addFile(const std::string& name, const std::string& bytes);

   ScratchFolder mFolder;

private:
   std::string mPreviousDirectory;
};

// Polls until the condition holds or the real time runs out.
bool waitFor(const std::function<bool()>& condition, U32 timeoutMs);
