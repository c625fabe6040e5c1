// The simulation clock and its queue of global calls.
#include "game/objectModelStandIn.h"

#include "console/console.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
SimTime gCurrentTime = 0;
std::vector<std::vector<std::string>> gPendingCalls;
} // namespace

namespace Sim
{
void startUp()
{
}

void closeDown()
{
   gPendingCalls.clear();
}

SimTime currentTime()
{
   return gCurrentTime;
}

void advanceBy(U32 ms)
{
   // A call posted while these run waits for the next advance.
   std::vector<std::vector<std::string>> due;
   due.swap(gPendingCalls);
   for (const std::vector<std::string>& call : due)
   {
      std::vector<const char*> argv;
      for (const std::string& text : call)
         argv.push_back(text.c_str());
      Con::executeFunction(S32(argv.size()), argv.data());
   }
   gCurrentTime += ms;
}

void postCurrentCall(S32 argc, const char** argv)
{
   gPendingCalls.emplace_back(argv, argv + argc);
}
} // namespace Sim

namespace ChunkFile
{
void registerChunkClasses()
{
}
} // namespace ChunkFile
