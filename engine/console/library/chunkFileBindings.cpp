// The script functions that save a chunk tree to a file and load one from a file.
#include "console/library/chunkFile.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"

SCRIPT_FUNCTION(saveChunkFile, bool, 3, 3, "(SimChunk chunk, Filename file)Write a chunk hierarchy to a file.")
{
   SimChunk* chunk = nullptr;
   if (!Sim::findChunkByName(argv[1], chunk))
   {
      Con::printError("writeChunkFile - Unable to locate root chunk '%s'", argv[1]);
      return false;
   }
   ChunkFile file;
   file.setRoot(chunk);
   if (!file.save(argv[2]))
   {
      Con::printError("writeChunkFile - Failed to save '%s' to '%s'", argv[1], argv[2]);
      return false;
   }
   return true;
}

SCRIPT_FUNCTION(loadChunkFile, S32, 2, 2, "(Filename file)Read a chunk hierarchy from a file.")
{
   ResourceObject* object = ResManager::loadResource(argv[1]);
   ChunkFile* file = object ? dynamic_cast<ChunkFile*>(object->instance) : nullptr;
   if (file && !file->root())
   {
      // The cached tree is gone (a script deleted its root): read the file again.
      ResManager::unlockResource(object);
      ResManager::discardInstance(object);
      object = ResManager::loadResource(argv[1]);
      file = object ? dynamic_cast<ChunkFile*>(object->instance) : nullptr;
   }
   const SimChunk* root = file ? file->root() : nullptr;
   if (object)
      ResManager::unlockResource(object);
   if (!root)
   {
      Con::printError("loadChunkFile - failed to open '%s'", argv[1]);
      return 0;
   }
   return S32(root->getId());
}
