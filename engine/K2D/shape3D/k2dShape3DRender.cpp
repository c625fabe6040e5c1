// Drawing a 3-D shape object: the shape fitted to the object's rectangle in
// the window drawing the scene, with the depth buffer cleared inside that
// rectangle only, an orthographic projection around the shape's bounds, and
// the object's 3-D rotation, scale and offset.
#include "K2D/shape3D/k2dShape3D.h"

#include "K2D/core/k2dRenderView.h"
#include "console/console.h"
#include "dgl/dgl.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "qs/qsShapeInstance.h"

#include <algorithm>

namespace
{
// The window rectangle between two world corners, in canvas pixels.
RectI windowRectOf(const k2dRenderView& window, const RectF& world)
{
   // Only two opposite corners are converted, which is enough because the rectangle's sides stay
   // parallel to the window's. The casts drop the fractions toward zero.
   const Point2F a = window.worldToWindow(world.point);
   const Point2F b = window.worldToWindow(world.point + world.extent);
   const Point2I first = window.windowToCanvas(Point2I(S32(a.x), S32(a.y)));
   const Point2I second = window.windowToCanvas(Point2I(S32(b.x), S32(b.y)));
   // The corners may come out in either order, so they are sorted to keep the extent from going
   // negative: (300, 50) and (100, 250) give the point (100, 50) and the extent (200, 200).
   const Point2I low(std::min(first.x, second.x), std::min(first.y, second.y));
   const Point2I high(std::max(first.x, second.x), std::max(first.y, second.y));
   return RectI(low, high - low);
}

// Depth set to the middle of its range inside the viewport, colours kept.
void resetDepthInViewport()
{
   // The caller must have loaded an identity projection. With the identity modelview set here, the
   // square from -1 to 1 then covers the viewport exactly. The depth test is left on with
   // GL_ALWAYS and the modelview matrix current, so the caller sets both again.
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_ALWAYS);
   glDepthMask(GL_TRUE);
   glColor4f(0, 0, 0, 1);
   glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
   glBegin(GL_TRIANGLE_FAN);
   glVertex3f(-1, -1, 0);
   glVertex3f(-1, 1, 0);
   glVertex3f(1, 1, 0);
   glVertex3f(1, -1, 0);
   glEnd();
   glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
   glPopMatrix();
}
} // namespace

void k2dShape3D::renderObject(const RectF& view, const RectF& clip)
{
   const char* device = Con::readVariable("$pref::Video::displayDevice");
   // Without a shape, or on the "D3D" device, only the base object's drawing is done and no GL
   // state is touched.
   if (!mShapeInstance || compareStringNoCase(device ? device : "", "D3D") == 0)
   {
      Parent::renderObject(view, clip);
      return;
   }
   PROFILE_SCOPE(K2D_k2dShape3D_renderObject);
   // Viewport and scissor are shared with whatever is drawn next, so they are kept here and put
   // back at the end.
   RectI savedViewport;
   DGL::getRenderViewport(&savedViewport);
   const bool savedScissorTest = glIsEnabled(GL_SCISSOR_TEST);
   GLint savedScissor[4];
   glGetIntegerv(GL_SCISSOR_BOX, savedScissor);

   const k2dSceneGraph* scene = getSceneGraph();
   if (const k2dRenderView* window = scene ? scene->getRenderView() : nullptr)
   {
      const RectI viewport = windowRectOf(*window, getWorldClip());
      DGL::setRenderViewport(viewport);
      // Only the scissor is cut to the previous viewport. Cutting the viewport too would squeeze
      // the whole shape into the part still visible.
      RectI scissor = viewport;
      if (!scissor.intersectWith(savedViewport))
         scissor.extent = Point2I(0, 0);
      glEnable(GL_SCISSOR_TEST);
      // GL measures the scissor from the bottom edge: with a drawable height of 600, a rectangle
      // at y 100 and 50 high starts at 450.
      glScissor(scissor.point.x, DGL::drawableHeight() - scissor.point.y - scissor.extent.y, scissor.extent.x,
                scissor.extent.y);
   }

   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   resetDepthInViewport();

   const QSShape* shape = mShapeInstance->getShape();
   const F32 halfX = (shape->mBounds.max.x - shape->mBounds.min.x) / 2;
   const F32 halfY = (shape->mBounds.max.y - shape->mBounds.min.y) / 2;
   const F32 radius = shape->mRadius;
   const F32 scale = std::max(mScale.x, std::max(mScale.y, mScale.z));
   glMatrixMode(GL_PROJECTION);
   // The largest scale widens the depth range so that an enlarged shape is not cut off. A point
   // one scaled radius beyond the centre lies at 2/11 of the range, about 0.18, in front of the
   // 0.5 left by the depth reset. The sides ignore the scale, which is why scaling changes the
   // size on screen.
   DGL::setProjection(-halfX, halfX, -halfY, halfY, -radius * scale, 10 * radius * scale, true);

   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   Matrix4F rotation;
   mRotationQuat.toMatrix(rotation);
   DGL::multiplyCurrentMatrix(&rotation);
   glScalef(mScale.x, mScale.y, mScale.z);
   const Point2F& size = getPhysics().getSize();
   const Point3F& centre = shape->mCenter;
   // Each GL call applies to vertices before the ones above it, so the shape is first moved to its
   // centre, then scaled, then turned about that centre.
   glTranslatef(-centre.x - mOffset.x / size.x, -centre.y - mOffset.y, -centre.z - mOffset.z / size.y);

   glEnable(GL_DEPTH_TEST);
   glDepthFunc(GL_LEQUAL);
   mShapeInstance->setCurrentDetail(mDetailLevel, mIntraDetailLevel);
   mShapeInstance->setFadeAlpha(getBlendColor().alpha);
   mShapeInstance->render();

   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   glDisable(GL_DEPTH_TEST);
   DGL::setRenderViewport(savedViewport);
   glScissor(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
   if (!savedScissorTest)
      glDisable(GL_SCISSOR_TEST);
   // The base object draws last, with the matrices, viewport and scissor back as they were, so its
   // drawing is not confined to the shape's rectangle.
   resetBlendState();
   Parent::renderObject(view, clip);
}
