// The scroller: its fields, the scroll offsets advanced each tick and
// interpolated between ticks, its textured quad with the page's wrap modes,
// and its "2DSC" block (version 5 written, versions 4 and 5 read).
#include "K2D/sprites/k2dScroller.h"

#include "K2D/core/k2dSceneObjectDatablock.h"
#include "K2D/core/k2dTextElements.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stream.h"
#include "math/mathScalar.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"

#include <algorithm>

// Draws one textured quad over the object's box and moves its texture coordinates with time.
// Speeds and positions are given in world units and turned into offsets counted in repeats. Each
// tick integrateObject advances the offsets and keeps the last two values, interpolateTick blends
// these into the drawn offset, and renderObject adds that to the source coordinates of the frame
// or rectangle. Setting a speed or a position drops the kept tick values, so drawing goes on from
// the current offset. A stream carries the settings without the offsets, while copyStateTo copies
// both.
DEFINE_SCRIPT_CLASS(k2dScroller);

namespace
{
// Version 4 ends after the map name; the source rectangle follows only from version 5 on.
const k2dStreamBlock scrollerBlock("k2dScroller", "2DSC", {{4, false}, {5, false}});

// getScrollPositionWorld divides by the repeat, so it must stay above 0.
constexpr F32 kMinimumRepeat = 0.0001f;

k2dScroller* scrollerOf(ConsoleObject* object)
{
   return static_cast<k2dScroller*>(object);
}

const char* formatF32(F32 value)
{
   return Con::getTypedValue(TypeF32, &value, 0, nullptr, 0);
}

// Keeps a tick pair unwrapped while it straddles a wrap, so that drawing
// interpolates across it; once both lie past it they are wrapped together.
void wrapAxis(F32 change, F32& offset, F32& previous, F32& current)
{
   // Moving by 0.2, the pair 0.9 and 1.1 wraps to 0.9 and 0.1, which runs backwards, so it is kept
   // as it is. The next pair, 1.1 and 1.3, wraps to 0.1 and 0.3 and is stored together with the
   // offset 0.3. Wrapping the first pair would make the drawn texture slide back across nearly a
   // whole repeat. An axis at rest has equal values and is left alone.
   const F32 wrappedPrevious = fmodFloat(previous, 1.0f);
   const F32 wrappedCurrent = fmodFloat(current, 1.0f);
   if ((change > 0 && wrappedCurrent > wrappedPrevious) || (change <= 0 && wrappedCurrent < wrappedPrevious))
   {
      offset = wrappedCurrent;
      previous = wrappedPrevious;
      current = wrappedCurrent;
   }
}
} // namespace

k2dScroller::k2dScroller()
{
   mImageMapName = StringTable::intern("");
   // This runs for every scroller built, so the shared default datablock is given these values
   // again each time.
   if (k2dSceneObjectDatablock* defaults = k2dSceneObjectDatablock::getDefault())
   {
      const char* const defaultValues[][2] = {{"repeatX", "1"},         {"repeatY", "1"},
                                              {"scrollX", "0"},         {"scrollY", "0"},
                                              {"scrollPositionY", "0"}, {"scrollPositionX", "0"},
                                              {"UseSourceRect", "0"}};
      for (const auto& value : defaultValues)
         defaults->assignFieldValue(StringTable::intern(value[0]), nullptr, value[1]);
   }
}

k2dScroller::~k2dScroller() = default;

void k2dScroller::declareFields()
{
   using This = k2dScroller;
   // Each setter here stores the value itself and returns false, so the checks in methods such as
   // setImageMap decide what is kept.
   registerGuardedField(
      "imageMap", TypeString, fieldOffset(&This::mImageMapName),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setImageMap(data);
         return false;
      },
      &valueUnchanged);
   // setRepeat takes both axes, so the setter hands back the other one's present value. The
   // repeats are registered ahead of the offset fields, whose setters multiply by them.
   registerGuardedField(
      "repeatX", TypeF32, fieldOffset(&This::mRepeatX),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setRepeat(parseFloat(data), scrollerOf(object)->mRepeatY);
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "repeatY", TypeF32, fieldOffset(&This::mRepeatY),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setRepeat(scrollerOf(object)->mRepeatX, parseFloat(data));
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "scrollX", TypeF32, fieldOffset(&This::mScrollX),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setScroll(parseFloat(data), scrollerOf(object)->mScrollY);
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "scrollY", TypeF32, fieldOffset(&This::mScrollY),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setScroll(scrollerOf(object)->mScrollX, parseFloat(data));
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "useSourceRect", TypeBool, fieldOffset(&This::mUseSourceRect),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->mUseSourceRect = parseBool(data);
         return false;
      },
      &valueUnchanged);
   registerGuardedField(
      "sourceRect", TypeRectI, fieldOffset(&This::mSourceRect),
      +[](ConsoleObject* object, const char* data) -> bool {
         // setSourceRect also sets mUseSourceRect, so this field, when assigned after
         // useSourceRect, decides the option: 1 x 1 or more turns it on, anything smaller turns it
         // off.
         const RectI rect = elementsToRectI(data, 0);
         scrollerOf(object)->setSourceRect(&rect);
         return false;
      },
      &valueUnchanged);
   Parent::declareFields();
   // The offsets are written and read in world units, as they are set, and
   // come after the size they are measured against, so that a scroller
   // written as script comes back at the same offsets.
   registerGuardedField(
      "scrollPositionX", TypeF32, fieldOffset(&This::mFieldStandOffset),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setScrollPositionX(parseFloat(data));
         return false;
      },
      +[](ConsoleObject* object, const char*) -> const char* {
         // mFieldStandOffset merely gives the field an address. The value is worked out from
         // mOffsetX on each read, and the setter above writes mOffsetX, not that member.
         return formatF32(scrollerOf(object)->getScrollPositionWorld().x);
      });
   registerGuardedField(
      "scrollPositionY", TypeF32, fieldOffset(&This::mFieldStandOffset),
      +[](ConsoleObject* object, const char* data) -> bool {
         scrollerOf(object)->setScrollPositionY(parseFloat(data));
         return false;
      },
      +[](ConsoleObject* object, const char*) -> const char* {
         return formatF32(scrollerOf(object)->getScrollPositionWorld().y);
      });
}

bool k2dScroller::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Fields assigned before registration may have set the map, flag and rectangle in any order, so
   // the coordinates are worked out again from their final state.
   calculateSourceCoords();
   resetTickOffsets();
   return true;
}

void k2dScroller::copyStateTo(SimObject* other)
{
   Parent::copyStateTo(other);
   // A target of another class gets the parent's state alone.
   auto* target = dynamic_cast<k2dScroller*>(other);
   if (!target)
      return;
   // Without a valid map the target keeps the map it has.
   if (k2dImageMapDatablock* map = getImageMap())
      target->setImageMap(map->getName());
   target->setRepeat(mRepeatX, mRepeatY);
   // Must come before the offsets are copied: setScroll resets the target's tick values to its own
   // offset and would overwrite the copied ones.
   target->setScroll(mScrollX, mScrollY);
   // The offsets as they are: they are repeats, not world units.
   target->mOffsetX = mOffsetX;
   target->mOffsetY = mOffsetY;
   target->mPreviousX = mPreviousX;
   target->mPreviousY = mPreviousY;
   target->mCurrentX = mCurrentX;
   target->mCurrentY = mCurrentY;
   target->mDrawnX = mDrawnX;
   target->mDrawnY = mDrawnY;
   target->mUseSourceRect = mUseSourceRect;
   target->setSourceRect(&mSourceRect);
}

bool k2dScroller::setImageMap(const char* name)
{
   // A null name is looked up as an empty one.
   const char* text = name ? name : "";
   auto* map = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(text));
   if (!k2dIsDatablockValid(map))
   {
      Con::printWarning("k2dScroller::setImageMap() - Invalid k2dImageMapDatablock datablock (%s)", text);
      return false;
   }
   // Repeating is left to the texture's wrap mode, which repeats a whole page, so a frame sharing
   // its page with others could not be tiled.
   if (map->getImageMode() != k2dImageMapDatablock::FullMode)
   {
      Con::printWarning("k2dScroller::setImageMap() - k2dImageMapDatablock datablock *must* be in FULL mode! (%s)",
                        text);
      return false;
   }
   // Map and name change only after both checks, so a refused name leaves the pair matching. The
   // coordinates depend on the map and are renewed with it.
   mImageMap.set(map);
   mImageMapName = StringTable::intern(text);
   calculateSourceCoords();
   return true;
}

void k2dScroller::setRepeat(F32 x, F32 y)
{
   // The warning and the limit differ slightly: 0.00005 gives no warning but is still raised to
   // 0.0001. The offsets are kept in repeats, so a new repeat leaves them alone and changes the
   // world position they stand for.
   if (x <= 0 || y <= 0)
      Con::printWarning("k2dScroller::setRepeat() - Repeats must be greater than zero!");
   mRepeatX = std::max(x, kMinimumRepeat);
   mRepeatY = std::max(y, kMinimumRepeat);
}

void k2dScroller::setScroll(F32 x, F32 y)
{
   mScrollX = x;
   mScrollY = y;
   // The offsets themselves stay, but both axes stop interpolating from the former tick, so a
   // change of speed in mid-tick draws at the latest offset.
   resetTickOffsets();
}

void k2dScroller::setScrollPosition(F32 x, F32 y)
{
   const Point2F& size = getPhysics().getSize();
   // With a size of 50 and a repeat of 2, position 30 is 30 * 2 / 50 = 1.2 repeats and is kept as
   // 0.2. Neither side of the size may be 0, and a later change of size or repeat does not convert
   // the offset again.
   mOffsetX = fmodFloat(x * mRepeatX / size.x, 1.0f);
   mOffsetY = fmodFloat(y * mRepeatY / size.y, 1.0f);
   resetTickOffsets();
}

void k2dScroller::setScrollPositionX(F32 x)
{
   mOffsetX = fmodFloat(x * mRepeatX / getPhysics().getSize().x, 1.0f);
   // Only this axis drops its tick values; the other goes on interpolating, which is why
   // resetTickOffsets is not called.
   mPreviousX = mCurrentX = mDrawnX = mOffsetX;
}

void k2dScroller::setScrollPositionY(F32 y)
{
   mOffsetY = fmodFloat(y * mRepeatY / getPhysics().getSize().y, 1.0f);
   mPreviousY = mCurrentY = mDrawnY = mOffsetY;
}

Point2F k2dScroller::getScrollPositionWorld() const
{
   const Point2F& size = getPhysics().getSize();
   // Whole repeats were dropped on setting, so a position of 30 with size 50 and repeat 2 comes
   // back as 0.2 * 50 / 2 = 5, which looks the same on screen.
   return Point2F(mOffsetX * size.x / mRepeatX, mOffsetY * size.y / mRepeatY);
}

void k2dScroller::resetTickOffsets()
{
   mPreviousX = mCurrentX = mDrawnX = mOffsetX;
   mPreviousY = mCurrentY = mDrawnY = mOffsetY;
}

void k2dScroller::setSourceRect(const RectI* rect)
{
   if (rect && rect->extent.x > 0 && rect->extent.y > 0)
   {
      mSourceRect = *rect;
      mUseSourceRect = true;
   }
   else
   {
      mSourceRect = RectI(0, 0, 0, 0);
      mUseSourceRect = false;
   }
   // Has to follow the flag and the rectangle, as the calculation branches on both.
   calculateSourceCoords();
}

void k2dScroller::calculateSourceCoords()
{
   k2dImageMapDatablock* map = getImageMap();
   if (!mUseSourceRect)
   {
      // Without a map the former coordinates stay, at first 0, 0, 1, 1, until setImageMap calls
      // here again.
      if (map)
      {
         const k2dFrameTexCoords frame = map->getFrameTexCoords(0);
         mSourceCoords[0] = frame.left;
         mSourceCoords[1] = frame.top;
         mSourceCoords[2] = frame.right;
         mSourceCoords[3] = frame.bottom;
      }
      return;
   }
   // setSourceRect turns the option off for such a rectangle, so this case arises when the flag
   // alone was set, through the field or setUseSourceRect.
   if (mSourceRect.extent.x < 1 || mSourceRect.extent.y < 1)
   {
      Con::printWarning("k2dScroller :: Invalid Source Rect (%s) Ignoring (no rendering will happen!)",
                        mImageMapName);
      std::fill(mSourceCoords, mSourceCoords + 4, 0.0f);
      return;
   }
   if (map && map->getFrameCount() > 0)
      k2dStaticSprite::sourceRectCoords(*map, 0, mSourceRect, mSourceCoords);
}

void k2dScroller::integrateObject(F32 sceneTime, F32 elapsed)
{
   Parent::integrateObject(sceneTime, elapsed);
   // Without a valid map the offsets stand still rather than running on unseen.
   if (!getImageMap())
      return;
   const Point2F& size = getPhysics().getSize();
   // Speed over size gives boxes per second, and the repeat turns that into repeats: with repeat
   // 2, size 50 and speed 25, a tick of 0.032 seconds adds 0.032 * (2 / 50 * 25) = 0.032.
   const F32 changeX = elapsed * (mRepeatX / size.x * mScrollX);
   const F32 changeY = elapsed * (mRepeatY / size.y * mScrollY);
   mOffsetX += changeX;
   mOffsetY += changeY;
   // The new tick starts drawing where the last one ended. The order matters: mCurrentX must reach
   // mDrawnX and mPreviousX before it takes the new offset.
   mDrawnX = mCurrentX;
   mDrawnY = mCurrentY;
   mPreviousX = mCurrentX;
   mPreviousY = mCurrentY;
   mCurrentX = mOffsetX;
   mCurrentY = mOffsetY;
   // The axes wrap separately, since one may straddle a repeat while the other does not.
   wrapAxis(changeX, mOffsetX, mPreviousX, mCurrentX);
   wrapAxis(changeY, mOffsetY, mPreviousY, mCurrentY);
}

void k2dScroller::interpolateTick(F32 delta)
{
   Parent::interpolateTick(delta);
   // Delta is the part of the tick still to come: 1 draws the previous offset, 0 the current one.
   // From 0.9 to 1.1 with delta 0.25 this gives 1.05, which getDrawnCoords brings back to 0.05.
   mDrawnX = delta * mPreviousX + (1.0f - delta) * mCurrentX;
   mDrawnY = delta * mPreviousY + (1.0f - delta) * mCurrentY;
}

bool k2dScroller::clampsX() const
{
   // Clamping keeps texture filtering from mixing the opposite edge into the border. Any repeat,
   // movement or offset takes coordinates past the edge, where clamping would stretch the last
   // texels, so all three are ruled out first.
   return isEqualF32(mRepeatX, 1.0f) && isZeroF32(mScrollX) && isZeroF32(fmodFloat(mDrawnX, 1.0f));
}

bool k2dScroller::clampsY() const
{
   return isEqualF32(mRepeatY, 1.0f) && isZeroF32(mScrollY) && isZeroF32(fmodFloat(mDrawnY, 1.0f));
}

void k2dScroller::getDrawnCoords(F32 (&coords)[4]) const
{
   // The drawn offset can lie beyond 1 while a tick pair straddles a wrap, so it is reduced here.
   const F32 offsetX = fmodFloat(mDrawnX, 1.0f);
   const F32 offsetY = fmodFloat(mDrawnY, 1.0f);
   // A source rectangle is shown once, shifted by the offset. The repeat does not multiply it,
   // though it still scales the scroll speed.
   if (mUseSourceRect)
   {
      coords[0] = mSourceCoords[0] + offsetX;
      coords[1] = mSourceCoords[1] + offsetY;
      coords[2] = mSourceCoords[2] + offsetX;
      coords[3] = mSourceCoords[3] + offsetY;
      return;
   }
   coords[0] = mSourceCoords[0] + offsetX;
   coords[1] = mSourceCoords[1] + offsetY;
   // Only the far edges are multiplied: with a frame from 0 to 1, repeat 3 and offset 0.2, the
   // quad runs from 0.2 to 3.2, which is three repeats.
   coords[2] = mRepeatX * mSourceCoords[2] + offsetX;
   coords[3] = mRepeatY * mSourceCoords[3] + offsetY;
}

void k2dScroller::renderObject(const RectF& view, const RectF& clip)
{
   if (k2dImageMapDatablock* map = getImageMap())
   {
      F32 coords[4];
      getDrawnCoords(coords);
      glEnable(GL_TEXTURE_2D);
      // Setting the wrap modes binds every page, so frame 0's is bound last.
      map->setTextureWrap(clampsX(), clampsY());
      map->bindFrameTexture(0);
      applyBlendState();
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      // The corners go round the box from the one that takes the left and top coordinates, so the
      // coordinates below change one axis at a time.
      const Point2F* corners = getWorldBox();
      glBegin(GL_QUADS);
      glTexCoord2f(coords[0], coords[1]);
      glVertex2f(corners[0].x, corners[0].y);
      glTexCoord2f(coords[2], coords[1]);
      glVertex2f(corners[1].x, corners[1].y);
      glTexCoord2f(coords[2], coords[3]);
      glVertex2f(corners[2].x, corners[2].y);
      glTexCoord2f(coords[0], coords[3]);
      glVertex2f(corners[3].x, corners[3].y);
      glEnd();
      // The modelview stays as the window handed it over.
      glDisable(GL_TEXTURE_2D);
      // The wrap mode belongs to the texture, not to this draw, so it is set back to clamped for
      // whatever else draws from the map.
      map->setTextureWrap(true, true);
   }
   // Called last, so what the parent draws lies over the quad, and called even without a map.
   Parent::renderObject(view, clip);
}

bool k2dScroller::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   // A block already written in this pass counts as success, not failure.
   if (k2dStreamBlock::alreadySaved(mScrollerLastSavePass, savePass))
      return true;
   if (!scrollerBlock.writeHeader(stream))
      return false;
   // loadStream reads in this same order; a value added or moved here needs the same change there
   // and a new version.
   if (!(stream.write(mRepeatX) && stream.write(mRepeatY) && stream.write(mScrollX) && stream.write(mScrollY)))
      return false;
   k2dImageMapDatablock* map = getImageMap();
   if (!stream.write(map != nullptr))
      return false;
   // The name follows only when the flag before it is true, and a map without a name is written as
   // an empty string.
   if (map && !stream.writeString8(map->getName() ? map->getName() : ""))
      return false;
   if (!stream.write(mUseSourceRect))
      return false;
   if (!mUseSourceRect)
      return true;
   // Four integers of up to 11 characters, three spaces and the terminator need 48 of the 64.
   char rect[64];
   formatString(rect, sizeof(rect), "%d %d %d %d", mSourceRect.point.x, mSourceRect.point.y, mSourceRect.extent.x,
                mSourceRect.extent.y);
   return stream.writeString8(rect);
}

bool k2dScroller::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !scrollerBlock.readHeader(stream, version))
      return false;
   // Everything is read into locals first, so a broken block leaves the scroller's own settings
   // alone, although the parent's part is loaded by then.
   F32 repeatX = 0, repeatY = 0, scrollX = 0, scrollY = 0;
   bool hasMap = false;
   char mapName[256] = {};
   bool useSourceRect = false;
   char rectText[256] = {};
   // The chain stops at the first failed read, and the name is read only when its flag says one
   // was written.
   bool ok = stream.read(&repeatX) && stream.read(&repeatY) && stream.read(&scrollX) && stream.read(&scrollY) &&
             stream.read(&hasMap) && (!hasMap || k2dReadName(stream, mapName));
   if (ok && version >= 5)
      ok = stream.read(&useSourceRect) && (!useSourceRect || k2dReadName(stream, rectText));
   if (!ok)
   {
      scrollerBlock.reportInvalid();
      return false;
   }

   // An unknown map prints a warning but does not fail the load. The map goes first because
   // setSourceRect below measures the rectangle against it.
   if (hasMap)
      setImageMap(mapName);
   setRepeat(repeatX, repeatY);
   setScroll(scrollX, scrollY);
   // A version 4 block says nothing of the option, so it stays as it was.
   if (version >= 5)
   {
      mUseSourceRect = useSourceRect;
      RectI rect;
      if (useSourceRect && k2dStaticSprite::scanSourceRect(rectText, rect))
         setSourceRect(&rect);
   }
   return true;
}
