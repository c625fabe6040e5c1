// The gun turret: its image map, frame and target, the turned quad it draws
// and its "2DAT" block.
#include "K2D/tiles/k2dGunTurret.h"

#include "K2D/core/k2dSceneObject.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "platform/glBinding.h"

#include <cmath>

// Draws an image-map frame turned toward a tracked scene object. The setters check the map, frame
// and target, and renderTile uses all three, working out the turn afresh at each draw, so no angle
// is stored. Stream blocks hold only headers, so a loaded turret needs its map and target set
// before it shows anything.
DEFINE_SCRIPT_CLASS(k2dGunTurret);

namespace
{
const k2dStreamBlock gunTurretBlock("k2dGunTurret", "2DAT", {{1, false}});
} // namespace

void k2dGunTurret::declareFields()
{
   Parent::declareFields();
}

bool k2dGunTurret::setImageMap(const char* imageMapName, U32 frame)
{
   if (!imageMapName || !imageMapName[0])
      return false;
   auto* imageMap = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(imageMapName));
   if (!k2dIsDatablockValid(imageMap))
   {
      Con::printWarning("k2dGunTurret::setImageMap() - k2dImageMapDatablock Datablock is invalid! (%s)", imageMapName);
      return false;
   }
   // The frame is unsigned, so this single test covers the whole range; a map without frames
   // refuses every frame.
   if (frame >= imageMap->getFrameCount())
   {
      Con::printWarning("k2dGunTurret::setImageMap() - Invalid Frame #%d for k2dImageMapDatablock Datablock! (%s)",
                        S32(frame), imageMapName);
      return false;
   }
   mImageMap.set(imageMap);
   mFrame = frame;
   return true;
}

bool k2dGunTurret::setFrame(U32 frame)
{
   k2dImageMapDatablock* imageMap = mImageMap.get();
   if (!imageMap)
   {
      Con::printWarning("k2dGunTurret::setFrame() - Cannot set Frame without existing k2dImageMapDatablock Datablock!");
      return false;
   }
   if (frame >= imageMap->getFrameCount())
   {
      Con::printWarning("k2dGunTurret::setFrame() - Invalid Frame #%d for k2dImageMapDatablock Datablock! (%d)",
                        S32(frame), S32(getId()));
      return false;
   }
   mFrame = frame;
   return true;
}

bool k2dGunTurret::setTrackObject(const char* objectName)
{
   auto* object = dynamic_cast<k2dSceneObject*>(Sim::lookupObject(objectName));
   // The cast also gives null for an object that exists but is not a scene object, so both cases
   // end here.
   if (!object)
   {
      Con::printWarning("k2dGunTurret::setTrackObject() - Track Object is invalid! (%s)", objectName);
      return false;
   }
   mTrackObject = object;
   return true;
}

k2dSceneObject* k2dGunTurret::getTrackObject() const
{
   return mTrackObject.getAs<k2dSceneObject>();
}

void k2dGunTurret::turnCorners(const Point2F* corners, const Point2F& target, Point2F* turned)
{
   // Corners 0 and 2 must be diagonal opposites for their midpoint to be the centre of the cell.
   const Point2F centre = (corners[0] + corners[2]) * 0.5f;
   // 0 when the target lies straight toward negative y.
   const F32 angle = std::atan2(target.x - centre.x, centre.y - target.y);
   // With the centre at (0, 0) and the target at (10, 0), the angle is 90 degrees, cosine 0 and
   // sine 1. The corner (-1, -1) moves to (1, -1) and (1, -1) to (1, 1), so the top edge now lies
   // on the right. A target exactly at the centre gives angle 0 and leaves the corners as they
   // were.
   const F32 cosine = std::cos(angle);
   const F32 sine = std::sin(angle);
   for (U32 i = 0; i < 4; ++i)
   {
      const Point2F d = corners[i] - centre;
      // Turned clockwise on the screen (y runs down), so that the frame's top
      // faces the target.
      turned[i] = centre + Point2F(cosine * d.x - sine * d.y, sine * d.x + cosine * d.y);
   }
}

void k2dGunTurret::renderTile(const RectF&, const RectF&, const Point2F* corners)
{
   k2dImageMapDatablock* imageMap = mImageMap.get();
   k2dSceneObject* target = getTrackObject();
   // The target may have been deleted or the map may have fewer frames since they were set, so all
   // are tested at each draw; if one fails, the cell stays empty.
   if (!imageMap || !target || mFrame >= imageMap->getFrameCount())
      return;
   glEnable(GL_TEXTURE_2D);
   imageMap->bindFrameTexture(mFrame);
   // The texture is multiplied by the current GL colour, which is not set here and so comes from
   // earlier drawing.
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   Point2F turned[4];
   turnCorners(corners, target->getPhysics().getRenderPosition(), turned);
   const k2dFrameTexCoords coords = imageMap->getFrameTexCoords(mFrame);
   glBegin(GL_QUADS);
   // Texture corners run top-left, top-right, bottom-right, bottom-left and must match the order
   // of the corners array, or the image is mirrored or twisted.
   glTexCoord2f(coords.left, coords.top);
   glVertex2fv(&turned[0].x);
   glTexCoord2f(coords.right, coords.top);
   glVertex2fv(&turned[1].x);
   glTexCoord2f(coords.right, coords.bottom);
   glVertex2fv(&turned[2].x);
   glTexCoord2f(coords.left, coords.bottom);
   glVertex2fv(&turned[3].x);
   glEnd();
   glDisable(GL_TEXTURE_2D);
}

bool k2dGunTurret::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   // The base block and this one carry the same tag, so the tag cannot tell them apart; the base
   // must be read first, as saveStream writes it.
   return Parent::loadStream(stream, scene, loadedObjects, flags) && gunTurretBlock.readHeader(stream, version);
}

bool k2dGunTurret::saveStream(Stream& stream, U32 savePass, k2dSceneGraph* scene)
{
   if (!Parent::saveStream(stream, savePass, scene))
      return false;
   // This level needs its own pass field: the base call above has already marked mLastSavePass,
   // and sharing it would skip this block.
   if (k2dStreamBlock::alreadySaved(mTurretLastSavePass, savePass))
      return true;
   return gunTurretBlock.writeHeader(stream);
}
