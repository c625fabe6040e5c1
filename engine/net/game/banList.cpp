// The ban list: bans by id with their expiry, and its export as a script
// that restores them.
#include "net/game/banList.h"

#include "console/console.h"
#include "console/scriptEscapes.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "platform/platformString.h"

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
   FileStream stream;
   if (!openScriptFileToWrite(stream, fileName, "BanList::export"))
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
