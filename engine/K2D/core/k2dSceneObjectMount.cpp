// Link points and mounting: the reference-counted mount nodes an object keeps
// in its unit space, children following a parent's link point rigidly or
// pulled by a force, the process ring keeping a child after its parent, and
// the camera and attached control that viewers keep on an object.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneViewer.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "math/mathScalar.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Offsets match when isZeroF32 accepts the difference on both axes, so two requests that differ
// only by rounding share one link point.
bool sameOffset(const Point2F& a, const Point2F& b)
{
   return isZeroF32(a.x - b.x) && isZeroF32(a.y - b.y);
}
} // namespace

// --- Link points ----------------------------------------------------------

// A point's offset is mirrored by the object's flips, scaled by its half
// size and turned by the mount angle, from the object's position.
void k2dSceneObject::refreshLinkPointWorld(LinkPoint& point, const Point2F& position) const
{
   // Worked through at angle 0: offset (1, 0.5) with flip X gives (-1, 0.5), a half size of (4, 2)
   // makes it (-4, 1), and position (10, 10) puts the point at (6, 11). Flip and scale come before
   // the turn, since both act along the object's own axes.
   const Point2F flipped(mFlipX ? -point.localOffset.x : point.localOffset.x,
                         mFlipY ? -point.localOffset.y : point.localOffset.y);
   const Point2F& half = mPhysics.getHalfSize();
   Point2F turned;
   Point2F(flipped.x * half.x, flipped.y * half.y).transformBy(turned, mountMatrix());
   point.worldPosition = turned + position;
}

// Asking for an offset that already has a point returns that point's id and adds a reference, so
// each call needs its own removeLinkPoint.
S32 k2dSceneObject::addLinkPoint(const Point2F& offset)
{
   for (LinkPoint& point : mLinkPoints)
      if (sameOffset(point.localOffset, offset))
      {
         ++point.references;
         return point.id;
      }
   // Takes the lowest free id from 1 up: with 1 and 3 in use the new point gets 2. The id of a
   // dropped point is therefore handed out again.
   S32 id = 1;
   while (findLinkPoint(id))
      ++id;
   LinkPoint point{id, 1, offset, Point2F(0, 0)};
   refreshLinkPointWorld(point, mPhysics.getPosition());
   mLinkPoints.pushBack(point);
   return id;
}

// The pointer leads into mLinkPoints. Hold it only until the list changes: dropLinkPoint moves the
// last record into the freed slot, so an old pointer could then show another point.
const k2dSceneObject::LinkPoint* k2dSceneObject::findLinkPoint(S32 id) const
{
   for (const LinkPoint& point : mLinkPoints)
      if (point.id == id)
         return &point;
   return nullptr;
}

// Each mounted child holds a reference of its own, so the point stays until the last holder gives
// it back. An unknown id only prints a warning.
void k2dSceneObject::removeLinkPoint(S32 id)
{
   for (U32 i = 0; i < mLinkPoints.count(); ++i)
   {
      if (mLinkPoints[i].id != id)
         continue;
      if (--mLinkPoints[i].references <= 0)
         dropLinkPoint(i);
      // Leaves at once, because a drop has reordered the list that the loop walks.
      return;
   }
   Con::printWarning("k2dSceneObject::removeMountNode() - Couldn't find mount-ID (%d)", id);
}

// Drops the points whatever their reference counts. Working from the end means that no other
// record has to move.
void k2dSceneObject::removeAllLinkPoints()
{
   while (!mLinkPoints.isEmpty())
      dropLinkPoint(mLinkPoints.count() - 1);
}

void k2dSceneObject::dropLinkPoint(U32 index)
{
   // The children and a camera hanging on the point let go as it goes: their
   // next step would look for a record that is gone.
   const S32 id = mLinkPoints[index].id;
   // The last record fills the gap, so the list does not keep its order. The id was copied
   // beforehand because this overwrites the slot.
   mLinkPoints[index] = mLinkPoints.last();
   mLinkPoints.popBack();
   // The record is already out of the list, so the dismount of each child finds no reference to
   // give back and cannot enter this method again for the same point. A child whose own dismount
   // led here has cleared its parent and is not collected.
   Vector<k2dSceneObject*> children;
   getChildrenOfLinkPoint(id, children);
   for (k2dSceneObject* child : children)
      child->dismount();
   if (k2dSceneViewer* viewer = getCameraMountViewer())
      if (mCameraMountLinkId == id)
         viewer->dismountMe(this);
}

// Keeps the id and the references, so what is mounted stays mounted and picks up the new offset in
// its next updateMount. Returns false for an unknown id.
bool k2dSceneObject::setLinkPoint(S32 id, const Point2F& offset)
{
   for (LinkPoint& point : mLinkPoints)
      if (point.id == id)
      {
         point.localOffset = offset;
         refreshLinkPointWorld(point, mPhysics.getPosition());
         return true;
      }
   return false;
}

void k2dSceneObject::calculateMountNodes(const Point2F& position)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_calculateMountNodes);
   // Must be set before the loop: refreshLinkPointWorld turns each offset by mountMatrix, which is
   // built from this angle.
   mMountAngle = mPhysics.getRotation() + mMountRotation;
   for (LinkPoint& point : mLinkPoints)
      refreshLinkPointWorld(point, position);
}

// The matrix is rebuilt only when the angle has changed since the last call, so one rebuild serves
// all points of an object.
const Matrix2F& k2dSceneObject::mountMatrix() const
{
   // Compares bits, not values: 0 and -0 count as different, while a NaN with the same bits counts
   // as unchanged.
   if (std::memcmp(&mMountAngle, &mMountMatrixAngle, sizeof(F32)) != 0)
   {
      mMountMatrix.setRotation(mMountAngle);
      mMountMatrixAngle = mMountAngle;
   }
   return mMountMatrix;
}

void k2dSceneObject::setMountRotation(F32 degrees)
{
   // fmod keeps the sign: 450 is stored as 90 and -450 as -90.
   mMountRotation = std::fmod(degrees, 360.0f);
   updateSpatialConfig(true);
}

void k2dSceneObject::setAutoMountRotation(F32 degreesPerSecond)
{
   mAutoMountRotation = degreesPerSecond;
   // A negative speed counts as active too; only a speed that isZeroF32 accepts switches the
   // turning off.
   mAutoMountRotationActive = !isZeroF32(degreesPerSecond);
}

// --- Mounting -------------------------------------------------------------

S32 k2dSceneObject::mount(k2dSceneObject* parent, S32 linkId, F32 force, bool trackRotation, bool sendToMount,
                          bool owned, bool inheritAttributes)
{
   if (!parent)
   {
      Con::printWarning("k2dSceneObject::mount() - invalid object pointer provided!");
      return -1;
   }
   const LinkPoint* point = parent->findLinkPoint(linkId);
   if (!point)
   {
      Con::printWarning("k2dSceneObject::mount() - '%d' is not in a valid mount node!", linkId);
      return -1;
   }
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
   {
      Con::printWarning("k2dSceneObject::mount() - Object '%s' is not in a SceneGraph!", idText());
      return -1;
   }
   if (parent == this)
   {
      Con::printWarning("k2dSceneObject::mount() - Cannot mount to myself! ('%s')", idText());
      return -1;
   }
   if (!parent->getSceneGraph())
   {
      Con::printWarning("k2dSceneObject::mount() - Object '%s' is not in a SceneGraph!", parent->idText());
      return -1;
   }
   if (parent->getSceneGraph() != scene)
   {
      Con::printWarning("k2dSceneObject::mount() - Object '%s' is not in the same SceneGraph!", parent->idText());
      return -1;
   }
   // The checks above come first so that a call they refuse leaves an existing mount alone. The
   // point is looked up again after the dismount because the list of the new parent may have
   // changed, as when both mounts are on the same object.
   if (getIsMounted())
   {
      dismount();
      // Letting go may have taken the point's last reference.
      point = parent->findLinkPoint(linkId);
      if (!point)
      {
         Con::printWarning("k2dSceneObject::mount() - '%d' is not in a valid mount node!", linkId);
         return -1;
      }
   }
   // Only an object that has children can be above its new parent: the
   // chain of parents is walked for those alone, so that mounting each
   // object of a long chain on the one before takes no walk at all.
   if (hasMountedChildren())
      for (k2dSceneObject* above = parent; above; above = above->getMountParent())
         if (above == this)
         {
            Con::printWarning("k2dSceneObject::mount() - Cannot mount to object that's mounted to me! ('%s')",
                              idText());
            return -1;
         }
   const Point2F linkPosition = point->worldPosition;

   // Puts this object directly behind its parent in the ring: with P, A, B in the ring, mounting C
   // on P gives P, C, A, B. The parent then has its turn first, and the child follows a link point
   // that is up to date.
   unlink();
   linkBefore(*parent->processNext);
   mMountParent = parent;
   mMountOffset = point->localOffset;
   mMountForce = force;
   // Recorded even when trackRotation is false, so that updateMount has a base angle if tracking
   // is switched on later.
   mPreMountRotation = mPhysics.getRotation();
   mMountTrackRotation = trackRotation;
   mMountOwned = owned;
   mMountInheritAttributes = inheritAttributes;
   mMountLinkId = linkId;
   // The child is counted with the parent and takes a reference on the point; dismount undoes
   // both, so the two must stay paired.
   parent->countChild(this, 1);
   for (LinkPoint& parentPoint : parent->mLinkPoints)
      if (parentPoint.id == linkId)
         ++parentPoint.references;
   // Without this the object starts from where it is, and updateMount brings it to the point.
   if (sendToMount)
      setPosition(linkPosition);
   return linkId;
}

S32 k2dSceneObject::mount(k2dSceneObject* parent, const Point2F& offset, F32 force, bool trackRotation,
                          bool sendToMount, bool owned, bool inheritAttributes)
{
   if (!parent)
   {
      Con::printWarning("k2dSceneObject::mount() - invalid object pointer provided!");
      return -1;
   }
   // Has to be asked before addLinkPoint, after which the offset is there in any case.
   const bool existed = std::any_of(parent->mLinkPoints.begin(), parent->mLinkPoints.end(),
                                    [&](const LinkPoint& point) { return sameOffset(point.localOffset, offset); });
   // A new point goes from 1 reference here to 2 with the mount, and is back at 1 after a
   // dismount. One that had 1 goes to 2, then 3, and the removal below returns it to 2, so the
   // dismount leaves the 1 it had.
   const S32 linkId = parent->addLinkPoint(offset);
   const S32 result = mount(parent, linkId, force, trackRotation, sendToMount, owned, inheritAttributes);
   // The mount itself took a reference; the one addLinkPoint took stays only
   // for a point made here, which outlives the mount.
   if (result < 0 || existed)
      parent->removeLinkPoint(linkId);
   return result;
}

// An entry may outlive its mount, so the count alone is not enough: the child must still exist and
// name this object as its parent.
bool k2dSceneObject::hasMountedChildren() const
{
   for (const MountedChild& entry : mMountedChildren)
   {
      const auto* child = entry.child.getAs<k2dSceneObject>();
      if (entry.count > 0 && child && child->getMountParent() == this)
         return true;
   }
   return false;
}

// Entries stay in the list at a count of 0 and are used again when the same child returns. The
// count never falls below 0, and a decrease for an unknown child adds nothing.
void k2dSceneObject::countChild(k2dSceneObject* child, S32 change)
{
   for (MountedChild& entry : mMountedChildren)
      if (entry.child.get() == child)
      {
         entry.count = std::max(entry.count + change, 0);
         return;
      }
   if (change > 0)
      mMountedChildren.push_back(MountedChild{SafeObjectPtr(child), change});
}

// Only the link is undone. The object keeps its position, its place in the ring and its mount
// settings, which is why the script getters ask getIsMounted first. Returns false when there was
// nothing to let go of.
bool k2dSceneObject::dismount()
{
   if (!getSceneGraph())
   {
      Con::printWarning("k2dSceneObject::dismount - Object '%s' is not in a SceneGraph!.", idText());
      return false;
   }
   k2dSceneObject* parent = getMountParent();
   if (!parent)
      return false;
   // Cleared first: removing the parent's last reference to the point would
   // otherwise dismount this object again.
   mMountParent = nullptr;
   parent->countChild(this, -1);
   for (U32 i = 0; i < parent->mLinkPoints.count(); ++i)
      if (parent->mLinkPoints[i].id == mMountLinkId)
      {
         if (--parent->mLinkPoints[i].references <= 0)
            parent->dropLinkPoint(i);
         break;
      }
   return true;
}

void k2dSceneObject::updateMount(F32 elapsed, bool immediate)
{
   PROFILE_SCOPE(K2D_k2dSceneObject_updateMount);
   k2dSceneObject* parent = getMountParent();
   if (!parent)
      return;
   const LinkPoint* point = parent->findLinkPoint(mMountLinkId);
   if (!point)
      return;
   const Point2F target = point->worldPosition;
   mMountOffset = point->localOffset;
   const Point2F position = mPhysics.getPosition();
   const Point2F difference = target - position;
   const bool nearTarget = isZeroF32(difference.x) && isZeroF32(difference.y);
   // Catches an offset too large for isZeroF32 on an axis but whose square is taken as zero: the
   // object goes straight to the target, with no division by a tiny distance.
   if (!nearTarget && isZeroF32(difference.lengthSquared()))
      mPhysics.advanceInterpolationPositionTo(target);
   else if (isZeroF32(mMountForce))
   {
      if (immediate)
         setPosition(target);
      else
         mPhysics.advanceInterpolationPositionTo(target);
   }
   else
   {
      const F32 distance = std::sqrt(difference.lengthSquared());
      // The step grows with the distance: at distance 10, force 2 and 0.1 seconds it is 2, a fifth
      // of the way. Once force times elapsed reaches 1 the object lands on the target and does not
      // overshoot. A distance of 0 also takes that branch, so it is never divided by.
      const F32 stepLength = distance * mMountForce * elapsed;
      if (stepLength < distance)
         mPhysics.advanceInterpolationPositionTo(position + difference * (stepLength / distance));
      else
         mPhysics.advanceInterpolationPositionTo(target);
   }

   if (mMountTrackRotation)
   {
      // A child that stood at 10 degrees when mounted, on a parent now at 30 with a mount rotation
      // of 15, is turned to 55.
      const F32 angle =
         parent->mPhysics.getRotation() + parent->mMountRotation + mPreMountRotation;
      mPhysics.advanceInterpolationRotationTo(angle);
      if (!isZeroF32(mPhysics.getRotation() - angle))
         setRotation(angle);
   }
   else
      mPhysics.advanceInterpolationRotation();

   // Copied on every update, so a state set on the child itself lasts only until the next one.
   if (mMountInheritAttributes)
   {
      setEnabled(parent->isEnabled());
      setVisible(parent->getVisible());
      setFlip(parent->getFlipX(), parent->getFlipY());
      setPaused(parent->getPaused());
   }
   updateSpatialConfig(false);
}

void k2dSceneObject::onMountParentRemoved(k2dSceneObject* parent)
{
   // Skips a child that has since been mounted elsewhere or let go.
   if (getMountParent() != parent)
      return;
   if (mMountOwned)
      safeDelete();
   // dismount refuses an object without a scene, so in that case the parent is cleared by hand.
   if (isRegistered() && getSceneGraph())
      dismount();
   else
      mMountParent = nullptr;
}

void k2dSceneObject::notifyChildrenParentRemoved()
{
   // The list is swapped out first because each child's dismount calls countChild on this object.
   // That call now meets an empty list, and the loop runs over entries nobody changes.
   std::vector<MountedChild> children;
   children.swap(mMountedChildren);
   for (const MountedChild& entry : children)
      if (entry.count != 0)
         if (auto* child = entry.child.getAs<k2dSceneObject>())
            child->onMountParentRemoved(this);
}

// Children pulled by a force are left out: they move by elapsed time, and the 0 passed here would
// give them no step.
void k2dSceneObject::updateMountedChildren()
{
   Vector<k2dSceneObject*> children;
   getMountedChildren(children);
   for (k2dSceneObject* child : children)
      if (child->isRigidlyMounted())
         child->updateMount(0, true);
}

void k2dSceneObject::getMountedChildren(Vector<k2dSceneObject*>& children) const
{
   children.clear();
   for (const MountedChild& entry : mMountedChildren)
      if (entry.count != 0)
         if (auto* child = entry.child.getAs<k2dSceneObject>())
            if (child->getMountParent() == this)
               children.pushBack(child);
}

void k2dSceneObject::getChildrenOfLinkPoint(S32 linkId, Vector<k2dSceneObject*>& children) const
{
   getMountedChildren(children);
   for (U32 i = 0; i < children.count();)
      if (children[i]->mMountLinkId != linkId)
      {
         // The index stays put after a removal, since the entry moved in from the end has yet to
         // be tested. The order of the result is not kept.
         children[i] = children.last();
         children.popBack();
      }
      else
         ++i;
}

// --- Viewers --------------------------------------------------------------

void k2dSceneObject::setCameraMountViewer(SimObject* viewer, S32 linkId)
{
   mCameraMountViewer = viewer;
   // Kept so that dropLinkPoint can tell whether the camera hangs on the point being dropped.
   mCameraMountLinkId = linkId;
}

void k2dSceneObject::clearCameraMountViewer(SimObject* viewer)
{
   // Only the viewer now held can clear the mount; a call from an earlier one changes nothing.
   if (mCameraMountViewer.get() == viewer)
   {
      mCameraMountViewer = nullptr;
      mCameraMountLinkId = 0;
   }
}

k2dSceneViewer* k2dSceneObject::getCameraMountViewer() const
{
   return dynamic_cast<k2dSceneViewer*>(mCameraMountViewer.get());
}

void k2dSceneObject::attachGui(SimObject* control, SimObject* viewer, bool sizeControl)
{
   mAttachedControl = control;
   mAttachedViewer = viewer;
   mAttachedSizesControl = sizeControl;
   if (auto* sceneViewer = dynamic_cast<k2dSceneViewer*>(viewer))
      sceneViewer->adoptAttachedControl(control);
}

void k2dSceneObject::detachGui()
{
   // The size flag may stay as it is, since updateAttachedGui reads it only when both pointers are
   // set.
   mAttachedControl = nullptr;
   mAttachedViewer = nullptr;
}

void k2dSceneObject::updateAttachedGui()
{
   auto* viewer = dynamic_cast<k2dSceneViewer*>(mAttachedViewer.get());
   SimObject* control = mAttachedControl.get();
   if (!viewer || !control)
      return;
   PROFILE_SCOPE(K2D_k2dSceneObject_updateAttachedGui);
   // Detaching makes the next call return early, so the warning is not repeated every update.
   if (!viewer->showsScene(getSceneGraph()))
   {
      Con::printWarning("k2dSceneObject::updateAttachedGui() - k2dSceneWindow is not attached to my k2dSceneGraph!");
      detachGui();
      return;
   }
   const Point2F minimum = mWorldClip.point;
   const Point2F maximum = mWorldClip.point + mWorldClip.extent;
   if (mAttachedSizesControl)
   {
      // The size is cut to whole numbers after the subtraction: corners at x 10.6 and 50.9 give a
      // left edge of 10 and a width of 40.
      const Point2F first = viewer->worldToWindowPoint(minimum);
      const Point2F second = viewer->worldToWindowPoint(maximum);
      viewer->placeAttachedControl(control, RectI(S32(first.x), S32(first.y), S32(second.x - first.x),
                                                  S32(second.y - first.y)));
   }
   else
   {
      const Point2F centre = viewer->worldToWindowPoint((minimum + maximum) * 0.5f);
      viewer->centreAttachedControl(control, Point2I(S32(centre.x), S32(centre.y)));
   }
}
