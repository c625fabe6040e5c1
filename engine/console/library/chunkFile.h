// ChunkFile: a file of chunks ("KCHK", version 2) as a resource: loading makes
// the chunks of the mapped classes, registers them and puts the tree under
// "ChunkFileGroup"; saving writes a chunk and everything under it. The map
// from type codes to chunk classes is built once at start-up.
#pragma once

#include "console/library/simChunk.h"
#include "core/resourceInstance.h"

class Stream;

class ChunkFile : public ResourceInstance
{
public:
   enum
   {
      FileVersion = 2,
      // Files come from outside; nesting deeper than this is refused.
      MaxDepth = 64,
   };

   // Prints the mapping of each chunk class's code and registers the ".chunk"
   // resource type. Chunk classes are found through the class records; no
   // object is made. A code that a class and its ancestor share maps to the
   // more derived class.
   static void registerChunkClasses();
   // The class mapped to the code, or null.
   static AbstractClassRep* findChunkClass(U32 code);
   // The ".chunk" create function: a loaded file, or null.
   static ResourceInstance* create(Stream& stream);

   // Dropping the file leaves its chunks where they are.
   SimChunk* root() const;
   void setRoot(SimChunk* root) { mRoot = root; }

   // A bad or truncated file fails with an error and leaves nothing behind.
   bool load(Stream& stream);
   bool save(const char* path);

private:
   SimChunk* loadInner(Stream& stream, U32 depth);
   bool saveInner(Stream& stream, SimChunk* chunk);

   SafeObjectPtr mRoot;
};
