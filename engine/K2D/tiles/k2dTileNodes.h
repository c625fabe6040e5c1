// The tile nodes: the shared, use-counted looks that a tile map owns and its
// layers' tiles point to (an image-map frame, an animation with its
// controller, or one live active-tile object), and the index by which a map
// finds the node a new tile can share without walking all of its nodes.
#pragma once

#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/sprites/k2dAnimationController.h"
#include "platform/types.h"

#include <unordered_map>
#include <vector>

class k2dActiveTile;
class k2dTileLayer;

// What a shareable node was made for: its image map and frame, or its
// animation (frame 0).
struct k2dTileNodeKey
{
   const void* datablock = nullptr;
   U32 frame = 0;
   bool operator==(const k2dTileNodeKey& other) const { return datablock == other.datablock && frame == other.frame; }
};

class cRootTileNode
{
public:
   enum NodeType : U32
   {
      StaticNode = 0,
      AnimationNode = 1,
      ActiveNode = 2
   };

   explicit cRootTileNode(U32 type) : nodeType(type) {}
   virtual ~cRootTileNode() = default;
   cRootTileNode(const cRootTileNode&) = delete;
   cRootTileNode& operator=(const cRootTileNode&) = delete;

   const U32 nodeType;
   // Tile records pointing to the node.
   U32 useCount = 0;
   // Where the map lists the node: its slot in the node list and, for
   // animation and active nodes, in the list of their kind.
   U32 nodeSlot = 0;
   U32 kindSlot = 0;
   // The index entry of a shareable node; an active node has none.
   k2dTileNodeKey key;
};

// Every tile showing one frame of one image map; holding the map counts one
// use of it.
class cStaticTileNode : public cRootTileNode
{
public:
   cStaticTileNode() : cRootTileNode(StaticNode) {}

   k2dImageMapRef imageMap;
   U32 frame = 0;
};

// Tiles that play one animation in step, through one controller.
class cAnimationTileNode : public cRootTileNode
{
public:
   cAnimationTileNode() : cRootTileNode(AnimationNode) {}

   k2dAnimationController controller;
};

// One active tile: never shared. The map watches the object for deletion, so
// the pointer never outlives it.
class cActiveTileNode : public cRootTileNode
{
public:
   cActiveTileNode() : cRootTileNode(ActiveNode) {}

   k2dActiveTile* activeTile = nullptr;
   // The one tile showing it.
   k2dTileLayer* layer = nullptr;
   S32 tileX = 0;
   S32 tileY = 0;
};

// Nodes by the datablock (and frame) they were made for. A lookup answers
// what a scan of the node list from its start would: the listed node of that
// key with the lowest slot that still shows it.
class k2dTileNodeIndex
{
public:
   using Key = k2dTileNodeKey;

   void insert(const Key& key, cRootTileNode* node);
   void erase(const Key& key, cRootTileNode* node);
   // The candidates of the key, in no particular order.
   const std::vector<cRootTileNode*>* find(const Key& key) const;
   void clear() { mNodes.clear(); }

private:
   struct KeyHash
   {
      size_t operator()(const Key& key) const
      {
         return std::hash<const void*>()(key.datablock) ^ (size_t(key.frame) * 0x9E3779B97F4A7C15ull);
      }
   };
   std::unordered_map<Key, std::vector<cRootTileNode*>, KeyHash> mNodes;
};
