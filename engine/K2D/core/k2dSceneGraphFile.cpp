// The scene file: the scene's "2DSG" block (version 3 written, 2 and 3
// read) holding its settings, then each object's class name and stream. A
// file may come from anywhere, so a class name from it makes an object only
// when its class record derives from the scene object's, and every count is
// checked against the bytes the file holds.
#include "K2D/core/k2dFiles.h"
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/scriptPaths.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/streamBytesLeft.h"

namespace
{
const k2dStreamBlock sceneBlock("k2dSceneGraph", "2DSG", {{2, false}, {3, false}});

// The smallest object entry: an empty class name, a serial and a block
// header. A count of objects that cannot fit in the bytes left is refused.
constexpr U64 minimumObjectBytes = 1 + 4 + 8;

U32 gLastSavePass = 2;

// A short string: one length byte, then that many bytes (at most 255).
bool readShortString(Stream& stream, char (&text)[256])
{
   U8 length = 0;
   if (!stream.read(&length) || length > streamBytesLeft(stream))
      return false;
   text[length] = 0;
   return length == 0 || stream.readExactly(length, text);
}

// The record of a class named by a file when it is a scene object class,
// looked up without making an object.
AbstractClassRep* sceneObjectClass(const char* name)
{
   AbstractClassRep* record = AbstractClassRep::findClassRep(name);
   return record && record->isDerivedFrom(k2dSceneObject::ownClassRep()) ? record : nullptr;
}

// The objects a scene file holds: not those another object made and saves
// itself, nor those waiting for deletion, which a deletion carried out by
// the save may have queued (a mounted child its parent owned).
bool isWritten(const k2dSceneObject* object)
{
   return !object->getIsChild() && !object->getSafeDeletePending();
}

bool isTileMap(const k2dSceneObject* object)
{
   const AbstractClassRep* tileMapClass = AbstractClassRep::findClassRep("k2dTileMap");
   return tileMapClass && object->classRecord()->isDerivedFrom(tileMapClass);
}
} // namespace

U32 k2dSceneGraph::beginSavePass()
{
   mSavePass = ++gLastSavePass;
   return mSavePass;
}

bool k2dSceneGraph::saveScene(const char* fileName)
{
   char path[1024];
   FileStream stream;
   if (!k2dOpenFileToWrite(stream, path, fileName, "k2dSceneGraph::saveScene"))
      return false;
   processDeleteRequests(true);
   if (!saveStream(stream, beginSavePass(), 1))
   {
      Con::printWarning("k2dSceneGraph::saveScene() - Could not write SceneGraph contents to file '%s' for Scene-Save.",
                        path);
      return false;
   }
   return true;
}

bool k2dSceneGraph::saveStream(Stream& stream, U32 savePass, U32 serialStart)
{
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   if (!sceneBlock.writeHeader(stream))
      return false;

   U32 count = 0;
   for (const k2dProcessLink* link = mRingHead.processNext; link != &mRingHead; link = link->processNext)
      if (isWritten(static_cast<const k2dSceneObject*>(link)))
         ++count;
   const bool written = stream.write(mContainer.getBinSize()) && stream.write(mContainer.getBinCount()) &&
                        stream.write(mUseLayerSorting) && stream.write(mLastInFrontSorting) &&
                        stream.write(mNextSceneOrder) && stream.write(mSceneTime) && stream.write(mPaused) &&
                        stream.write(mConstantForce.x) && stream.write(mConstantForce.y) &&
                        stream.write(mConstantForceGravitic) && stream.write(count);
   if (!written)
      return false;

   U32 serial = serialStart;
   for (k2dProcessLink* link = mRingHead.processNext; link != &mRingHead; link = link->processNext)
   {
      auto* object = static_cast<k2dSceneObject*>(link);
      if (!isWritten(object))
         continue;
      const char* className = object->getClassName();
      if (!stream.writeString8(className) || !object->saveStream(stream, savePass, serial++))
      {
         Con::printWarning("k2dSceneGraph::saveScene() - Could not Write Object Class '%s'(%d) to File for Scene-Save.",
                           className, S32(object->getId()));
         return false;
      }
   }
   return true;
}

bool k2dSceneGraph::loadScene(const char* fileName)
{
   DeferredDestructionScope scope;
   char path[1024];
   Stream* stream = k2dOpenFileToRead(path, fileName);
   if (!stream)
   {
      Con::printWarning("k2dSceneGraph::loadScene() - Could not Open File '%s' for Scene-Load.", path);
      return false;
   }
   mLoading = true;
   k2dLoadedObjects loadedObjects;
   const bool loaded = loadStream(*stream, this, loadedObjects, 0);
   mLoading = false;
   ResManager::disposeStream(stream);
   if (!loaded)
   {
      Con::printWarning(
         "k2dSceneGraph::loadScene() - Could not read SceneGraph contents from file '%s' for Scene-Load.", path);
      if (isRegistered())
         clearScene(true);
      return false;
   }
   // The load cleared the scene and its tile map with it: the file's first
   // tile map takes its place, else the scene makes one as it does when added.
   mGlobalTileMap = nullptr;
   for (U32 i = 0; i < loadedObjects.count() && !mGlobalTileMap; ++i)
      if (k2dSceneObject* object = loadedObjects.at(i))
         if (object->getSceneGraph() == this && isTileMap(object))
            mGlobalTileMap = object;
   if (!mGlobalTileMap)
      createGlobalTileMap();
   return true;
}

bool k2dSceneGraph::loadStream(Stream& stream, k2dSceneGraph*, k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!sceneBlock.readHeader(stream, version))
      return false;

   F32 binSize = 0;
   U32 binCount = 0;
   bool useLayerSorting = true;
   bool lastInFrontSorting = true;
   S32 nextSceneOrder = 0;
   F32 sceneTime = 0;
   bool paused = false;
   Point2F force;
   bool gravitic = false;
   bool ok = stream.read(&binSize) && stream.read(&binCount) && stream.read(&useLayerSorting) &&
             stream.read(&lastInFrontSorting) && stream.read(&nextSceneOrder) && stream.read(&sceneTime) &&
             stream.read(&paused) && stream.read(&force.x) && stream.read(&force.y) &&
             stream.read(&gravitic);
   // Version 2 kept three numbers here that nothing reads.
   for (U32 i = 0; ok && version == 2 && i < 3; ++i)
   {
      U32 unused = 0;
      ok = stream.read(&unused);
   }
   if (!ok)
      return false;
   // Bins the container refuses fail the load like a failed read.
   if (binCount > U32(MaxBinCount) ||
       !initialise(binSize, S32(binCount), useLayerSorting, lastInFrontSorting, "loadStream"))
      return false;
   mNextSceneOrder = nextSceneOrder;
   mSceneTime = sceneTime;
   mPaused = paused;
   setConstantForce(force, gravitic);

   U32 count = 0;
   if (!stream.read(&count))
      return false;
   if (count * minimumObjectBytes > streamBytesLeft(stream))
   {
      sceneBlock.reportInvalid();
      return false;
   }
   // Every object read joins this scene and the list of loaded objects.
   reserveMembers(count);
   loadedObjects.reserve(count);
   for (U32 i = 0; i < count; ++i)
   {
      char className[256];
      if (!readShortString(stream, className))
         return false;
      AbstractClassRep* record = sceneObjectClass(className);
      auto* object = record ? dynamic_cast<k2dSceneObject*>(record->newObject()) : nullptr;
      if (!object)
      {
         Con::printWarning("k2dSceneGraph::loadScene() - Could not create Classname '%s' for Scene-Load.", className);
         return false;
      }
      if (!object->addToSimulation())
      {
         Con::printWarning("k2dSceneGraph::loadScene() - Could not register object-class '%s' for Scene Load.",
                           className);
         delete object;
         return false;
      }
      addToScene(object, true);
      // A script called by joining the scene may have deleted the object or
      // the scene itself.
      if (!isRegistered())
         return false;
      loadedObjects.append(object);
      if (!object->isRegistered() || object->getSceneGraph() != this ||
          !object->loadStream(stream, this, loadedObjects, flags))
      {
         Con::printWarning("k2dSceneGraph::loadScene() - Could not read object-class '%s' for Scene-Load.", className);
         if (object->isRegistered())
            object->deleteSelf();
         return false;
      }
   }
   return true;
}
