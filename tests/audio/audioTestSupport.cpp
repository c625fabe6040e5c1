// The console for the whole audio test binary, and the sound folder fixture.
#include "audioTestSupport.h"

#include "audio/audioBuffer.h"
#include "console/objects/simDatablock.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gAudioTestSupportEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace

void SoundFolderTest::SetUp()
{
   // Saved before the switch, since TearDown must put this directory back.
   mPreviousDirectory = Platform::getWorkingDirectory();
   Platform::setWorkingDirectory(mFolder.path().c_str());
   ResManager::startUp();
   // The sound types are registered once the resource manager is up, before addFile brings in a
   // file.
   registerAudioResourceTypes();
   SimTest::SetUp();
   SimDataBlock::deleteAll();
}

void SoundFolderTest::TearDown()
{
   // Undoes SetUp in reverse: the simulation stops while the resource manager still runs.
   SimTest::TearDown();
   ResManager::closeDown();
   Platform::setWorkingDirectory(mPreviousDirectory.c_str());
}

void SoundFolderTest::addFile(const std::string& name, const std::string& bytes)
{
   mFolder.writeFile(name, bytes);
   // Adding the path again after each write makes the new file known.
   ResManager::addSearchPath(mFolder.path().c_str(), true);
}
