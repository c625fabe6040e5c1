// Fuzz target: 2-D scene files and object copies, in the world the seeds
// were made in (support/k2dSceneSeedWorld.h: the pictures, animation, 3-D
// shape and tile datablocks their objects name). The first operation byte
// chooses: even loads the bytes as a scene file into a scene holding an
// object, odd loads them as a copy into an object of a scene. A refused scene
// file leaves the scene empty; a refused copy leaves the object as it was. A
// scene or copy that loads is saved and loaded again, and must read back: a
// scene with the objects that were not waiting for deletion when it was
// saved.
#include "fuzzEngine.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "core/growingMemStream.h"
#include "core/resManager.h"
#include "support/k2dSceneSeedWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
[[noreturn]] void fail(const char* broken)
{
   std::fprintf(stderr, "a 2-D scene file %s\n", broken);
   std::abort();
}

// The object's own stream as it would be saved now: what a refused copy
// must not have changed.
std::vector<U8> objectState(k2dSceneObject* object)
{
   GrowingMemStream stream;
   if (!object->saveStream(stream, object->getSceneGraph()->beginSavePass(), 1))
      fail("left an object that cannot be saved");
   return std::vector<U8>(stream.data(), stream.data() + stream.totalSize());
}

// The objects a save writes: those of the scene not waiting for deletion.
// The deletions carried out after a tick may queue others (a mounted child
// its parent owned), which the save leaves out.
U32 objectsStaying(k2dSceneGraph* scene)
{
   Vector<k2dSceneObject*> objects;
   scene->getSceneObjectList(objects);
   U32 staying = 0;
   for (const k2dSceneObject* object : objects)
      staying += object->getSafeDeletePending() ? 0 : 1;
   return staying;
}

void loadScene(k2dSceneGraph* scene, const std::vector<U8>& bytes)
{
   Fuzz::writeScratchFile("fuzzed.scn", bytes.data(), bytes.size());
   if (!scene->loadScene(Fuzz::scratchPath("fuzzed.scn").c_str()))
   {
      if (scene->getSceneObjectCount() != 0)
         fail("was refused, yet the scene still holds objects");
      return;
   }
   const U32 count = scene->getSceneObjectCount();
   // The scene as loaded advances, then is written and read again whole.
   scene->processTick();
   scene->processDeleteRequests(true);
   const U32 ticked = objectsStaying(scene);
   if (!scene->saveScene(Fuzz::scratchPath("again.scn").c_str()))
      fail("was read, and the scene could not be saved");
   if (!scene->loadScene(Fuzz::scratchPath("again.scn").c_str()))
      fail("was read, and the file its scene saved was refused");
   if (scene->getSceneObjectCount() != ticked || ticked > count)
      fail("was read, and its scene came back with other objects");
}

void loadCopy(k2dSceneGraph* scene, k2dSceneObject* object, const std::vector<U8>& bytes)
{
   Fuzz::writeScratchFile("fuzzed.obj", bytes.data(), bytes.size());
   const std::vector<U8> before = objectState(object);
   if (!object->loadCopy(Fuzz::scratchPath("fuzzed.obj").c_str()))
   {
      if (objectState(object) != before)
         fail("was refused as a copy, yet changed the object");
      return;
   }
   scene->processTick();
   if (!object->isRegistered() || object->getSceneGraph() != scene)
      return;
   if (!object->saveCopy(Fuzz::scratchPath("again.obj").c_str()))
      fail("was read as a copy, and the object could not be saved");
   if (!object->loadCopy(Fuzz::scratchPath("again.obj").c_str()))
      fail("was read as a copy, and the copy its object saved was refused");
   if (k2dSceneObject* clone = object->clone(false))
      clone->deleteSelf();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   // The files and datablocks the seeds' objects name, as they were made.
   K2DSceneSeedWorld::writeFiles(std::filesystem::path(Fuzz::scratchPath("seed")).parent_path().string());
   K2DSceneSeedWorld::declareDatablocks();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   const bool asCopy = input.operationCount > 0 && (input.operations[0] & 1);
   const std::vector<U8> bytes(input.data, input.data + input.size);
   {
      auto* scene = new k2dSceneGraph;
      if (!scene->addToSimulation())
         fail("scene could not be made");
      auto* object = new k2dSceneObject;
      if (!object->addToSimulation())
         fail("object could not be made");
      scene->addToScene(object, false);
      if (asCopy)
         loadCopy(scene, object, bytes);
      else
         loadScene(scene, bytes);
   }
   Fuzz::removeScratchFile("fuzzed.scn");
   Fuzz::removeScratchFile("fuzzed.obj");
   Fuzz::endInput();
   return 0;
}
