// FillObject: the drawing tests' scene object. It fills its world clip in its
// blend colour through applyBlendState, then draws its debug overlay.
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "platform/glBinding.h"

class FillObject : public k2dSceneObject
{
public:
   void renderObject(const RectF& view, const RectF& clip) override
   {
      applyBlendState();
      const RectF& area = getWorldClip();
      glBegin(GL_QUADS);
      glVertex2f(area.point.x, area.point.y);
      glVertex2f(area.point.x + area.extent.x, area.point.y);
      glVertex2f(area.point.x + area.extent.x, area.point.y + area.extent.y);
      glVertex2f(area.point.x, area.point.y + area.extent.y);
      glEnd();
      k2dSceneObject::renderObject(view, clip);
   }
};
