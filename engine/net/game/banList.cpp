// The ban list and its script functions. They are called through the class
// name ("BanList::add(...)") and act on the one list of the program.
#include "net/game/banList.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptEscapes.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/platform.h"
#include "platform/platformString.h"

#include <cstdlib>

BanList& BanList::global()
{
   static BanList list;
   return list;
}

void BanList::addAbsolute(S32 id, const char* address, S32 expiry, U32 now)
{
   if (expiry != 0 && U32(expiry) < now)
      return;
   for (Entry& entry : mEntries)
   {
      if (entry.id == id)
      {
         entry.expiry = expiry;
         return;
      }
   }
   std::string kept(address ? address : "");
   if (kept.size() > 127)
      kept.resize(127);
   // An IP address bans its host on every port.
   if (kept.size() >= 3 && compareStringNoCase(kept.substr(0, 3).c_str(), "ip:") == 0)
   {
      const size_t colon = kept.find(':', 3);
      if (colon != std::string::npos)
         kept = kept.substr(0, colon + 1) + "*";
   }
   mEntries.push_back(Entry{id, kept, expiry});
}

void BanList::removeBan(S32 id)
{
   for (auto at = mEntries.begin(); at != mEntries.end(); ++at)
   {
      if (at->id == id)
      {
         mEntries.erase(at);
         return;
      }
   }
}

bool BanList::isBanned(S32 id, U32 now)
{
   bool banned = false;
   for (auto at = mEntries.begin(); at != mEntries.end();)
   {
      if (at->expiry != 0 && U32(at->expiry) < now)
      {
         at = mEntries.erase(at);
         continue;
      }
      banned |= at->id == id;
      ++at;
   }
   return banned;
}

bool BanList::exportTo(const char* fileName) const
{
   // Where scripts' own writes go: the per-user copy of the name.
   const StringEntry path = perUserPath(expandScriptFileName(fileName));
   FileStream stream;
   if (!path || !*path || !ResManager::openForWriting(stream, path))
      return false;
   for (const Entry& entry : mEntries)
   {
      // The address is escaped: the file is run as a script later.
      const std::string line = "BanList::addAbsolute(" + std::to_string(entry.id) + ", \"" +
                               encodeEscapes(entry.address.c_str()) + "\", " + std::to_string(entry.expiry) + ");\r\n";
      stream.writeRaw(U32(line.size()), line.data());
   }
   return true;
}

namespace
{
// Plain functions of the "BanList" namespace: the arguments start at argv[1].
void banListAddAbsolute(SimObject*, S32 argc, const char** argv)
{
   BanList::global().addAbsolute(std::atoi(argv[1]), argv[2], std::atoi(argv[3]), Platform::currentEpochSeconds());
}

void banListAdd(SimObject*, S32 argc, const char** argv)
{
   const S32 length = std::atoi(argv[3]);
   const U32 now = Platform::currentEpochSeconds();
   BanList::global().addAbsolute(std::atoi(argv[1]), argv[2], length == -1 ? 0 : S32(now + U32(length)), now);
}

void banListRemoveBan(SimObject*, S32 argc, const char** argv)
{
   BanList::global().removeBan(std::atoi(argv[1]));
}

bool banListIsBanned(SimObject*, S32 argc, const char** argv)
{
   return BanList::global().isBanned(std::atoi(argv[1]), Platform::currentEpochSeconds());
}

void banListExport(SimObject*, S32 argc, const char** argv)
{
   BanList::global().exportTo(argv[1]);
}

ScriptBindingRecord gAddAbsolute("BanList", "addAbsolute", &banListAddAbsolute,
                                 "(ID, TA, banTime) Bans until banTime (seconds of the clock; 0 forever).", 4, 4,
                                 __FILE__);
ScriptBindingRecord gAdd("BanList", "add", &banListAdd,
                         "(ID, TA, banLength) Bans for banLength seconds from now; -1 forever.", 4, 4, __FILE__);
ScriptBindingRecord gRemoveBan("BanList", "removeBan", &banListRemoveBan, "(ID, TA) Lifts the ban of the id.", 3, 3,
                               __FILE__);
ScriptBindingRecord gIsBanned("BanList", "isBanned", &banListIsBanned, "(ID, TA) Whether the id is banned.", 3, 3,
                              __FILE__);
ScriptBindingRecord gExport("BanList", "export", &banListExport, "(filename) Writes the list as script text.", 2, 2,
                            __FILE__);
} // namespace
