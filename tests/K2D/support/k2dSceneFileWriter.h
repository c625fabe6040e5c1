// Writes scene files and "2DSO" blocks of any version field by field, as
// files from other versions of the engine hold them: the scene file tests
// read them back, and the scene file fuzz target is seeded with them.
#pragma once

#include "K2D/support/k2dStreamTestWriter.h"

#include <string>

// Default values for one object block, so a test sets only the fields it cares about. The order in
// the file is decided by objectBlock, not by this struct, and some fields are written only for
// certain versions.
struct ObjectBlockFields
{
   U32 serial = 1;
   bool integratedOnce = true;
   bool enabled = true;
   bool paused = true;
   bool visible = false;
   F32 mountRotation = 30;
   bool flipX = true;
   bool flipY = false;
   Point2F sortPoint = {0.5f, -0.5f};
   S32 layer = 7;
   S32 graphGroup = 9;
   F32 lifetime = 0;
   S32 worldLimitMode = 0;
   Point2F worldLimitMin = {-100, -100};
   Point2F worldLimitMax = {100, 100};
   bool worldLimitCallback = true;
   F32 autoMountRotation = 0;
   bool activeSend = true;
   bool activeReceive = true;
   bool physicsSend = false;
   bool physicsReceive = true;
   U32 collisionLayers = 0x0f;
   U32 collisionGroups = 0xf0;
   bool collisionCallback = true;
   bool collisionSuppress = false;
   bool blendingEnabled = true;
   S32 srcBlendFactor = 0x302;
   S32 dstBlendFactor = 0x303;
   U8 blendColor[4] = {255, 128, 0, 255};
   S32 sceneOrder = 5;
   bool useMouseEvents = true;
   PhysicsBlockFields physics;
   // Passed to the nested physics block on its own, so versions of the two blocks can be combined
   // freely.
   U32 physicsVersion = 5;
   // While this is false, none of the fields below it reach the file.
   bool mounted = false;
   U32 parentSerial = 0;
   Point2F mountOffset = {0, -1};
   F32 mountForce = 0;
   bool mountTrackRotation = true;
   F32 preMountRotation = 0;
   bool mountOwned = true;
   bool mountInheritAttributes = false;
};

// The object count is not among these fields; sceneHeader takes it as an argument, so a header can
// be written with any count.
struct SceneBlockFields
{
   F32 binSize = 20;
   U32 binCount = 256;
   bool useLayerSorting = true;
   bool lastInFrontSorting = true;
   S32 nextSceneOrder = 10;
   F32 sceneTime = 1.5f;
   bool paused = true;
   Point2F force = {0, 9.8f};
   bool gravitic = true;
};

class SceneFileWriter : public PhysicsBlockWriter
{
public:
   // The length takes a single byte, so the text may have at most 255 characters.
   void shortString(const std::string& text)
   {
      bytes.push_back(U8(text.size()));
      raw(text.data(), text.size());
   }

   // The serial, the tag, the version and that version's fields.
   void objectBlock(U32 version, const ObjectBlockFields& f)
   {
      u32(f.serial);
      raw("2DSO", 4);
      u32(version);
      flag(f.integratedOnce);
      flag(f.enabled);
      // Fields that came with later versions are left out entirely, not written as zeros, so
      // everything behind them moves up. A version 8 block has no paused flag, sort point, mouse
      // flag or pre-mount rotation.
      if (version >= 10)
         flag(f.paused);
      flag(f.visible);
      f32(f.mountRotation);
      flag(f.flipX);
      flag(f.flipY);
      if (version >= 11)
         point(f.sortPoint);
      // The cast keeps the bits of a negative number: -1 is written as 0xFFFFFFFF.
      u32(U32(f.layer));
      u32(U32(f.graphGroup));
      f32(f.lifetime);
      u32(U32(f.worldLimitMode));
      point(f.worldLimitMin);
      point(f.worldLimitMax);
      flag(f.worldLimitCallback);
      f32(f.autoMountRotation);
      flag(f.activeSend);
      flag(f.activeReceive);
      flag(f.physicsSend);
      flag(f.physicsReceive);
      u32(f.collisionLayers);
      u32(f.collisionGroups);
      flag(f.collisionCallback);
      flag(f.collisionSuppress);
      flag(f.blendingEnabled);
      u32(U32(f.srcBlendFactor));
      u32(U32(f.dstBlendFactor));
      raw(f.blendColor, 4);
      u32(U32(f.sceneOrder));
      if (version >= 9)
         flag(f.useMouseEvents);
      block(f.physicsVersion, f.physics);
      flag(f.mounted);
      // An unmounted object's block ends at the flag, and whatever is written next follows
      // directly.
      if (!f.mounted)
         return;
      u32(f.parentSerial);
      point(f.mountOffset);
      f32(f.mountForce);
      flag(f.mountTrackRotation);
      if (version >= 9)
         f32(f.preMountRotation);
      flag(f.mountOwned);
      flag(f.mountInheritAttributes);
   }

   // The scene block up to and including the object count.
   void sceneHeader(U32 version, const SceneBlockFields& f, U32 objectCount)
   {
      raw("2DSG", 4);
      u32(version);
      f32(f.binSize);
      u32(f.binCount);
      flag(f.useLayerSorting);
      flag(f.lastInFrontSorting);
      u32(U32(f.nextSceneOrder));
      f32(f.sceneTime);
      flag(f.paused);
      point(f.force);
      flag(f.gravitic);
      // Version 2 alone has three more U32s before the object count; a reader that did not skip
      // them would take the first 0 as the count.
      if (version == 2)
      {
         u32(0);
         u32(0);
         u32(1);
      }
      u32(objectCount);
   }

   // The class name stands before the serial and the "2DSO" tag, so a reader knows which class to
   // create before it reaches the block. Call this after sceneHeader, as many times as the count
   // given there.
   void sceneObject(const std::string& className, U32 version, const ObjectBlockFields& f)
   {
      shortString(className);
      objectBlock(version, f);
   }
};
