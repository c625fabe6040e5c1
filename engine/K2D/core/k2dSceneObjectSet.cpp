// The scene object set: collecting its objects, the area that bounds them,
// and moving, resizing, turning, flipping and re-layering them as one block.
#include "K2D/core/k2dSceneObjectSet.h"

#include "K2D/core/k2dSceneObject.h"
#include "console/objects/containerPath.h"
#include "math/mathScalar.h"

#include <algorithm>
#include <cmath>

// Gathers scene objects from a tree of member sets and treats them as one block. Each change
// collects the objects afresh, works out their new places from the centre of the stored area, and
// writes them back one by one. Moving, resizing and turning then recompute the area, because the
// next change takes its centre from it. The area is also renewed when membership changes, but not
// when a member moves on its own; updateArea must be called after that for the centre to follow.
DEFINE_SCRIPT_CLASS(k2dSceneObjectSet);

namespace
{
void collectInto(k2dSceneObjectSet* set, ContainerPath& path, Vector<k2dSceneObject*>& objects)
{
   // The step marks this set on the path for as long as this call lasts, so a set that contains
   // itself, directly or through others, ends the recursion instead of looping.
   ContainerPath::Step step(path, set);
   if (!step.entered())
      return;
   for (U32 i = 0; i < set->count(); ++i)
   {
      SimObject* member = set->at(i);
      // Members that are neither scene objects nor sets are passed over. There is no check for
      // duplicates, so an object met by two routes is listed twice.
      if (auto* object = dynamic_cast<k2dSceneObject*>(member))
         objects.pushBack(object);
      else if (auto* inner = dynamic_cast<k2dSceneObjectSet*>(member))
         collectInto(inner, path, objects);
   }
}

void placeSetMemberAt(k2dSceneObject* object, const Point2F& position)
{
   object->setPosition(position);
   // Comes after the new position, so that it works from the new place and a later updateArea
   // reads the world clip after it.
   object->updateSpatialConfig(true);
}

bool isQuarterTurn(F32 degrees)
{
   // Rotations pass through float arithmetic, so 89.99995 still counts as 90. Half turns need no
   // case of their own, as they leave width and height on the same axes.
   return std::fabs(degrees - 90.0f) < 0.0001f || std::fabs(degrees - 270.0f) < 0.0001f;
}
} // namespace

void k2dSceneObjectSet::addObject(SimObject* object)
{
   // The parent goes first, so that the walk in membershipChanged already finds the new member.
   Parent::addObject(object);
   membershipChanged();
}

void k2dSceneObjectSet::removeMember(SimObject* object)
{
   Parent::removeMember(object);
   membershipChanged();
}

void k2dSceneObjectSet::membershipChanged()
{
   // The rotation is counted from the current membership, so it starts again at 0; the flip flags
   // are kept.
   mRotation = 0;
   updateArea();
}

void k2dSceneObjectSet::collectSceneObjects(Vector<k2dSceneObject*>& objects)
{
   objects.clear();
   ContainerPath path;
   collectInto(this, path, objects);
}

void k2dSceneObjectSet::updateArea()
{
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   if (objects.isEmpty())
   {
      // Without objects there is no first clip to start from; the zero rectangle puts the centre
      // at (0, 0).
      mArea = RectF(0, 0, 0, 0);
      return;
   }
   // Starts from a real clip, not from zero, which would stretch the box to the origin. Clips
   // spanning x 5-10 and 8-20 give a box from 5, 15 wide.
   Point2F low = objects[0]->getWorldClip().point;
   Point2F high = low + objects[0]->getWorldClip().extent;
   for (k2dSceneObject* object : objects)
   {
      const RectF& clip = object->getWorldClip();
      low.x = std::min(low.x, clip.point.x);
      low.y = std::min(low.y, clip.point.y);
      high.x = std::max(high.x, clip.point.x + clip.extent.x);
      high.y = std::max(high.y, clip.point.y + clip.extent.y);
   }
   mArea = RectF(low, high - low);
}

Point2F k2dSceneObjectSet::getCentre() const
{
   return mArea.point + mArea.extent * 0.5f;
}

void k2dSceneObjectSet::moveTo(const Point2F& centre)
{
   const Point2F oldCentre = getCentre();
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   // Keeps each object's offset from the old centre: with the centre going from (10, 10) to (20,
   // 10), an object at (12, 9) lands on (22, 9).
   for (k2dSceneObject* object : objects)
      placeSetMemberAt(object, centre + (object->getPhysics().getPosition() - oldCentre));
   updateArea();
}

void k2dSceneObjectSet::resizeTo(const Point2F& size)
{
   // Extent and centre are copied because updateArea below overwrites the area while the old
   // values are still needed.
   const Point2F extent = mArea.extent;
   const Point2F centre = getCentre();
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   Vector<Point2F> offsets;
   for (k2dSceneObject* object : objects)
   {
      const Point2F objectSize = object->getPhysics().getSize();
      // A set of 100 x 50 resized to 200 x 50 has the scale (2, 1). An unturned object of 10 x 20
      // becomes 20 x 20, one at 90 degrees 10 x 40.
      const Point2F scale(size.x / extent.x, size.y / extent.y);
      // A quarter turn lays the object's width along the set's height.
      const Point2F newSize = isQuarterTurn(object->getPhysics().getRotation())
                                 ? Point2F(objectSize.x * scale.y, objectSize.y * scale.x)
                                 : Point2F(objectSize.x * scale.x, objectSize.y * scale.y);
      const Point2F offset = object->getPhysics().getPosition() - centre;
      // Offsets are kept as fractions of the old extent: 25 of 100 is 0.25, which becomes 50 at a
      // new width of 200.
      offsets.pushBack(Point2F(offset.x / extent.x, offset.y / extent.y));
      object->setPosition(centre);
      object->setSize(newSize);
      object->updateSpatialConfig(true);
   }
   // Measured while the resized objects still sit together on the old centre; the second pass
   // spreads them out around the centre found here.
   updateArea();
   const Point2F newCentre = getCentre();
   for (U32 i = 0; i < objects.count(); ++i)
      placeSetMemberAt(objects[i], newCentre + Point2F(offsets[i].x * size.x, offsets[i].y * size.y));
   updateArea();
}

void k2dSceneObjectSet::rotateBy(F32 radians)
{
   const Point2F centre = getCentre();
   const F32 degrees = radians * 180.0f / kPiF32;
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   for (k2dSceneObject* object : objects)
   {
      const Point2F offset = object->getPhysics().getPosition() - centre;
      const F32 distance = offset.length();
      // The angle is measured from the y axis, hence x before y here and sine for x below. Offset
      // (10, 0) is at 90 degrees; a turn by 90 leaves 0 and gives (0, 10).
      const F32 angle = std::atan2(offset.x, offset.y) - radians;
      object->setPosition(centre + Point2F(distance * std::sin(angle), distance * std::cos(angle)));
      object->setRotation(object->getPhysics().getRotation() + degrees);
      object->updateSpatialConfig(true);
   }
   mRotation += degrees;
   updateArea();
}

void k2dSceneObjectSet::flipX()
{
   const Point2F centre = getCentre();
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   for (k2dSceneObject* object : objects)
   {
      // Mirrored before it is placed, so the one spatial update in placeSetMemberAt covers both
      // changes. With the centre at x 10, an object at 13 goes to 7.
      object->setFlip(!object->getFlipX(), object->getFlipY());
      const Point2F position = object->getPhysics().getPosition();
      placeSetMemberAt(object, Point2F(2 * centre.x - position.x, position.y));
   }
   mFlipX = !mFlipX;
}

void k2dSceneObjectSet::flipY()
{
   const Point2F centre = getCentre();
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   for (k2dSceneObject* object : objects)
   {
      object->setFlip(object->getFlipX(), !object->getFlipY());
      const Point2F position = object->getPhysics().getPosition();
      placeSetMemberAt(object, Point2F(position.x, 2 * centre.y - position.y));
   }
   mFlipY = !mFlipY;
}

void k2dSceneObjectSet::setGraphGroup(S32 group)
{
   if (group == mGraphGroup)
      return;
   // Kept for the comparison above; the next getGraphGroup reads the objects again and overwrites
   // it.
   mGraphGroup = group;
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   for (k2dSceneObject* object : objects)
      object->setGraphGroup(group);
}

void k2dSceneObjectSet::setLayer(S32 layer)
{
   if (layer == mLayer)
      return;
   mLayer = layer;
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   for (k2dSceneObject* object : objects)
      object->setLayer(layer);
}

template <class Getter>
S32 k2dSceneObjectSet::commonValue(S32& stored, Getter getter)
{
   // An empty set answers with the value last stored. Otherwise the first object's value stands
   // until one differs: layers 3, 3, 5 give 0, which is also stored.
   Vector<k2dSceneObject*> objects;
   collectSceneObjects(objects);
   if (objects.isEmpty())
      return stored;
   stored = getter(objects[0]);
   for (U32 i = 1; i < objects.count(); ++i)
      if (getter(objects[i]) != stored)
      {
         stored = 0;
         break;
      }
   return stored;
}

S32 k2dSceneObjectSet::getGraphGroup()
{
   return commonValue(mGraphGroup, [](const k2dSceneObject* object) { return object->getGraphGroup(); });
}

S32 k2dSceneObjectSet::getLayer()
{
   return commonValue(mLayer, [](const k2dSceneObject* object) { return object->getLayer(); });
}

F32 k2dSceneObjectSet::getRotation() const
{
   // A single member that is itself a set does not count as one object here, even if it holds just
   // one.
   if (count() == 1)
      if (const auto* object = dynamic_cast<const k2dSceneObject*>(at(0)))
         return object->getPhysics().getRotation();
   return mRotation;
}
