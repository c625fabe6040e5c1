// The net string table in its least form: texts with reference counts, found
// by text or by id (ids count up from 1); scripts' tagged texts are added
// through the console's slot.
#include "sim/netStringTable.h"

#include "console/consoleHooks.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
struct NetString
{
   std::string text;
   U32 references;
};

struct NetStringTable
{
   std::vector<NetString> strings; // id - 1
   std::unordered_map<std::string, U32> ids;
};

NetStringTable& table()
{
   static NetStringTable state;
   return state;
}

// Tagged texts of scripts are added here.
struct TaggedStringRegistration
{
   TaggedStringRegistration() { Con::hooks.addTaggedString = &addNetString; }
} gTaggedStringRegistration;
} // namespace

U32 addNetString(const char* text)
{
   NetStringTable& state = table();
   const std::string key(text ? text : "");
   auto found = state.ids.find(key);
   if (found != state.ids.end())
   {
      ++state.strings[found->second - 1].references;
      return found->second;
   }
   state.strings.push_back(NetString{key, 1});
   const U32 id = U32(state.strings.size());
   state.ids.emplace(key, id);
   return id;
}

const char* netStringText(U32 id)
{
   NetStringTable& state = table();
   return id && id <= state.strings.size() ? state.strings[id - 1].text.c_str() : nullptr;
}

U32 netStringReferences(U32 id)
{
   NetStringTable& state = table();
   return id && id <= state.strings.size() ? state.strings[id - 1].references : 0;
}
