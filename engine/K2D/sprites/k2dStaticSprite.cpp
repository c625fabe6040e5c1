// The static sprite: its fields, choosing a map, a frame and a source
// rectangle, adding its quad to the shared batch, and its "2DSS" block
// (version 4 written, versions 3 and 4 read).
#include "K2D/sprites/k2dStaticSprite.h"

#include "K2D/core/k2dTextElements.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "core/stream.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <algorithm>

// Shows a scene object as one textured quad, queued in a batch that the whole class shares.
// setImageMap and setFrame check their input before storing it, and calculateSpriteCoords turns a
// source rectangle into the texture coordinates held in mCoords. renderObject then queues the quad
// with those coordinates or, with the option off, with the map's own for the frame. The queued
// quads are drawn when the flush function registered in declareFields runs. Script fields and
// stream loading go through the same setters as direct calls.
DEFINE_SCRIPT_CLASS(k2dStaticSprite);

namespace
{
const k2dStreamBlock staticSpriteBlock("k2dStaticSprite", "2DSS", {{3, false}, {4, false}});

void flushSpriteBatches()
{
   k2dQuadBatch::flushAll(true);
}

k2dStaticSprite* spriteOf(ConsoleObject* object)
{
   return static_cast<k2dStaticSprite*>(object);
}
} // namespace

bool k2dStaticSprite::scanSourceRect(const char* text, RectI& rect)
{
   F32 values[4] = {};
   // Scanned as floats so that fractions are accepted, then cut toward zero: "10.9 5 32.5 16"
   // gives 10 5 32 16. With fewer than four numbers rect is left untouched.
   if (scanString(text, "%g %g %g %g", &values[0], &values[1], &values[2], &values[3]) != 4)
      return false;
   rect = RectI(S32(values[0]), S32(values[1]), S32(values[2]), S32(values[3]));
   return true;
}

k2dStaticSprite::k2dStaticSprite()
{
   mImageMapName = StringTable::intern("");
}

k2dStaticSprite::~k2dStaticSprite() = default;

k2dQuadBatch& k2dStaticSprite::quadBatch()
{
   static k2dQuadBatch batch;
   return batch;
}

void k2dStaticSprite::declareFields()
{
   using This = k2dStaticSprite;
   // The new map is tried with the frame already held, so the order of assignments matters: with
   // frame 5 held, a map of 4 frames is refused and the old map stays.
   registerGuardedField(
      "imageMap", TypeString, fieldOffset(&This::mImageMapName),
      +[](ConsoleObject* object, const char* data) -> bool {
         spriteOf(object)->setImageMap(data, spriteOf(object)->mFrame);
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "frame", TypeS32, fieldOffset(&This::mFrame),
      +[](ConsoleObject* object, const char* data) -> bool {
         spriteOf(object)->setFrame(parseInt(data));
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "useSourceRect", TypeBool, fieldOffset(&This::mUseSourceRect),
      +[](ConsoleObject* object, const char* data) -> bool {
         spriteOf(object)->setUseSourceRect(parseBool(data));
         return false;
      },
      &valueUnchanged);
   // Assigning this field also switches the option, because setSourceRect sets mUseSourceRect from
   // the size of the rectangle.
   registerGuardedField(
      "sourceRect", TypeRectI, fieldOffset(&This::mSourceRect),
      +[](ConsoleObject* object, const char* data) -> bool {
         const RectI rect = elementsToRectI(data, 0);
         spriteOf(object)->setSourceRect(&rect);
         return false;
      },
      &valueUnchanged);
   Parent::declareFields();

   k2dQuadBatch::registerBatch(&quadBatch());
   static bool flushRegistered = false;
   // Keeps the flush function from being registered a second time if this runs again.
   if (!flushRegistered)
   {
      k2dSceneGraph::registerLayerFlush(&flushSpriteBatches);
      flushRegistered = true;
   }
}

bool k2dStaticSprite::onAdd()
{
   if (!Parent::onAdd())
      return false;
   calculateSpriteCoords();
   return true;
}

void k2dStaticSprite::copyStateTo(SimObject* other)
{
   if (auto* target = dynamic_cast<k2dStaticSprite*>(other))
   {
      // The map is handed over by name, so the target looks it up and checks it itself. Without a
      // valid map here, the target keeps its own map and frame.
      if (k2dImageMapDatablock* map = getImageMap())
         target->setImageMap(map->getName(), mFrame);
      target->mUseSourceRect = mUseSourceRect;
      target->calculateSpriteCoords();
      target->setSourceRect(&mSourceRect);
   }
   Parent::copyStateTo(other);
}

bool k2dStaticSprite::setImageMap(const char* name, S32 frame)
{
   if (!name || !name[0])
      return false;
   auto* map = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(name));
   if (!k2dIsDatablockValid(map))
   {
      Con::printWarning("k2dStaticSprite::setImageMap() - k2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // The cast lets one comparison catch both ends: frame -1 becomes 4294967295 and fails like any
   // frame past the last.
   if (U32(frame) >= map->getFrameCount())
   {
      Con::printWarning("k2dStaticSprite::setImageMap() - Invalid Frame #%d for k2dImageMapDatablock Datablock! (%s)",
                        frame, name);
      return false;
   }
   mImageMapName = StringTable::intern(name);
   mImageMap.set(map);
   mFrame = frame;
   // The coordinates depend on the size of the map's texture page, so a source rectangle set
   // earlier must be worked out again for the new map.
   calculateSpriteCoords();
   return true;
}

bool k2dStaticSprite::setFrame(S32 frame)
{
   k2dImageMapDatablock* map = getImageMap();
   if (!map)
   {
      Con::printWarning("k2dStaticSprite::setFrame() - Cannot set Frame without existing k2dImageMapDatablock "
                        "Datablock!");
      return false;
   }
   if (U32(frame) >= map->getFrameCount())
   {
      Con::printWarning("k2dStaticSprite::setFrame() - Invalid Frame #%d for k2dImageMapDatablock Datablock! (%s)",
                        frame, idText());
      return false;
   }
   mFrame = frame;
   return true;
}

void k2dStaticSprite::setSourceRect(const RectI* rect)
{
   if (rect && rect->extent.x >= 1 && rect->extent.y >= 1)
   {
      mSourceRect = *rect;
      mUseSourceRect = true;
   }
   else
   {
      // The stored rectangle is cleared too, so turning the option back on with setUseSourceRect
      // alone finds an empty rectangle and brings the warning in calculateSpriteCoords.
      mSourceRect = RectI(0, 0, 0, 0);
      mUseSourceRect = false;
   }
   calculateSpriteCoords();
}

void k2dStaticSprite::setUseSourceRect(bool use)
{
   mUseSourceRect = use;
   calculateSpriteCoords();
}

void k2dStaticSprite::calculateSpriteCoords()
{
   k2dImageMapDatablock* map = getImageMap();
   // With the option off, renderObject asks the map for the frame's coordinates at each draw and
   // does not read mCoords.
   if (!mUseSourceRect)
   {
      if (!map)
         std::fill(mCoords, mCoords + 4, 0.0f);
      return;
   }
   if (mSourceRect.extent.x < 1 || mSourceRect.extent.y < 1)
   {
      Con::printWarning("k2dStaticSprite :: Invalid Source Rect (%s) Ignoring (no rendering will happen!)",
                        mImageMapName);
      std::fill(mCoords, mCoords + 4, 0.0f);
      return;
   }
   // The old coordinates may stay here, since renderObject queues no quad without a map that has
   // frames, and setImageMap comes back here once it has taken one.
   if (!map || map->getFrameCount() == 0)
      return;
   // The frame was checked when it was set, but the map may hold fewer frames by now; frame 7 of a
   // map with 4 frames then uses frame 3, the same limit renderObject applies.
   sourceRectCoords(*map, std::min(U32(mFrame), map->getFrameCount() - 1), mSourceRect, mCoords);
}

void k2dStaticSprite::sourceRectCoords(const k2dImageMapDatablock& map, U32 frame, const RectI& rect,
                                       F32 (&coords)[4])
{
   // The frame only picks the page; the rectangle is measured from the page's corner, not the
   // frame's. On a 256 x 128 page, the rectangle 64 32 16 16 gives left 0.25, top 0.25, right
   // 0.3125 and bottom 0.375.
   const k2dTexturePage& page = map.getTexturePage(U32(map.getFrameRecord(frame).page));
   const F32 texelX = 1.0f / F32(page.width);
   const F32 texelY = 1.0f / F32(page.height);
   coords[0] = F32(rect.point.x) * texelX;
   coords[1] = F32(rect.point.y) * texelY;
   coords[2] = coords[0] + F32(rect.extent.x) * texelX;
   coords[3] = coords[1] + F32(rect.extent.y) * texelY;
}

bool k2dStaticSprite::wantsDebugOverlay(const k2dSceneObject& object)
{
   const k2dSceneGraph* scene = object.getSceneGraph();
   const U32 mask = object.getDebugMask() | (scene ? scene->getDebugMask() : 0);
   // Bit 0 alone does not ask for an overlay: a combined mask of 1 gives false, 3 gives true. An
   // object outside a scene is judged by its own mask.
   return (mask & ~1u) != 0;
}

bool k2dStaticSprite::drawsThroughQuadBatch() const
{
   // False while an overlay is wanted, because renderObject then flushes the layer and draws
   // directly instead of only queueing a quad.
   return !wantsDebugOverlay(*this);
}

void k2dStaticSprite::addToBatch(const k2dSceneObject& object, F32 left, F32 top, F32 right, F32 bottom,
                                 const TextureRef& page)
{
   ColorF colour;
   const k2dQuadBatch::BlendState blend = k2dQuadBatch::blendOf(object, colour);
   quadBatch().addQuad(object.getWorldBox(), left, top, right, bottom, page, blend, colour);
}

void k2dStaticSprite::renderObject(const RectF& view, const RectF& clip)
{
   k2dImageMapDatablock* map = getImageMap();
   if (map && map->getFrameCount() > 0)
   {
      const U32 frame = std::min(U32(mFrame), map->getFrameCount() - 1);
      const TextureRef& page = map->getFrameTexture(frame);
      if (mUseSourceRect)
         addToBatch(*this, mCoords[0], mCoords[1], mCoords[2], mCoords[3], page);
      else
      {
         const k2dFrameTexCoords coords = map->getFrameTexCoords(frame);
         addToBatch(*this, coords.left, coords.top, coords.right, coords.bottom, page);
      }
   }
   // The overlay is drawn directly, over the quad queued above.
   if (wantsDebugOverlay(*this))
   {
      // Without this flush the queued quads, this sprite's among them, would be drawn later and
      // cover the overlay.
      k2dSceneGraph::flushLayers();
      Parent::renderObject(view, clip);
   }
}

bool k2dStaticSprite::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   // A second save in the same pass succeeds without writing the block again. The base class has
   // run its own check by then.
   if (k2dStreamBlock::alreadySaved(mSpriteLastSavePass, savePass))
      return true;
   if (!staticSpriteBlock.writeHeader(stream))
      return false;
   k2dImageMapDatablock* map = getImageMap();
   // The flag tells loadStream whether a name and a frame follow, so both functions must keep the
   // same order and conditions.
   if (!stream.write(map != nullptr))
      return false;
   if (map && !(stream.writeString8(map->getName() ? map->getName() : "") && stream.write(U32(mFrame))))
      return false;
   if (!stream.write(mUseSourceRect))
      return false;
   // The rectangle is written only while the option is on; one kept with the option off is not
   // saved.
   if (!mUseSourceRect)
      return true;
   char rect[64];
   // Four numbers of at most 11 characters, three spaces and the terminator need 48 bytes, so 64
   // are enough.
   formatString(rect, sizeof(rect), "%d %d %d %d", mSourceRect.point.x, mSourceRect.point.y, mSourceRect.extent.x,
                mSourceRect.extent.y);
   return stream.writeString8(rect);
}

bool k2dStaticSprite::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                                 U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !staticSpriteBlock.readHeader(stream, version))
      return false;
   bool hasMap = false;
   char mapName[256] = {};
   U32 frame = 0;
   bool useSourceRect = false;
   char rectText[256] = {};
   // Everything is read into locals first, so a block cut short changes none of this class's
   // fields, though the base class has already loaded its part.
   bool ok = stream.read(&hasMap) && (!hasMap || (k2dReadName(stream, mapName) && stream.read(&frame)));
   // A version 3 block ends after the map and frame, so loading one leaves the option and
   // rectangle to the rules of setImageMap, which does not change them.
   if (ok && version >= 4)
      ok = stream.read(&useSourceRect) && (!useSourceRect || k2dReadName(stream, rectText));
   if (!ok)
   {
      staticSpriteBlock.reportInvalid();
      return false;
   }

   // A map that cannot be found or lacks the frame is not a load failure: setImageMap prints its
   // warning, the sprite keeps what it had and loading goes on.
   if (hasMap)
      setImageMap(mapName, S32(frame));
   // The rectangle before the option, so that a sprite whose rectangle was
   // still empty is not warned about on its way to the saved one.
   RectI rect;
   if (version >= 4 && useSourceRect && scanSourceRect(rectText, rect))
      setSourceRect(&rect);
   else if (version >= 4)
      setUseSourceRect(useSourceRect);
   return true;
}
