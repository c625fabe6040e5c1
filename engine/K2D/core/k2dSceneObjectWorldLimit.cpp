// The world limit: a rectangle an object keeps to, with four immovable wall
// bodies around it that the object's physics is tested against where it
// reaches the edge, and the seven ways it reacts then.
#include "K2D/core/k2dSceneObject.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <cmath>

namespace
{
const char* const limitNames[] = {"OFF", "NULL", "RIGID", "BOUNCE", "CLAMP", "STICKY", "KILL"};
const char* const sideNames[] = {"left", "right", "top", "bottom"};
const F32 maxLimitSide = 10000.0f;
const F32 halfWall = 5000.0f;

// The walls are placed only where an object reaches its limit, rather than
// four kept in every object. One serves every object: a check places it
// before testing against it, and the response reads of it only what every
// wall shares (immovable, without friction), so a callback that checks
// another object's limit in between changes nothing. It lives as long as
// the program: a contact record may point at it.
k2dPhysics& sharedWall()
{
   static k2dPhysics* const wall = [] {
      auto* made = new k2dPhysics(nullptr);
      made->setDensity(0);
      made->setFriction(0);
      made->setSize(Point2F(10000, 10000));
      made->setCollisionDetection(k2dPhysics::DetectPolygon);
      made->setCollisionResponse(k2dPhysics::ResponseNone);
      return made;
   }();
   return *wall;
}

// An immovable box just outside the limit's side: left, right, top, bottom.
void placeWall(k2dPhysics& wall, U32 side, const Point2F& minimum, const Point2F& maximum)
{
   const Point2F middle = (minimum + maximum) * 0.5f;
   const Point2F places[4] = {Point2F(minimum.x - halfWall, middle.y), Point2F(maximum.x + halfWall, middle.y),
                              Point2F(middle.x, minimum.y - halfWall), Point2F(middle.x, maximum.y + halfWall)};
   wall.setPosition(places[side]);
}
} // namespace

S32 k2dSceneObject::worldLimitFromText(const char* text)
{
   for (S32 mode = LimitOff; mode < LimitInvalid; ++mode)
      if (compareStringNoCase(text, limitNames[mode]) == 0)
         return mode;
   return LimitInvalid;
}

const char* k2dSceneObject::worldLimitText(S32 mode)
{
   return mode >= LimitOff && mode < LimitInvalid ? limitNames[mode] : "";
}

const EnumNameTable& k2dSceneObject::worldLimitTable()
{
   static const EnumNameTable::Entry entries[] = {{LimitOff, limitNames[0]},    {LimitNull, limitNames[1]},
                                                  {LimitRigid, limitNames[2]},  {LimitBounce, limitNames[3]},
                                                  {LimitClamp, limitNames[4]},  {LimitSticky, limitNames[5]},
                                                  {LimitKill, limitNames[6]}};
   static const EnumNameTable table = {S32(countOf(entries)), entries};
   return table;
}

bool k2dSceneObject::worldLimitAreaAllowed(S32 mode, const Point2F& minimum, const Point2F& maximum)
{
   return mode == LimitOff ||
          (std::fabs(maximum.x - minimum.x) <= maxLimitSide && std::fabs(maximum.y - minimum.y) <= maxLimitSide);
}

bool k2dSceneObject::setWorldLimit(S32 mode, const Point2F& minimum, const Point2F& maximum, bool callback)
{
   if (mode < LimitOff || mode >= LimitInvalid)
   {
      Con::printWarning("k2dSceneObject::setWorldLimit - Invalid World Limit!");
      return false;
   }
   if (!worldLimitAreaAllowed(mode, minimum, maximum))
   {
      Con::printWarning("k2dSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is %f!",
                        F64(maxLimitSide));
      return false;
   }
   mWorldLimitMode = mode;
   mWorldLimitMin = minimum;
   mWorldLimitMax = maximum;
   mWorldLimitCallback = callback;
   return true;
}

void k2dSceneObject::setDefaultWorldLimit()
{
   const Point2F half = mPhysics.getSize() * (25.0f * 0.5f);
   const Point2F& position = mPhysics.getPosition();
   setWorldLimit(mWorldLimitMode, position - half, position + half, mWorldLimitCallback);
}

void k2dSceneObject::updateWorldLimit(F32 elapsed)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_updateWorldLimit);
   // The sides are tested where the object's collision reaches: a circle
   // reaches beyond a turned box's clip, and a side tested by the clip
   // alone would let a circle sink into it and be thrown back tick after
   // tick instead of resting on it.
   const Point2F clipMin = mPickArea.point;
   const Point2F clipMax = mPickArea.point + mPickArea.extent;
   const bool crosses[4] = {clipMin.x < mWorldLimitMin.x, clipMax.x > mWorldLimitMax.x, clipMin.y < mWorldLimitMin.y,
                            clipMax.y > mWorldLimitMax.y};
   bool handled = false;
   for (U32 side = 0; side < 4; ++side)
   {
      if (!crosses[side])
         continue;
      k2dPhysics& wall = sharedWall();
      placeWall(wall, side, mWorldLimitMin, mWorldLimitMax);
      k2dCollisionStatus status;
      status.destinationPhysics = &wall;
      // A wall never moves; the object does unless it cannot.
      status.solveSource = !isRigidlyMounted() && !mPhysics.isImmovableOrMassless();
      status.solveDestination = false;
      if (!mPhysics.calculateCollision(elapsed, status))
         continue;
      handled = true;
      if (!handleWorldLimit(status, sideNames[side]))
         return;
   }
   if (handled)
      updateSpatialConfig(false);
}

bool k2dSceneObject::handleWorldLimit(k2dCollisionStatus& status, const char* side)
{
   if (!status.overlapped && mWorldLimitMode != LimitRigid)
      return true;
   if (mWorldLimitCallback)
   {
      k2dSceneGraph* scene = getSceneGraph();
      Con::callScriptMethod(this, 3, "onWorldLimit", worldLimitText(mWorldLimitMode), side);
      if (!isRegistered() || getSceneGraph() != scene || !scene)
         return false;
   }
   if (status.contactCount == 2)
   {
      const Point2F source = (status.sourceContacts[0] + status.sourceContacts[1]) * 0.5f;
      const Point2F destination = (status.destinationContacts[0] + status.destinationContacts[1]) * 0.5f;
      status.sourceContacts[0] = status.sourceContacts[1] = source;
      status.destinationContacts[0] = status.destinationContacts[1] = destination;
   }
   switch (mWorldLimitMode)
   {
   case LimitRigid:
   case LimitBounce:
   case LimitClamp:
   {
      const S32 previous = mPhysics.getCollisionResponse();
      mPhysics.setCollisionResponse(mWorldLimitMode == LimitRigid    ? k2dPhysics::ResponseRigid
                                    : mWorldLimitMode == LimitBounce ? k2dPhysics::ResponseBounce
                                                                     : k2dPhysics::ResponseClamp);
      k2dPhysics::resolveOverlap(status);
      k2dPhysics::resolveForwardCollision(status);
      mPhysics.setCollisionResponse(previous);
      break;
   }
   case LimitSticky:
      k2dPhysics::resolveOverlap(status);
      mPhysics.clearAll();
      break;
   case LimitKill:
      safeDelete();
      break;
   default:
      break;
   }
   return true;
}
