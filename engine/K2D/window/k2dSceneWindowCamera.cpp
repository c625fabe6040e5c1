// The scene window's camera: the current and target areas, moves from one to
// the other on the fixed tick with their undo history, the shake, and the
// camera mounted on a scene object's link point.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "math/mathScalar.h"

#include <algorithm>
#include <cmath>

namespace
{
// Compares exactly, without a tolerance. That suits startCameraMove, which asks whether the target
// was changed at all, since setting the current camera copies it to the target.
bool sameArea(const RectF& a, const RectF& b)
{
   return a.point == b.point && a.extent == b.extent;
}

// Returns the value at fraction t of the way from start to target. An unknown mode returns start,
// so the camera would stand still until the move is completed.
F32 interpolate(S32 mode, F32 start, F32 target, F32 t)
{
   switch (mode)
   {
   case k2dSceneWindow::Linear:
      if (t <= 0)
         return start;
      if (t >= 1)
         return target;
      return (1 - t) * start + t * target;
   case k2dSceneWindow::Sigmoid:
   {
      // Maps t from 0..1 to -1..1 for the logistic curve. At t = 0.5 the share s is exactly a
      // half; at 0.25 it is about 0.0006 and at 0.75 about 0.9994, so nearly all the movement
      // falls in the middle half. The curve stops just short of both ends, and completeCameraMove
      // sets the exact target.
      const F32 x = std::clamp((t - 0.5f) * 2, -1.0f, 1.0f);
      const F32 s = std::clamp(1 / (std::pow(2.718282f, x * -15) + 1), 0.0f, 1.0f);
      return (1 - s) * start + s * target;
   }
   default:
      return start;
   }
}
} // namespace

// Warns and returns true when the camera is mounted, so a caller can use it as its guard and
// return. The name passed in appears only in the warning.
bool k2dSceneWindow::refusedWhileMounted(const char* method) const
{
   if (!mCameraMounted)
      return false;
   Con::printWarning("k2dSceneWindow::%s - Cannot use this command when camera is mounted!", method);
   return true;
}

void k2dSceneWindow::setCurrentCameraArea(const RectF& area)
{
   if (refusedWhileMounted("setCurrentCameraArea"))
      return;
   // Must come before the writes: a move left running would overwrite the new area at its next
   // update.
   stopCameraMove();
   mCurrentCamera.area = area;
   // Keeps the target equal to the camera, so startCameraMove finds nothing to do until a new
   // target is set.
   mTargetCamera = mCurrentCamera;
}

void k2dSceneWindow::setCurrentCameraPosition(F32 x, F32 y, F32 width, F32 height)
{
   if (refusedWhileMounted("setCurrentCameraPosition"))
      return;
   stopCameraMove();
   // Turns the centre into the corner that the area stores: centre (50, 40) with size 100 by 80
   // gives the corner (0, 0).
   mCurrentCamera.area = RectF(x - width / 2, y - height / 2, width, height);
   mTargetCamera = mCurrentCamera;
}

void k2dSceneWindow::setTargetCameraArea(const RectF& area)
{
   if (refusedWhileMounted("setTargetCameraArea"))
      return;
   // Stopping copies the current camera over the target, so it has to happen before the new target
   // is written or that would be lost. The other target setters follow the same order.
   stopCameraMove();
   mTargetCamera.area = area;
}

void k2dSceneWindow::setTargetCameraPosition(F32 x, F32 y, F32 width, F32 height)
{
   if (refusedWhileMounted("setTargetCameraPosition"))
      return;
   stopCameraMove();
   mTargetCamera.area = RectF(x - width / 2, y - height / 2, width, height);
}

void k2dSceneWindow::setCurrentCameraZoom(F32 zoom)
{
   // No mount check here: following an object changes only the area's point, so the zoom stays
   // free to set.
   stopCameraMove();
   mCurrentCamera.zoom = zoom;
   mTargetCamera = mCurrentCamera;
}

void k2dSceneWindow::setTargetCameraZoom(F32 zoom)
{
   stopCameraMove();
   mTargetCamera.zoom = zoom;
}

Point2F k2dSceneWindow::getCurrentCameraPosition() const
{
   const RectF& area = mCurrentCamera.area;
   return Point2F(area.point.x + area.extent.x / 2, area.point.y + area.extent.y / 2);
}

// --- Moves ------------------------------------------------------------------------

void k2dSceneWindow::resetMoveClock(F32 value)
{
   // The clock values are set together, so no stale difference between them carries over into the
   // next move.
   mPreviousTime = mCurrentTime = mRenderTime = mElapsedTime = value;
}

void k2dSceneWindow::startCameraMove(F32 seconds)
{
   const bool areaDiffers = !sameArea(mTargetCamera.area, mCurrentCamera.area);
   // A mounted camera may still run a move that changes only the zoom; a differing area is
   // refused, because the mount decides the position.
   if (mCameraMounted && areaDiffers)
   {
      refusedWhileMounted("startCameraMove");
      return;
   }
   // With nothing to change, no move starts, no history entry is made and the time given isn't
   // stored.
   if (!areaDiffers && mTargetCamera.zoom == mCurrentCamera.zoom)
   {
      mCameraMoving = false;
      return;
   }
   stopCameraMove();
   mCameraInterpolationTime = seconds;
   resetMoveClock(0);
   mStartCamera = mCurrentCamera;
   mCameraMoving = true;
   // A zero duration is finished here, as updateCameraMove divides by it.
   if (isZeroF32(mCameraInterpolationTime))
      completeCameraMove();
   recordCameraHistory();
}

void k2dSceneWindow::recordCameraHistory()
{
   mCameraHistory.pushBack(mCurrentCamera);
   // Each call adds one entry, so removing the oldest one is enough to stay within the limit.
   if (mCameraHistory.count() > CameraHistoryLimit)
      mCameraHistory.eraseAt(0);
}

void k2dSceneWindow::stopCameraMove()
{
   if (!mCameraMoving)
      return;
   resetMoveClock(mElapsedTime);
   // Makes the place where the camera stopped its new target, which discards the rest of the move.
   mTargetCamera = mCurrentCamera;
   mCameraMoving = false;
}

void k2dSceneWindow::completeCameraMove()
{
   if (!mCameraMoving)
      return;
   resetMoveClock(mElapsedTime);
   mCurrentCamera = mTargetCamera;
   mCameraMoving = false;
}

void k2dSceneWindow::undoCameraMove(F32 seconds)
{
   // An empty history returns before anything is touched, so a move that is running goes on.
   if (refusedWhileMounted("undoCameraMove") || mCameraHistory.isEmpty())
      return;
   stopCameraMove();
   mCameraInterpolationTime = seconds;
   resetMoveClock(0);
   mCameraMoving = true;
   mStartCamera = mCurrentCamera;
   // Set after stopCameraMove, which would overwrite it. The entry is then removed and the undo
   // records none itself, so repeated calls step further back through the history.
   mTargetCamera = mCameraHistory.last();
   mCameraHistory.popBack();
   if (isZeroF32(mCameraInterpolationTime))
      completeCameraMove();
}

void k2dSceneWindow::updateCameraMove()
{
   // Fraction of the move done at the render time: 0.5 seconds into a 2 second move gives 0.25.
   const F32 t = mRenderTime / mCameraInterpolationTime;
   if (t >= 1)
   {
      completeCameraMove();
      return;
   }
   const S32 mode = mCameraInterpolationMode;
   const Camera& from = mStartCamera;
   const Camera& to = mTargetCamera;
   RectF& area = mCurrentCamera.area;
   area.point.x = interpolate(mode, from.area.point.x, to.area.point.x, t);
   area.point.y = interpolate(mode, from.area.point.y, to.area.point.y, t);
   area.extent.x = interpolate(mode, from.area.extent.x, to.area.extent.x, t);
   area.extent.y = interpolate(mode, from.area.extent.y, to.area.extent.y, t);
   mCurrentCamera.zoom = interpolate(mode, from.zoom, to.zoom, t);
}

// --- Shake --------------------------------------------------------------------------

void k2dSceneWindow::startCameraShake(F32 magnitude, F32 seconds)
{
   // Both values must be zero to stop the shake.
   if (isZeroF32(magnitude) && isZeroF32(seconds))
   {
      stopCameraShake();
      return;
   }
   mShakeMagnitude = std::fabs(magnitude);
   mShakeTimeLeft = seconds;
   // Loss of magnitude per second that brings it to zero in the given time: 10 pixels over 2
   // seconds fade by 5 a second.
   mShakeFade = mShakeMagnitude / seconds;
   mShakeActive = true;
}

void k2dSceneWindow::stopCameraShake()
{
   mShakeActive = false;
   mShakeOffset = Point2F(0, 0);
}

void k2dSceneWindow::updateShake()
{
   // Without a visible width and height the divisions below would be by zero, so the last offset
   // is kept.
   if (!mShakeActive || mUpdateRect.extent.x <= 0 || mUpdateRect.extent.y <= 0)
      return;
   const RectF& view = mCurrentCamera.zoomedArea;
   // Converts pixels to world units and halves them, as the offset goes both ways. Magnitude 10
   // with a view 100 units wide on 800 pixels gives 10 * 100 / 800 * 0.5 = 0.625, a total swing of
   // 10 pixels.
   const F32 reachX = mShakeMagnitude * view.extent.x / F32(mUpdateRect.extent.x) * 0.5f;
   // Drawn in a statement of its own, because the order in which two arguments of one call are
   // evaluated isn't fixed.
   const F32 x = randomRangeF32(-reachX, reachX);
   const F32 reachY = mShakeMagnitude * view.extent.y / F32(mUpdateRect.extent.y) * 0.5f;
   mShakeOffset = Point2F(x, randomRangeF32(-reachY, reachY));
}

// --- Mount ----------------------------------------------------------------------------

void k2dSceneWindow::mountCamera(k2dSceneObject* object, const Point2F& offset, F32 force, bool sendToMount)
{
   // An old mount has to release its link point before the fields below are overwritten, or its id
   // would be lost.
   if (mCameraMounted)
      dismountCamera();
   else
      stopCameraMove();
   mMountObject = object;
   mMountOffset = offset;
   mMountForce = force;
   mMountLinkId = object->addLinkPoint(offset);
   object->setCameraMountViewer(this, mMountLinkId);
   mCameraMounted = true;
   if (sendToMount)
      if (const k2dSceneObject::LinkPoint* point = object->findLinkPoint(mMountLinkId))
      {
         RectF& area = mCurrentCamera.area;
         // Puts the link point in the centre of the view: a point at (50, 40) with an area of 100
         // by 80 gives the corner (0, 0).
         area.point = point->worldPosition - area.extent * 0.5f;
      }
   // Both positions start equal, so interpolateMount shows no jump before the first followMount.
   mPreviousMountPosition = mCurrentMountPosition = mCurrentCamera.area.point;
}

void k2dSceneWindow::dismountCamera()
{
   if (!mCameraMounted)
      return;
   // The object may no longer exist; then only the window's own state is cleared.
   if (auto* object = mMountObject.getAs<k2dSceneObject>())
   {
      // The point may be gone already: removing it is what dismounts us then.
      if (object->findLinkPoint(mMountLinkId))
         object->removeLinkPoint(mMountLinkId);
      object->clearCameraMountViewer(this);
   }
   mMountObject = nullptr;
   mCameraMounted = false;
   mPreviousMountPosition = mCurrentMountPosition = mCurrentCamera.area.point;
}

void k2dSceneWindow::dismountMe(k2dSceneObject* object)
{
   // Only the object being followed may end the mount; a call from another one changes nothing.
   if (object != mMountObject.get())
   {
      Con::printWarning("k2dSceneWindow::dismountMe() - Object is not mounted by the camera!");
      return;
   }
   dismountCamera();
}

void k2dSceneWindow::followMount(F32 elapsed)
{
   auto* object = mMountObject.getAs<k2dSceneObject>();
   if (!mCameraMounted || !object)
      return;
   const k2dSceneObject::LinkPoint* point = object->findLinkPoint(mMountLinkId);
   if (!point)
      return;
   mPreviousMountPosition = mCurrentMountPosition;
   RectF& area = mCurrentCamera.area;
   // Takes the area back from the drawn, interpolated position to that of the last tick.
   area.point = mCurrentMountPosition;
   const Point2F goal = point->worldPosition - area.extent * 0.5f;
   // A force of zero means a rigid mount, not one without pull.
   if (isZeroF32(mMountForce))
   {
      mCurrentMountPosition = goal;
      return;
   }
   // Share of the remaining distance covered in this step: 0.1 seconds at force 5 covers half.
   // Above 1 the camera would overshoot, so it lands on the goal instead.
   const F32 pull = elapsed * mMountForce;
   mCurrentMountPosition = pull > 1 ? goal : mPreviousMountPosition + (goal - mPreviousMountPosition) * pull;
}

void k2dSceneWindow::interpolateMount(F32 delta)
{
   if (!mCameraMounted)
      return;
   // Delta weighs the previous position: 1 shows the previous tick, 0 the current one, and 0.25
   // lies three quarters of the way to the current one.
   mCurrentCamera.area.point = mPreviousMountPosition * delta + mCurrentMountPosition * (1 - delta);
}
