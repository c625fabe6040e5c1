// BanList: the server's list of banned player ids, kept by scripts, with an
// expiry for each ban, and written out as a script that restores it.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

class BanList
{
public:
   struct Entry
   {
      S32 id;
      std::string address;
      // Seconds of the system clock; 0 never expires.
      S32 expiry;
   };

   // Bans until the time; a time already past changes nothing; an id that is
   // banned already only gets the new expiry.
   void addAbsolute(S32 id, const char* address, S32 expiry, U32 now);
   void removeBan(S32 id);
   // Drops expired entries first; the address is not compared.
   bool isBanned(S32 id, U32 now);
   // One "BanList::addAbsolute" line per entry; false when the file can't be
   // written there.
   bool exportTo(const char* fileName) const;
   const std::vector<Entry>& entries() const { return mEntries; }

   static BanList& global();

private:
   std::vector<Entry> mEntries;
};
