// The graph directory of effects and emitters: names to graphs, and the
// selection the graph script methods work on.
#include "K2D/particles/k2dGraphDirectory.h"

#include "console/console.h"
#include "platform/platformString.h"

// Keeps pairs of name and graph in the order added, and finds one by walking them from the front.
// Graphs are held by pointer and never freed here, so they must outlive their entries and the
// selection.
k2dGraphDirectory::k2dGraphDirectory(const char* className) : mClassName(className)
{
   mSelectedName = StringTable::intern("");
}

void k2dGraphDirectory::add(const char* name, k2dGraphField* graph)
{
   mEntries.pushBack(Entry{StringTable::intern(name), graph});
}

void k2dGraphDirectory::clear()
{
   mEntries.clear();
   mSelected = nullptr;
   mSelectedName = StringTable::intern("");
}

k2dGraphField* k2dGraphDirectory::find(const char* name) const
{
   // If a name was added twice, the earlier entry wins.
   for (const Entry& entry : mEntries)
      if (compareStringNoCase(entry.name, name) == 0)
         return entry.graph;
   return nullptr;
}

bool k2dGraphDirectory::select(const char* name)
{
   mSelected = find(name);
   if (!mSelected)
   {
      Con::printWarning("%s::selectGraph() - Invalid Graph Selected! (%s)", mClassName, name);
      return false;
   }
   // Interned because the caller's text may be short-lived, as with the buffer applyStream passes.
   mSelectedName = StringTable::intern(name);
   return true;
}
