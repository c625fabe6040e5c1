// k2dTileMap: the scene object that holds a scene's tile layers and the tile
// nodes their tiles share. Every scene makes one; scripts may make more. The
// map draws nothing, never collides and is never found by container
// searches. Each scene tick it advances the controllers of its animation
// nodes, then integrates its active tiles.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/tiles/k2dTileNodes.h"

#include <vector>

class k2dActiveTile;
class k2dAnimationDatablock;
class k2dImageMapDatablock;
class k2dLoadedObjects;
class k2dTileLayer;
struct cTileRecord;

class k2dTileMap : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dTileMap, k2dSceneObject);

public:
   k2dTileMap();
   ~k2dTileMap() override;
   static void declareFields();

   void onUnregister() override;
   void onWatchedDeleted(SimObject* object) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;

   // --- Nodes ---------------------------------------------------------------
   // New nodes have a use count of 0; the layer counts its record's use.
   cStaticTileNode* createStaticTileNode(k2dImageMapDatablock* imageMap, U32 frame);
   cAnimationTileNode* createAnimationTileNode(const char* animationName);
   // Only classes derived from k2dActiveTile are made, and only with no
   // datablock name or one naming an active-tile datablock; null otherwise,
   // with the reason printed.
   cActiveTileNode* createActiveTileNode(const char* className, const char* datablockName);
   // The node a scan of the node list from its start would find first.
   cStaticTileNode* findStaticTileNode(k2dImageMapDatablock* imageMap, U32 frame) const;
   cAnimationTileNode* findAnimationTileNode(k2dAnimationDatablock* animation) const;
   // One use less; the last frees the node with what it holds.
   void releaseTileNode(cRootTileNode* node);

   const std::vector<cRootTileNode*>& getTileNodes() const { return mTileNodes; }
   const std::vector<cAnimationTileNode*>& getAnimationNodes() const { return mAnimationNodes; }
   const std::vector<cActiveTileNode*>& getActiveTileNodes() const { return mActiveTileNodes; }

   // --- Layers --------------------------------------------------------------
   // The new layer's id, or 0 with the reason printed.
   S32 createTileLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY);
   void addTileLayer(k2dTileLayer* layer);
   void removeTileLayer(k2dTileLayer* layer);
   void deleteTileLayer(U32 index);
   void deleteTileLayerId(S32 id);
   void deleteAllLayers();
   U32 getTileLayerCount() const { return U32(mLayers.size()); }
   // The layer's id, or -1 with a message.
   S32 getTileLayer(U32 index) const;
   k2dTileLayer* findLayerById(SimId id) const;
   S32 findLayerIndex(const k2dTileLayer* layer) const;
   void setAllLayersToParent();

   // --- Streams and files ------------------------------------------------------
   // The "2DTM" block after the scene object's: the layer count, then each
   // layer's whole stream. Loading makes the layers as it reads them; a layer
   // that fails ends the read and those made so far stay.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;
   bool saveTileMap(const char* fileName);
   // Every layer is deleted before the file is opened.
   bool loadTileMap(const char* fileName);
   // Records the k2dSceneObjectDatablock as the map's configuration without
   // applying it, then loads the file its "tilemapFile" field names.
   bool loadTileMapDataBlock(const char* name);

   // --- Retired tiles ---------------------------------------------------------
   // A tile whose body a collision query handed out is kept until the map's
   // next tick (or its destruction): the collision pass that holds the body
   // may still be running when a script clears the tile.
   void retireTileRecord(cTileRecord* record);
   size_t getRetiredRecordCount() const { return mRetiredRecords.size(); }

private:
   U32 mMapLastSavePass = 1;

   void listNode(cRootTileNode* node);
   // Unlists and frees a node whose last use went, with its controller or
   // active tile; destroyActiveTile is false when the active tile is already
   // being deleted by someone else.
   void freeNode(cRootTileNode* node, bool destroyActiveTile);
   // An active tile deleted by anything but its node's release: its tile is
   // cleared as clearTile would.
   void onActiveTileDeleted(SimObject* object);

   std::vector<k2dTileLayer*> mLayers;
   std::vector<cRootTileNode*> mTileNodes;
   std::vector<cAnimationTileNode*> mAnimationNodes;
   std::vector<cActiveTileNode*> mActiveTileNodes;
   // The objects of mActiveTileNodes, slot for slot, for the tick's walk.
   std::vector<k2dActiveTile*> mActiveTiles;
   // Counts the active tiles let go, so that a walk knows whether its
   // snapshot still holds only live ones.
   U64 mActiveTileReleases = 0;
   k2dTileNodeIndex mNodeIndex;
   // The active tiles a tick integrates, kept between ticks.
   std::vector<k2dActiveTile*> mIntegrateSnapshot;
   bool mIntegrating = false;
   std::vector<cTileRecord*> mRetiredRecords;

   void freeRetiredRecords();
};
