// k2dGraphDirectory: the named graphs of a particle effect or emitter, in
// their fixed order, and the one selected for editing by the graph script
// methods (k2dGraphMethods.h).
#pragma once

#include "K2D/particles/k2dGraphField.h"
#include "core/stringTable.h"
#include "core/tVector.h"

class k2dGraphDirectory
{
public:
   struct Entry
   {
      StringEntry name;
      k2dGraphField* graph;
   };

   // className names the owner in the messages.
   explicit k2dGraphDirectory(const char* className);

   void add(const char* name, k2dGraphField* graph);
   // Forgets every graph and the selection.
   void clear();
   bool isEmpty() const { return mEntries.isEmpty(); }
   const Vector<Entry>& entries() const { return mEntries; }
   // Null for a name not in the directory (letter case ignored).
   k2dGraphField* find(const char* name) const;

   // The graph of that name becomes the selected one; an unknown name warns
   // and clears the selection, keeping the name last selected.
   bool select(const char* name);
   k2dGraphField* selected() const { return mSelected; }
   StringEntry selectedName() const { return mSelectedName; }
   const char* className() const { return mClassName; }

private:
   const char* mClassName;
   Vector<Entry> mEntries;
   k2dGraphField* mSelected = nullptr;
   StringEntry mSelectedName;
};
