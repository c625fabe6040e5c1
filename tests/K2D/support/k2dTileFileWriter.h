// Writes tile-layer and tile-map files field by field, as files from other
// versions of the engine (or from anywhere) hold them: the tile file tests
// read them back and craft broken ones from them.
#pragma once

#include "K2D/support/k2dSceneFileWriter.h"

#include <string>

struct TileLayerHeader
{
   U32 version = 3;
   const char* tag = "2DTL";
   U32 countX = 2;
   U32 countY = 2;
   F32 sizeX = 1;
   F32 sizeY = 1;
   bool wrapX = false;
   bool wrapY = false;
   Point2F pan = {0, 0};
   Point2F autoPan = {0, 0};
};

struct TileEntryTail
{
   std::string customData;
   std::string script;
   bool scriptActioned = false;
   bool collisionActive = false;
   bool flipX = false;
   bool flipY = false;
};

class TileFileWriter : public SceneFileWriter
{
public:
   // A layer's scene-object block (version 11; a layer never sends
   // collisions) and its "2DTL" header.
   void layerHeader(const TileLayerHeader& h)
   {
      ObjectBlockFields object;
      object.activeSend = false;
      objectBlock(11, object);
      raw(h.tag, 4);
      u32(h.version);
      u32(h.countX);
      u32(h.countY);
      f32(h.sizeX);
      f32(h.sizeY);
      flag(h.wrapX);
      flag(h.wrapY);
      point(h.pan);
      point(h.autoPan);
   }

   void emptyTile() { bytes.push_back(0); }

   void staticTile(const std::string& imageMap, U32 frame, U32 version = 3, const TileEntryTail& tail = {})
   {
      bytes.push_back(1);
      u32(0);
      shortString(imageMap);
      u32(frame);
      tileTail(version, tail);
   }

   // An active tile of the base class, whose block is "2DAT" version 1 alone.
   void activeTile(const std::string& className, const std::string& datablock, U32 type = 2)
   {
      bytes.push_back(1);
      u32(type);
      shortString(className);
      shortString(datablock);
      raw("2DAT", 4);
      u32(1);
      tileTail(3, {});
   }

   // The tile's body, then its strings and flags.
   void tileTail(U32 version, const TileEntryTail& t)
   {
      block(5, PhysicsBlockFields());
      if (version >= 3)
         shortString(t.customData);
      shortString(t.script);
      flag(t.scriptActioned);
      flag(t.collisionActive);
      flag(t.flipX);
      flag(t.flipY);
   }

   // A map's scene-object block and its "2DTM" header with a layer count.
   void mapHeader(S32 layerCount)
   {
      objectBlock(11, ObjectBlockFields());
      raw("2DTM", 4);
      u32(2);
      u32(U32(layerCount));
   }
};
