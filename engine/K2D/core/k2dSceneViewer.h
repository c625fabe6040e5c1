// k2dSceneViewer: what the scene core asks of a window that shows a scene,
// without seeing the GUI. The scene window implements it; scene objects reach
// a viewer whose camera follows them, and one that holds a control kept over
// them, only through it.
#pragma once

#include "math/point2.h"
#include "math/rect.h"

class SimObject;
class k2dSceneGraph;
class k2dSceneObject;

class k2dSceneViewer
{
public:
   // The camera mounted on an object follows it after each of its ticks, and
   // between ticks to the object's interpolated place.
   virtual void followMount(F32 elapsed) = 0;
   virtual void interpolateMount(F32 delta) = 0;
   // The object the camera is mounted on is leaving its scene.
   virtual void dismountMe(k2dSceneObject* object) = 0;
   virtual Point2F worldToWindowPoint(const Point2F& world) const = 0;
   virtual bool showsScene(const k2dSceneGraph* scene) const = 0;
   // A control kept over an object: sized to a rectangle of window points,
   // or keeping its extent with its centre at a window point.
   virtual void placeAttachedControl(SimObject* control, const RectI& rect) = 0;
   virtual void centreAttachedControl(SimObject* control, const Point2I& centre) = 0;
   // Makes the control one of the viewer's children, taking it from its
   // parent, unless it is one already.
   virtual void adoptAttachedControl(SimObject* control) = 0;

protected:
   ~k2dSceneViewer() = default;
};
