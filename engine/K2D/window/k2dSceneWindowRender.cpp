// The scene window's drawing: the projection of the camera's view over the
// part of the window being redrawn, the scene's render inside it with the
// window's render view, and the statistics banner over the window.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

// Draws the camera's view of the scene with fixed-function OpenGL, then the statistics banner and
// the child controls over it. renderControl() lends the scene this window and its render view,
// refreshes the camera and calls renderScene(), which builds a projection for the redrawn
// rectangle and runs the scene's render under it. That render can run script that deletes the
// scene or the window, so a safe pointer and the registration checks decide what may still be
// drawn. The banner's text comes line by line from formatBannerLine().
void k2dSceneWindow::renderControl(const Point2I& offset, const RectI& updateRect)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return;
   PROFILE_SCOPE(K2D_k2dSceneWindow_onRender);
   mRenderOffset = offset;
   mUpdateRect = updateRect;
   SafeObjectPtr sceneHeld(scene);
   // The scene is given the address of mRenderView here, while renderScene() fills it later,
   // before the scene draws. Both branches below clear it again, as long as the scene still
   // exists.
   scene->setWindowBeingRendered(this, &mRenderView);
   computeCurrentView();
   RectI viewport;
   // Kept in a local because renderScene() sets the viewport to the update rectangle and leaves it
   // so.
   DGL::getRenderViewport(&viewport);

   renderScene(offset, updateRect);

   // "onUpdateScene" may have deleted the scene or this window.
   if (sceneHeld.get() && sceneHeld->isRegistered() && isRegistered())
   {
      // Bit 0 of the scene's debug mask shows the banner.
      if (scene->getDebugMask() & 1)
         renderBanner(updateRect);
      // The scene is released before the children draw, so they don't run with this window still
      // marked as the one being rendered.
      scene->clearWindowBeingRendered();
      renderChildren(offset, updateRect);
      invalidate();
   }
   else if (auto* held = sceneHeld.getAs<k2dSceneGraph>())
      held->clearWindowBeingRendered();
   // Reads only the local copy, so the viewport is restored even when the window was deleted
   // during the render.
   DGL::setRenderViewport(viewport);
}

void k2dSceneWindow::renderScene(const Point2I& offset, const RectI& updateRect)
{
   k2dSceneGraph* scene = getSceneGraph();
   const Camera& camera = mCurrentCamera;
   const Point2F& scale = camera.scale;
   // The scale is world units per pixel. With offset.x 100, an update rectangle starting at 150
   // and 200 wide, scale 0.5 and viewMin.x -50, left is 50 * 0.5 - 50 = -25 and right is -25 + 200
   // * 0.5 = 75. A partial redraw thus shows just its own slice of the view.
   F32 left = F32(updateRect.point.x - offset.x) * scale.x + camera.viewMin.x;
   F32 right = left + F32(updateRect.extent.x) * scale.x;
   F32 top = F32(updateRect.point.y - offset.y) * scale.y + camera.viewMin.y;
   F32 bottom = top + F32(updateRect.extent.y) * scale.y;
   if (mShakeActive)
   {
      // The offset is brought up to date before it is used. It moves all four edges alike, so the
      // picture shifts without changing size; camera.zoomedArea, passed to the scene below, isn't
      // shifted.
      updateShake();
      left += mShakeOffset.x;
      right += mShakeOffset.x;
      top += mShakeOffset.y;
      bottom += mShakeOffset.y;
   }

   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   // The upper edge holds the smaller y when scale.y is positive, so world y grows down the
   // window. Near 0 and far 32 keep eye-space z from 0 to -32.
   glOrtho(left, right, bottom, top, 0, 32);
   DGL::setRenderViewport(updateRect);
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   glEnable(GL_ALPHA_TEST);
   // Fragments with zero alpha are dropped. With the depth test off, whatever is drawn later
   // covers what is already there.
   glAlphaFunc(GL_GREATER, 0);
   glDisable(GL_DEPTH_TEST);

   // Filled in place, since the scene already holds this member's address. The copy comes first
   // because it would overwrite the three values set after it.
   mRenderView = currentView();
   mRenderView.shake = mShakeOffset;
   mRenderView.canvasOrigin = toGlobalCoords(Point2I(0, 0));
   mRenderView.debugDraw = &mDebugDraw;

   // Hidden in this window only, for the time of its render.
   k2dSceneObject* hidden = getDontRenderObject();
   SafeObjectPtr hiddenHeld;
   // An object that is already invisible is left alone, otherwise the restore after the render
   // would make it visible. The safe pointer covers an object deleted while the scene draws.
   if (hidden && hidden->getVisible())
   {
      hidden->setVisible(false);
      hiddenHeld = hidden;
   }
   // The render may delete this window, so from here on the method touches only locals and GL
   // state.
   scene->renderView(camera.zoomedArea, mRenderLayerMask, mRenderGroupMask, scene->getDebugStats());
   if (auto* object = hiddenHeld.getAs<k2dSceneObject>())
      object->setVisible(true);

   // A pop acts on the stack of the current matrix mode, so each one selects its mode first.
   // Modelview is left selected for whatever draws next.
   glDisable(GL_ALPHA_TEST);
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
}

void k2dSceneWindow::formatBannerLine(U32 line, char* buffer, U32 size) const
{
   // Terminated first, so a window without a scene or a line number outside 2 to 9 yields an empty
   // string. The buffer needs room for at least one character.
   buffer[0] = 0;
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return;
   // The previous statistics are shown because the current ones are those handed to the scene's
   // render.
   const k2dDebugStats& stats = scene->getPreviousDebugStats();
   const RectF& area = mCurrentCamera.area;
   const Point2F centre = getCurrentCameraPosition();
   // Text too long for the line (huge values) is cut: it is only shown.
   switch (line)
   {
   case 2:
      // A width of 7 pads short numbers on the left, 42 getting five spaces, which keeps the
      // columns from jumping as values change.
      formatString(buffer, size, "TotalObj : %7.1d /", S32(scene->getSceneObjectCount()));
      break;
   case 3:
      formatString(buffer, size, "SceneTime: %7.1f / ActualFPS: %7.1f", F64(scene->getSceneTime()),
                   F64(Con::readFloatVariable("fps::real", 0)));
      break;
   case 4:
      formatString(buffer, size,
                   "X-Pos    : %7.1f / Y-Pos    : %7.1f / X-Width  : %7.1f  / Y-Height : %7.1f / Zoom    : %7.1f /",
                   F64(centre.x), F64(centre.y), F64(area.extent.x), F64(area.extent.y), F64(mCurrentCamera.zoom));
      break;
   case 5:
      // The maxima are derived from the corner and the extent: a view starting at -50 and 100 wide
      // shows X-Max as 50.0.
      formatString(buffer, size, "X-Min    : %7.1f / Y-Min    : %7.1f / X-Max    : %7.1f  / Y-Max    : %7.1f /",
                   F64(area.point.x), F64(area.point.y), F64(area.point.x + area.extent.x),
                   F64(area.point.y + area.extent.y));
      break;
   case 6:
      formatString(buffer, size,
                   "BinReloc : %7.1u / MaxReloc : %7.1u / BinCollis: %7.1u  / MaxCollis: %7.1u / BinSearch: %7.1u",
                   stats.binRelocations, scene->getPeakBinRelocations(), stats.binCollisions,
                   scene->getPeakBinCollisions(), stats.binSearches);
      break;
   case 7:
      formatString(buffer, size, "PotCol   : %7.1u / ActCol   : %7.1u / ColHit   : %7.1f%% / Contacts : %7.1u /",
                   stats.potentialCollisions, stats.actualCollisions, F64(stats.collisionHitPercentage),
                   stats.contacts);
      break;
   case 8:
      formatString(buffer, size, "PotRender: %7.1u / ActRender: %7.1u / RenderHit: %7.1f%% / SortedObj: %7.1u /",
                   stats.potentialRenders, stats.actualRenders, F64(stats.renderHitPercentage),
                   stats.sortedObjects);
      break;
   case 9:
      formatString(buffer, size, "ParFree  : %7.1u / ParUsed  : %7.1u /", stats.freeParticles, stats.usedParticles);
      break;
   default:
      break;
   }
}

void k2dSceneWindow::renderBanner(const RectI& updateRect)
{
   GFont* font = mDebugFont.as<GFont>();
   const S32 lineHeight = font ? S32(font->getHeight()) : 0;
   const F32 x = F32(updateRect.point.x);
   const F32 y = F32(updateRect.point.y);
   const F32 width = F32(updateRect.extent.x);
   const F32 height = F32(16 + 10 * lineHeight);

   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glColor4f(mDebugBackgroundColour.red, mDebugBackgroundColour.green, mDebugBackgroundColour.blue,
             mDebugBackgroundColour.alpha);
   glBegin(GL_QUADS);
   glVertex2f(x, y);
   glVertex2f(x + width, y);
   glVertex2f(x + width, y + height);
   glVertex2f(x, y + height);
   glEnd();
   glDisable(GL_BLEND);
   // Without a font the line height is 0, so only a 16 pixel strip of background has been drawn.
   if (!font)
      return;

   DGL::setDrawModulation(mDebugTextColour);
   char line[BannerLineSize];
   for (U32 index = 2; index <= 9; ++index)
   {
      formatBannerLine(index, line, sizeof(line));
      DGL::drawTextUtf8(font, Point2I(updateRect.point.x + 8, updateRect.point.y + 8 + S32(index) * lineHeight), line);
   }
   // The modulation is reset so that later drawing isn't tinted with the banner's text colour.
   DGL::resetDrawModulation();
}
