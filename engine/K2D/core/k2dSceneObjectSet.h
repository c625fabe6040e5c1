// k2dSceneObjectSet: scene objects that scripts move, resize, turn, flip and
// re-layer as one block, about the centre of the box that bounds them all.
// Member sets and object groups are walked for their objects in place.
#pragma once

#include "console/objects/simSet.h"
#include "math/rect.h"

class k2dSceneObject;

class k2dSceneObjectSet : public SimSet
{
   DECLARE_SCRIPT_CLASS(k2dSceneObjectSet, SimSet);

public:
   void addObject(SimObject* object) override;
   void removeMember(SimObject* object) override;

   const Vector<SimObject*>& members() const { return mObjects; }
   // Every scene object of the set, member sets and groups walked depth
   // first in place; a set already on the walk's path is not entered again.
   void collectSceneObjects(Vector<k2dSceneObject*>& objects);

   // The union of the collected objects' world clip rectangles; empty when
   // there are none.
   void updateArea();
   const RectF& getArea() const { return mArea; }
   Point2F getCentre() const;

   void moveTo(const Point2F& centre);
   void resizeTo(const Point2F& size);
   void rotateBy(F32 radians);
   // Mirror every object about the centre; the area stays as it was.
   void flipX();
   void flipY();
   bool getFlipX() const { return mFlipX; }
   bool getFlipY() const { return mFlipY; }
   // A value equal to the one last set or found changes nothing; each
   // object refuses a bad one with its own message.
   void setGraphGroup(S32 group);
   void setLayer(S32 layer);
   // The objects' common group or layer; 0 also when they differ.
   S32 getGraphGroup();
   S32 getLayer();
   // A set of one scene object has that object's rotation; any other the
   // rotation given since its membership last changed.
   F32 getRotation() const;
   F32 getSetRotation() const { return mRotation; }

private:
   void membershipChanged();
   // Finds the value all objects share, through the getter, or 0.
   template <class Getter>
   S32 commonValue(S32& stored, Getter getter);

   RectF mArea;
   F32 mRotation = 0;
   bool mFlipX = false;
   bool mFlipY = false;
   S32 mGraphGroup = 0;
   S32 mLayer = 0;
};
