// What a scene object draws on its own: the blending state its subclasses
// apply before they draw, and the debug overlay of the modes set on the
// object or on its whole scene, in world coordinates (its physics record's
// shapes through the debug drawing of the window drawing the scene).
#include "K2D/core/k2dSceneObject.h"

#include "K2D/core/k2dRenderView.h"
#include "platform/glBinding.h"

#include <algorithm>

namespace
{
enum DebugMode : U32
{
   DebugBanner = 0,
   DebugBounds = 1,
   DebugLinkPoints = 2,
   DebugMount = 3,
   DebugWorldLimit = 4,
   DebugCollisionShape = 5,
   DebugContactHistory = 6,
   DebugSortPoint = 7
};

bool modeSet(U32 mask, DebugMode mode)
{
   return (mask & (1u << mode)) != 0;
}

void lineLoop(const Point2F* corners, U32 count)
{
   glBegin(GL_LINE_LOOP);
   for (U32 i = 0; i < count; ++i)
      glVertex2f(corners[i].x, corners[i].y);
   glEnd();
}

void rectangleLoop(const Point2F& minimum, const Point2F& maximum)
{
   const Point2F corners[4] = {minimum, Point2F(maximum.x, minimum.y), maximum, Point2F(minimum.x, maximum.y)};
   lineLoop(corners, 4);
}

// Arms along the axes, or along the diagonals.
void cross(const Point2F& centre, F32 arm, bool diagonal)
{
   glBegin(GL_LINES);
   if (diagonal)
   {
      glVertex2f(centre.x - arm, centre.y - arm);
      glVertex2f(centre.x + arm, centre.y + arm);
      glVertex2f(centre.x - arm, centre.y + arm);
      glVertex2f(centre.x + arm, centre.y - arm);
   }
   else
   {
      glVertex2f(centre.x - arm, centre.y);
      glVertex2f(centre.x + arm, centre.y);
      glVertex2f(centre.x, centre.y - arm);
      glVertex2f(centre.x, centre.y + arm);
   }
   glEnd();
}

void line(const Point2F& from, const Point2F& to)
{
   glBegin(GL_LINES);
   glVertex2f(from.x, from.y);
   glVertex2f(to.x, to.y);
   glEnd();
}
} // namespace

void k2dSceneObject::applyBlendState() const
{
   if (mBlendingEnabled)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(mSrcBlendFactor), GLenum(mDstBlendFactor));
      const GLfloat colour[4] = {mBlendColor.red, mBlendColor.green, mBlendColor.blue, mBlendColor.alpha};
      glColor4fv(colour);
   }
   else
      resetBlendState();
}

void k2dSceneObject::resetBlendState()
{
   glDisable(GL_BLEND);
   glColor4f(1, 1, 1, 1);
}

void k2dSceneObject::renderObject(const RectF&, const RectF&)
{
   const k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return;
   const U32 mask = mDebugMask | scene->getDebugMask();
   // The scene's mode keeps the history of every object as the object's own
   // does; it is dropped once neither asks for it.
   const bool history = modeSet(mask, DebugContactHistory);
   if (history != mOverlayContactHistory)
   {
      mOverlayContactHistory = history;
      mPhysics.setContactHistoryEnabled(history);
      if (!history)
         mPhysics.clearContactHistory();
   }
   if ((mask & ~(1u << DebugBanner)) == 0)
      return;

   glDisable(GL_BLEND);
   const Point2F& size = mPhysics.getSize();
   const F32 arm = std::min(0.2f * size.x, 0.2f * size.y);
   const Point2F position = mPhysics.getRenderPosition();
   if (modeSet(mask, DebugBounds))
   {
      glColor3ub(0, 255, 255);
      lineLoop(mWorldBox, 4);
      glColor3ub(0, 128, 128);
      rectangleLoop(mWorldClip.point, mWorldClip.point + mWorldClip.extent);
   }
   if (modeSet(mask, DebugSortPoint))
   {
      glColor3ub(128, 0, 128);
      const Point2F halfSize = mPhysics.getHalfSize();
      cross(Point2F(position.x + halfSize.x * mSortPoint.x, position.y + halfSize.y * mSortPoint.y), arm, true);
   }
   // The physics record's drawings go through the window's debug drawing.
   const k2dRenderView* view = scene->getRenderView();
   if (k2dDebugDraw* draw = view ? view->debugDraw : nullptr)
   {
      if (modeSet(mask, DebugCollisionShape) && (mCollisionActiveSend || mCollisionActiveReceive))
         mPhysics.drawCollisionShape(*draw);
      if (modeSet(mask, DebugContactHistory))
         mPhysics.drawContactHistory(*draw);
   }
   if (modeSet(mask, DebugLinkPoints))
   {
      glColor3ub(255, 255, 0);
      for (const LinkPoint& point : mLinkPoints)
         cross(point.worldPosition, arm, false);
   }
   if (modeSet(mask, DebugMount))
   {
      const k2dSceneObject* parent = getMountParent();
      const LinkPoint* point = parent ? parent->findLinkPoint(mMountLinkId) : nullptr;
      if (point)
      {
         glColor3ub(255, 0, 0);
         line(position, point->worldPosition);
         glColor3ub(255, 0, 128);
         line(parent->getPhysics().getRenderPosition(), point->worldPosition);
      }
   }
   if (modeSet(mask, DebugWorldLimit) && mWorldLimitMode != LimitOff)
   {
      glColor3ub(255, 255, 255);
      rectangleLoop(mWorldLimitMin, mWorldLimitMax);
   }
}
