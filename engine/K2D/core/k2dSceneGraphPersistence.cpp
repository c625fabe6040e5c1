// The scene written as script and resolved after it is read back: objects
// numbered through "mountID" so that a mounted object's "mountToID" names
// its parent, and the flushes of batched drawing the render runs between
// layers.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"

#include "core/stringTable.h"
#include "platform/platformString.h"

namespace
{
Vector<k2dSceneGraph::LayerFlushFunction>& layerFlushes()
{
   static Vector<k2dSceneGraph::LayerFlushFunction> flushes;
   return flushes;
}

void clearMountNumbers(const Vector<k2dSceneObject*>& objects)
{
   const StringEntry mountId = StringTable::intern("mountID");
   const StringEntry mountToId = StringTable::intern("mountToID");
   for (k2dSceneObject* object : objects)
      if (object->isRegistered())
      {
         object->assignFieldValue(mountId, nullptr, "");
         object->assignFieldValue(mountToId, nullptr, "");
      }
}
} // namespace

void k2dSceneGraph::performPostInit()
{
   Vector<k2dSceneObject*> objects;
   getSceneObjectList(objects);
   {
      DeferredDestructionScope scope;
      for (k2dSceneObject* object : objects)
         if (isStillHere(object))
            object->performPostInit();
      clearMountNumbers(objects);
   }
   k2dCurrentSceneGraph = nullptr;
}

void k2dSceneGraph::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   // The tile map is the scene's own and is made again with it.
   k2dSceneObject* tileMap = getGlobalTileMap();
   const bool tileMapListed = tileMap && isMember(tileMap);
   if (tileMapListed)
      Parent::removeMember(tileMap);
   Vector<k2dSceneObject*> objects;
   getSceneObjectList(objects);
   const StringEntry mountId = StringTable::intern("mountID");
   for (U32 i = 0; i < objects.count(); ++i)
   {
      char number[16];
      formatString(number, sizeof(number), "%u", i + 1);
      objects[i]->assignFieldValue(mountId, nullptr, number);
   }
   Parent::writeDeclaration(stream, indent, flags);
   clearMountNumbers(objects);
   if (tileMapListed)
      Parent::addObject(tileMap);
}

void k2dSceneGraph::registerLayerFlush(LayerFlushFunction flush)
{
   layerFlushes().pushBack(flush);
}

void k2dSceneGraph::flushLayers()
{
   for (LayerFlushFunction flush : layerFlushes())
      flush();
}
