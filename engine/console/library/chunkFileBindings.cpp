// The script functions that save a chunk tree to a file and load one from a file.
#include "console/library/chunkFile.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "core/resManager.h"

// Saving wraps the chunk in a temporary ChunkFile that only refers to it, while loading goes
// through the resource manager and may find a tree that is already in memory. On failure the
// script gets false or 0.
SCRIPT_FUNCTION(saveChunkFile, bool, 3, 3, "(SimChunk chunk, Filename file)Write a chunk hierarchy to a file.")
{
   SimChunk* chunk = args.findObject<SimChunk>(0);
   if (!chunk)
   {
      Con::printError("writeChunkFile - Unable to locate root chunk '%s'", args.text(0));
      return false;
   }
   const std::string path = scriptFileToWrite(args.text(1), "saveChunkFile");
   if (path.empty())
      return false;
   ChunkFile file;
   file.setRoot(chunk);
   if (!file.save(path.c_str()))
   {
      Con::printError("writeChunkFile - Failed to save '%s' to '%s'", args.text(0), args.text(1));
      return false;
   }
   return true;
}

SCRIPT_FUNCTION(loadChunkFile, S32, 2, 2, "(Filename file)Read a chunk hierarchy from a file.")
{
   const std::string path = scriptFileToRead(args.text(0));
   ResourceObject* object = ResManager::loadResource(path.c_str());
   // A resource of another type gives null here and ends in the same error as a file that cannot
   // be loaded.
   ChunkFile* file = object ? dynamic_cast<ChunkFile*>(object->instance) : nullptr;
   if (file && !file->root())
   {
      // The cached tree is gone (a script deleted its root): read the file again.
      ResManager::unlockResource(object);
      ResManager::discardInstance(object);
      object = ResManager::loadResource(path.c_str());
      file = object ? dynamic_cast<ChunkFile*>(object->instance) : nullptr;
   }
   // Fetched while the resource is still locked. The chunk may be used after the unlock, because
   // dropping a ChunkFile leaves its chunks alive.
   const SimChunk* root = file ? file->root() : nullptr;
   if (object)
      ResManager::unlockResource(object);
   if (!root)
   {
      Con::printError("loadChunkFile - failed to open '%s'", args.text(0));
      return 0;
   }
   return S32(root->getId());
}
