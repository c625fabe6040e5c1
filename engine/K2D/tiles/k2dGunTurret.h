// k2dGunTurret: a sample active tile that draws one frame of an image map in
// its cell, turned to face a tracked scene object.
#pragma once

#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "K2D/tiles/k2dActiveTile.h"

class k2dSceneObject;

class k2dGunTurret : public k2dActiveTile
{
   DECLARE_SCRIPT_CLASS(k2dGunTurret, k2dActiveTile);

public:
   static void declareFields();

   // Each refuses a bad value with its message and keeps what it had; an
   // empty image-map name is refused without one.
   bool setImageMap(const char* imageMapName, U32 frame);
   bool setFrame(U32 frame);
   bool setTrackObject(const char* objectName);

   k2dImageMapDatablock* getImageMap() const { return mImageMap.get(); }
   U32 getFrame() const { return mFrame; }
   // Null once the tracked object was deleted.
   k2dSceneObject* getTrackObject() const;

   // Corners turned about the cell's centre to face the target point.
   static void turnCorners(const Point2F* corners, const Point2F& target, Point2F* turned);

   void renderTile(const RectF& view, const RectF& clip, const Point2F* corners) override;
   // After the base block, an empty "2DAT" block of its own: image map,
   // frame and target are not saved.
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;
   bool saveStream(Stream& stream, U32 savePass, k2dSceneGraph* scene) override;

private:
   k2dImageMapRef mImageMap;
   U32 mFrame = 0;
   SafeObjectPtr mTrackObject;
   U32 mTurretLastSavePass = 1;
};
