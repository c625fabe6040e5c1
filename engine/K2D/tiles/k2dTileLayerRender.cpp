// Drawing a tile layer: the grid stretched over the layer, the aligned walk
// cut to the layer's box inside a scene window, and the rotated walk; the
// tiles and the editing icons through the layer's quad batch, the cursor,
// grid lines and collision outlines, and the tile scripts raised once the
// drawing is done.
#include "K2D/tiles/k2dTileLayer.h"

#include "K2D/core/k2dRenderView.h"
#include "K2D/sprites/k2dQuadBatch.h"
#include "K2D/tiles/k2dActiveTile.h"
#include "K2D/tiles/k2dTileMap.h"
#include "K2D/tiles/k2dTileNodes.h"
#include "console/console.h"
#include "dgl/dgl.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
constexpr U32 CollisionOutlineBit = 0x20;
constexpr U32 CustomIconFrame = 0;
constexpr U32 ScriptIconFrame = 1;
constexpr U32 CursorIconFrame = 3;

// Tiles and icons go to one batch drawn in runs of one page, so a view of
// tiles from one sheet is a draw call or a few rather than a quad each. It
// is flushed before anything the layer draws on its own (active tiles, grid
// lines, outlines) and before the layer's draw ends, so the order on screen
// is the walk's.
k2dQuadBatch& tileBatch()
{
   static k2dQuadBatch batch;
   return batch;
}

// The layer's blend state, as every quad of the layer is drawn with it.
struct TileLook
{
   const k2dSceneObject& layer;
   // The colour first: the blend state's set-up fills it.
   ColorF colour;
   k2dQuadBatch::BlendState blend;

   explicit TileLook(const k2dSceneObject& tileLayer) : layer(tileLayer), blend(k2dQuadBatch::blendOf(tileLayer, colour))
   {
   }

   void addQuad(const Point2F* corners, F32 left, F32 top, F32 right, F32 bottom, const TextureRef& page) const
   {
      tileBatch().addQuad(corners, left, top, right, bottom, page, blend, colour);
   }
};

void iconQuad(const TileLook& look, const k2dImageMapDatablock& icons, U32 frame, const Point2F* corners)
{
   const k2dFrameTexCoords coords = icons.getFrameTexCoords(frame);
   look.addQuad(corners, coords.left, coords.top, coords.right, coords.bottom, icons.getFrameTexture(frame));
}

// What an active tile draws over: textures on, modulated by the colour, with
// the layer's blending.
void beginTextured(const k2dSceneObject& object)
{
   object.applyBlendState();
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Queues the tile's quad, or lets an active tile draw itself.
void drawTile(const TileLook& look, const cTileRecord& record, const Point2F* corners, const RectF& view,
              const RectF& clip)
{
   F32 left, top, right, bottom;
   const TextureRef* page;
   switch (record.node->nodeType)
   {
   case cRootTileNode::ActiveNode:
   {
      k2dActiveTile* tile = static_cast<const cActiveTileNode*>(record.node)->activeTile;
      if (!tile)
         return;
      // The tile draws on its own, over what the walk queued so far, with
      // the layer's state; it may leave that state as it likes.
      tileBatch().flush(true);
      beginTextured(look.layer);
      tile->renderTile(view, clip, corners);
      return;
   }
   case cRootTileNode::AnimationNode:
   {
      const k2dAnimationController& controller = static_cast<const cAnimationTileNode*>(record.node)->controller;
      if (!controller.hasFrameToDraw())
         return;
      page = &controller.getPageTexture();
      const k2dAnimationFrameCoords& coords = controller.getFrameCoords();
      left = coords.left;
      top = coords.top;
      right = coords.right;
      bottom = coords.bottom;
      break;
   }
   default:
   {
      const auto* node = static_cast<const cStaticTileNode*>(record.node);
      k2dImageMapDatablock* imageMap = node->imageMap.get();
      if (!imageMap || node->frame >= imageMap->getFrameCount())
         return;
      page = &imageMap->getFrameTexture(node->frame);
      const k2dFrameTexCoords coords = imageMap->getFrameTexCoords(node->frame);
      left = coords.left;
      top = coords.top;
      right = coords.right;
      bottom = coords.bottom;
      break;
   }
   }
   if (record.flipX)
      std::swap(left, right);
   if (record.flipY)
      std::swap(top, bottom);
   look.addQuad(corners, left, top, right, bottom, *page);
}
} // namespace

void k2dTileLayer::renderObject(const RectF& view, const RectF& clip)
{
   k2dSceneGraph* scene = getSceneGraph();
   if (!scene)
      return;
   const k2dTileGridShape grid = getGridShape();
   const k2dRenderView* window = scene->getRenderView();
   if (grid.walkable())
   {
      if (!isZeroF32(getPhysics().getRenderRotation()))
         renderRotated(window, view, clip, grid);
      else if (!window)
      {
         renderStretched(grid);
         return;
      }
      else
         renderInWindow(*window, view, clip, grid);
   }
   Parent::renderObject(view, clip);
   raiseTileScripts();
}

void k2dTileLayer::renderStretched(const k2dTileGridShape& grid)
{
   const TileLook look(*this);
   const F32 width = (grid.corners[2].x - grid.corners[0].x) / F32(grid.countX);
   const F32 height = (grid.corners[2].y - grid.corners[0].y) / F32(grid.countY);
   const RectF none;
   for (U32 y = 0; y < grid.countY; ++y)
      for (U32 x = 0; x < grid.countX; ++x)
      {
         const cTileRecord* record = recordAt(x, y);
         if (!record)
            continue;
         const Point2F v0 = grid.corners[0] + Point2F(F32(x) * width, F32(y) * height);
         const Point2F corners[4] = {v0, v0 + Point2F(width, 0), v0 + Point2F(width, height), v0 + Point2F(0, height)};
         drawTile(look, *record, corners, none, none);
      }
   tileBatch().flush(true);
   // An active tile drawn last leaves its own texture and colour behind.
   glColor4f(1, 1, 1, 1);
   glDisable(GL_TEXTURE_2D);
}

bool k2dTileLayer::renderInWindow(const k2dRenderView& window, const RectF& view, const RectF& clip,
                                  const k2dTileGridShape& grid)
{
   // The layer's box and the clip rectangle in window points.
   const Point2F boxMin = window.worldToWindow(grid.corners[0]);
   const Point2F boxMax = window.worldToWindow(grid.corners[2]);
   const Point2F clipMin = window.worldToWindow(clip.point);
   const Point2F clipMax = window.worldToWindow(clip.point + clip.extent);
   RectF shown(boxMin, boxMax - boxMin);
   if (!shown.intersectWith(RectF(clipMin, clipMax - clipMin)))
      return false;
   RectI area(S32(shown.point.x), S32(shown.point.y), S32(shown.extent.x), S32(shown.extent.y));
   RectI savedViewport;
   DGL::getRenderViewport(&savedViewport);
   const Point2I viewportMin = window.canvasToWindow(savedViewport.point);
   const Point2I viewportMax = window.canvasToWindow(savedViewport.point + savedViewport.extent);
   if (!area.intersectWith(RectI(viewportMin, viewportMax - viewportMin)))
      return false;
   const Point2I canvasMin = window.windowToCanvas(area.point);
   const Point2F w0 = window.windowToWorld(Point2F(F32(area.point.x), F32(area.point.y)));
   const Point2F w1 =
      window.windowToWorld(Point2F(F32(area.point.x + area.extent.x), F32(area.point.y + area.extent.y)));
   const Point2F& shake = window.shake;

   // The projection shows exactly the visible part of the layer, so tiles
   // are cut at its edge without cutting quads.
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   glOrtho(w0.x + shake.x, w1.x + shake.x, w1.y + shake.y, w0.y + shake.y, 0, 32);
   DGL::setRenderViewport(RectI(canvasMin, area.extent));
   glMatrixMode(GL_MODELVIEW);

   mDebugPhysicsList.clear();
   k2dTileWalk walk;
   walk.setAligned(grid, clip, mRenderPan);
   renderCells(walk, view, clip, nullptr, 0.0f);
   finishRender(walk, window.debugDraw);

   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   DGL::setRenderViewport(savedViewport);
   return true;
}

void k2dTileLayer::renderRotated(const k2dRenderView* window, const RectF& view, const RectF& clip,
                                 const k2dTileGridShape& grid)
{
   mDebugPhysicsList.clear();
   const F32 rotation = getPhysics().getRenderRotation();
   const Matrix2F turn(rotation < 0 ? rotation + 360 : rotation);
   const k2dTileCellOverlap overlap(view, rotation, turn);
   k2dTileWalk walk;
   walk.setRotated(grid, mRenderPan);
   // In a window nothing shows outside the view moved by the shake, so the
   // cells beyond it are not walked; without one the projection is the
   // caller's, and the whole layer is.
   if (window)
   {
      const Point2F shake(std::fabs(window->shake.x), std::fabs(window->shake.y));
      walk.limitTo(RectF(view.point - shake, view.extent + shake * 2.0f));
   }
   renderCells(walk, view, clip, &overlap, rotation);
   finishRender(walk, window ? window->debugDraw : nullptr);
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
}

void k2dTileLayer::renderCells(const k2dTileWalk& walk, const RectF& view, const RectF& clip,
                               const k2dTileCellOverlap* overlap, F32 rotation)
{
   k2dImageMapDatablock* icons = mTileIcons.get();
   if (icons && !k2dIsDatablockValid(icons))
      icons = nullptr;
   const U32 iconFrames = icons ? icons->getFrameCount() : 0;
   const bool customIcons = mCustomIconActive && iconFrames > CustomIconFrame;
   const bool scriptIcons = mScriptIconActive && iconFrames > ScriptIconFrame;
   const bool cursor = mCursorIconActive && mCursorShown && iconFrames > CursorIconFrame;
   const k2dSceneGraph* scene = getSceneGraph();
   const bool outlines = ((getDebugMask() | (scene ? scene->getDebugMask() : 0)) & CollisionOutlineBit) != 0;
   const Point2F halfX = walk.stepX * 0.5f;
   const Point2F halfY = walk.stepY * 0.5f;
   const TileLook look(*this);

   walk.forEachCell([&](const k2dTileCell& cell) {
      const Point2F* v = cell.corners;
      cTileRecord* record = recordAt(cell.tileX, cell.tileY);
      if (record && (!overlap || overlap->overlaps(cell)))
      {
         drawTile(look, *record, v, view, clip);
         if (customIcons && record->customData && record->customData[0])
         {
            const Point2F quarter[4] = {v[0] + halfX, v[1], v[1] + halfY, v[0] + halfX + halfY};
            iconQuad(look, *icons, CustomIconFrame, quarter);
         }
         if (record->script && record->script[0])
         {
            if (!record->scriptActioned)
            {
               record->scriptActioned = true;
               mTileScriptQueue.push_back(TileScriptCall{S32(cell.tileX), S32(cell.tileY), record->script});
            }
            if (scriptIcons)
            {
               const Point2F quarter[4] = {v[0], v[0] + halfX, v[0] + halfX + halfY, v[0] + halfY};
               iconQuad(look, *icons, ScriptIconFrame, quarter);
            }
         }
         if (outlines && record->collisionActive)
         {
            record->physics.setPosition(walk.cellCentre(cell));
            record->physics.setRotation(rotation);
            mDebugPhysicsList.pushBack(&record->physics);
         }
      }
      if (cursor && cell.unwrappedX == mCursorX && cell.unwrappedY == mCursorY)
         iconQuad(look, *icons, CursorIconFrame, v);
   });
   tileBatch().flush(true);
}

void k2dTileLayer::finishRender(const k2dTileWalk& walk, k2dDebugDraw* debugDraw)
{
   if (mGridActive)
   {
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
      glColor4f(0, 0, 0.5f, 1);
      glBegin(GL_LINES);
      const Point2F across = walk.stepX * F32(walk.columns);
      const Point2F down = walk.stepY * F32(walk.rows);
      for (U32 c = 0; c < walk.columns; ++c)
      {
         const Point2F start = walk.first + walk.stepX * F32(c);
         const Point2F end = start + down;
         glVertex2fv(&start.x);
         glVertex2fv(&end.x);
      }
      for (U32 r = 0; r < walk.rows; ++r)
      {
         const Point2F start = walk.first + walk.stepY * F32(r);
         const Point2F end = start + across;
         glVertex2fv(&start.x);
         glVertex2fv(&end.x);
      }
      glEnd();
   }
   if (!mDebugPhysicsList.isEmpty())
   {
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_BLEND);
      glColor4f(0, 1, 0, 1);
      if (debugDraw)
         for (k2dPhysics* body : mDebugPhysicsList)
            body->drawCollisionShape(*debugDraw);
      mDebugPhysicsList.clear();
   }
   glColor4f(1, 1, 1, 1);
   glDisable(GL_TEXTURE_2D);
}

void k2dTileLayer::raiseTileScripts()
{
   if (mTileScriptQueue.empty())
      return;
   // The scripts may delete this layer or its map, or change its tiles:
   // the calls are taken out first, and raising stops once either is gone.
   std::vector<TileScriptCall> calls;
   calls.swap(mTileScriptQueue);
   SafeObjectPtr mapHeld(getTileMap());
   SafeObjectPtr layerHeld(this);
   char layerId[16];
   formatString(layerId, sizeof(layerId), "%d", S32(getId()));
   for (const TileScriptCall& call : calls)
   {
      SimObject* map = mapHeld.get();
      if (!map || !map->isRegistered() || !layerHeld.get() || !isRegistered())
         break;
      char position[32];
      formatString(position, sizeof(position), "%d %d", call.x, call.y);
      Con::callScriptMethod(map, 4, "onTileScript", layerId, position, call.script);
   }
}
