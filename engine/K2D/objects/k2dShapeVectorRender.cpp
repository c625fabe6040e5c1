// Drawing a shape vector: the fill as one polygon and the outline as line
// segments, untextured, about the object's interpolated position and turned
// by its interpolated rotation.
#include "K2D/objects/k2dShapeVector.h"

#include "platform/glBinding.h"
#include "platform/profiler.h"

void k2dShapeVector::renderObject(const RectF& view, const RectF& clip)
{
   PROFILE_SCOPE(K2D_k2dShapeVector_renderObject);
   // Without points nothing is drawn, not even the debug overlays.
   const U32 count = mRenderPolygon.count();
   if (count == 0)
      return;
   // Texturing stays off afterwards.
   glDisable(GL_TEXTURE_2D);
   glPushMatrix();
   const Point2F& position = getPhysics().getRenderPosition();
   glTranslatef(position.x, position.y, 0);
   glRotatef(getPhysics().getRenderRotation(), 0, 0, 1);
   applyBlendState();
   if (mFillMode)
   {
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
      glColor4f(mFillColour.red, mFillColour.green, mFillColour.blue, mFillColour.alpha);
      glBegin(GL_POLYGON);
      for (const Point2F& point : mRenderPolygon)
         glVertex2f(point.x, point.y);
      glEnd();
   }
   glColor4f(mLineColour.red, mLineColour.green, mLineColour.blue, mLineColour.alpha);
   glBegin(GL_LINES);
   for (U32 i = 1; i < count; ++i)
   {
      glVertex2f(mRenderPolygon[i - 1].x, mRenderPolygon[i - 1].y);
      glVertex2f(mRenderPolygon[i].x, mRenderPolygon[i].y);
   }
   glVertex2f(mRenderPolygon[count - 1].x, mRenderPolygon[count - 1].y);
   glVertex2f(mRenderPolygon[0].x, mRenderPolygon[0].y);
   glEnd();
   glColor4f(1, 1, 1, 1);
   glPopMatrix();
   Parent::renderObject(view, clip);
}
