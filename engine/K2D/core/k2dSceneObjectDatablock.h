// k2dSceneObjectDatablock: a configuration of scene objects. It holds plain
// fields named and typed as the scene object's own; an object whose "config"
// names it takes the values it holds. One such datablock may be the default
// configuration: the base against which configurations are applied and
// objects are written as script.
#pragma once

#include "K2D/core/k2dPointList.h"
#include "K2D/physics/k2dBaseDatablock.h"
#include "K2D/physics/k2dBodyDef.h"
#include "math/color.h"
#include "math/point2.h"

class k2dSceneObjectDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dSceneObjectDatablock, k2dBaseDatablock);

public:
   static void declareFields();

   // The default configuration, or null; a deleted one reads null.
   static k2dSceneObjectDatablock* getDefault();
   // Anything but a k2dSceneObjectDatablock leaves the default as it was.
   static void setDefault(SimObject* datablock);
   // What a scene object class says its field defaults to, written into the
   // default configuration when there is one.
   static void setDefaultFieldValue(const char* fieldName, const char* value);

   // "SuperClass" and "Class" are the object model's own fields of those
   // names: a datablock links no namespace through them, so they hold text.
   bool enabled = true;
   bool useMouseEvents = false;
   bool paused = false;
   bool visible = true;
   F32 lifetime = 0;
   // The physics fields; the body's collision polygon is the point list.
   k2dBodyDef body;
   bool flipX = false;
   bool flipY = false;
   Point2F sortPoint;
   S32 layer = 0;
   S32 graphGroup = 0;
   F32 mountRotation = 0;
   F32 autoMountRotation = 0;
   S32 worldLimitMode = 0;
   Point2F worldLimitMin;
   Point2F worldLimitMax;
   bool worldLimitCallback = false;
   bool collisionActiveSend = false;
   bool collisionActiveReceive = false;
   bool collisionPhysicsSend = true;
   bool collisionPhysicsReceive = true;
   S32 collisionGroups = -1;
   S32 collisionLayers = -1;
   bool collisionCallback = false;
   k2dPointList collisionPolyList;
   bool blendingEnabled = true;
   S32 srcBlendFactor = 0x302;
   S32 dstBlendFactor = 0x303;
   ColorF blendColor = ColorF(1, 1, 1, 1);
   k2dPointList linkPoints;
   Point2F mountOffset;
   F32 mountForce = 0;
   bool mountTrackRotation = true;
   bool mountOwned = true;
   bool mountInheritAttributes = true;

   k2dSceneObjectDatablock();
};
