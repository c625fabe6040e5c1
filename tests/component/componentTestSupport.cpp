// The shared fixture of the component tests.
#include "componentTestSupport.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"
#include "support/startedConsole.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace
{
::testing::Environment* const gComponentTestSupportEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace

// The working directory and the per-user folder are moved into the scratch folder before the
// managers start, so files used by a test stay inside it. The old directory is kept for TearDown.
void ObjectTest::SetUp()
{
   char previous[4096];
   mPreviousDirectory = getcwd(previous, sizeof(previous));
   ASSERT_EQ(0, chdir(mFolder.path().c_str()));
   mFolder.makeFolder("user");
   mEnvironment.set("XDG_DATA_HOME", mFolder / "user");
   ResManager::startUp();
   ResManager::addSearchPath(mFolder.path().c_str(), true);
   Sim::startUp();
}

// Closes the managers in the reverse of their starting order, then leaves the scratch folder.
void ObjectTest::TearDown()
{
   Sim::closeDown();
   ResManager::closeDown();
   EXPECT_EQ(0, chdir(mPreviousDirectory.c_str()));
}

std::string ObjectTest::run(const std::string& script)
{
   return Con::evaluateText(script.c_str());
}

std::vector<std::string> ObjectTest::printed(const std::string& script)
{
   OutputCapture capture;
   Con::evaluateText(script.c_str());
   return capture.texts();
}

SimObject* ObjectTest::object(const char* name)
{
   return Sim::lookupObject(name);
}

std::string ObjectTest::perUserPath(const std::string& name) const
{
   return getPrefsPath(name.c_str());
}

std::string ObjectTest::readPerUser(const std::string& name) const
{
   std::ifstream file(perUserPath(name), std::ios::binary);
   std::stringstream content;
   content << file.rdbuf();
   return content.str();
}

bool TextStream::readRaw(U32 size, void* destination)
{
   // A position at or past the end gives 0 and keeps the unsigned subtraction from wrapping. With
   // 5 bytes of text, position 3 and size 4, two bytes are delivered and the read returns false.
   const U32 available = mPosition < mText.size() ? U32(mText.size()) - mPosition : 0;
   const U32 delivered = std::min(size, available);
   std::memcpy(destination, mText.data() + mPosition, delivered);
   mPosition += delivered;
   finishRead(delivered, size, destination);
   return delivered == size;
}

bool TextStream::writeRaw(U32 size, const void* source)
{
   // Writing inside the text overwrites it, and the text grows just by what reaches past its end:
   // 4 bytes at position 3 of 5 make it 7 long.
   if (mPosition + size > mText.size())
      mText.resize(mPosition + size);
   std::memcpy(&mText[mPosition], source, size);
   mPosition += size;
   return true;
}

bool TextStream::seek(U32 position)
{
   // The position just behind the last byte is allowed, so a write there appends.
   if (position > mText.size())
      return false;
   mPosition = position;
   return true;
}

std::string declarationText(SimObject* object, U32 indent, U32 flags)
{
   TextStream stream;
   object->writeDeclaration(stream, indent, flags);
   return stream.text();
}
