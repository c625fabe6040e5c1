// k2dGraphDirectory: the named graphs of a particle effect or emitter, in
// their fixed order, and the one selected for editing by the graph script
// methods (k2dGraphMethods.h).
#pragma once

#include "K2D/particles/k2dGraphField.h"
#include "core/stringTable.h"
#include "core/stream.h"
#include "core/tVector.h"

#include <vector>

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

   // The graphs in an effect's or emitter's block: their count, each name
   // with its "2DGF" block, then whether one is selected and its name. They
   // are read apart from the graphs, so that the owner can check the rest of
   // its block before applying them (k2dGraphDirectoryStream.cpp).
   struct StreamFields
   {
      struct Graph
      {
         k2dGraphField* target;
         k2dGraphField value;
      };
      std::vector<Graph> graphs;
      bool graphSelected = false;
      char selectedName[256] = {};
   };
   bool saveStream(Stream& stream, U32 savePass) const;
   // False for a count beyond the bytes left, a name not in the directory or
   // a graph block its graph refuses.
   bool readStream(Stream& stream, StreamFields& fields) const;
   void applyStream(const StreamFields& fields);

private:
   const char* mClassName;
   Vector<Entry> mEntries;
   k2dGraphField* mSelected = nullptr;
   StringEntry mSelectedName;
};
