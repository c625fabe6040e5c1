// The scroll container: content and bar geometry, thumbs in 64-bit arithmetic
// kept inside their tracks, scrolling by every road, and the bars drawn from
// the profile's pieces or as plain rectangles.
#include "gui/containers/guiScrollCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultRender.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>

// Shows a movable part of its child controls through a content area. recomputeContent is the
// centre: it decides which bars exist, pulls the children into range, then lays out the bars and
// the thumbs, so whatever changes a size, a mode or a piece measurement must reach it. Scrolling
// by arrow, page, key, wheel, drag or revealRect ends in moveContentTo, which clamps the offset
// and shifts the children themselves. The first control child is the one measured, and mChildPos
// and mScrollOffset are kept in step with it. Drawing and hit testing read the rectangles left by
// the last layout.
DEFINE_SCRIPT_CLASS(GuiScrollCtrl);

namespace
{
const EnumNameTable::Entry scrollBarModeEntries[] = {
   {ScrollBarAlwaysOn, "alwaysOn"},
   {ScrollBarAlwaysOff, "alwaysOff"},
   {ScrollBarDynamic, "dynamic"},
};

// Auto-repeat intervals after the first half second.
const S32 arrowRepeatMs = 20;
const S32 pageRepeatMs = 200;
// Added to the press time, so the normal interval still has to pass after it: an arrow first
// repeats after more than 520 ms, a page after more than 700 ms.
const S32 firstRepeatDelayMs = 500;

// The right and bottom edges are outside, so adjoining rectangles never both claim a pixel and an
// empty one contains nothing.
bool inside(const RectI& rect, const Point2I& point)
{
   return point.x >= rect.point.x && point.y >= rect.point.y && point.x < rect.point.x + rect.extent.x &&
          point.y < rect.point.y + rect.extent.y;
}

// One thumb along a track of length trackLength: its size and its distance
// from the track's start. Widened to 64 bits; lengths count as at least 0; the
// thumb never exceeds the track nor leaves it.
void thumbAlong(S32 trackLength, S32 contentLength, S32 childLength, S32 offset, S32 baseSize, bool constant,
                S32& size, S32& position)
{
   // With a track of 100, content 200, child 800, offset 300 and base size 16, the thumb is 100 *
   // 200 / 800 = 25. The range is 600, so the position is 75 * 300 / 600 = 37.
   const U64 track = U64(std::max(trackLength, 0));
   const U64 content = U64(std::max(contentLength, 0));
   const U64 child = U64(std::max(childLength, 1));
   U64 thumb = U64(std::max(baseSize, 0));
   if (!constant)
      thumb = std::max(thumb, track * content / child);
   // Applied last, so a track shorter than the base size wins and track - thumb below cannot wrap
   // around.
   thumb = std::min(thumb, track);
   const U64 range = childLength > contentLength ? U64(S64(childLength) - S64(std::max(contentLength, 0))) : 1;
   const U64 scrolled = std::min(U64(std::max(offset, 0)), range);
   size = S32(thumb);
   position = S32((track - thumb) * scrolled / range);
}
} // namespace

// The count is taken from the entries, so a new mode needs just its line above.
const EnumNameTable scrollBarModeTable = {S32(countOf(scrollBarModeEntries)), scrollBarModeEntries};

GuiScrollCtrl::GuiScrollCtrl()
{
   mExtent = Point2I(200, 200);
   mIsContainer = true;
}

void GuiScrollCtrl::declareFields()
{
   Parent::declareFields();
   registerField("willFirstRespond", TypeBool, fieldOffset(&GuiScrollCtrl::mWillFirstRespond));
   registerFieldArray("hScrollBar", TypeEnum, fieldOffset(&GuiScrollCtrl::mForceHScrollBar), 1, &scrollBarModeTable);
   registerFieldArray("vScrollBar", TypeEnum, fieldOffset(&GuiScrollCtrl::mForceVScrollBar), 1, &scrollBarModeTable);
   registerField("constantThumbHeight", TypeBool, fieldOffset(&GuiScrollCtrl::mUseConstantHeightThumb));
   registerField("childMargin", TypePoint2I, fieldOffset(&GuiScrollCtrl::mChildMargin));
}

// Bars take their room from the content area, so a new mode calls for the whole layout again.
void GuiScrollCtrl::setBarModes(S32 horizontal, S32 vertical)
{
   mForceHScrollBar = horizontal;
   mForceVScrollBar = vertical;
   recomputeContent();
}

// ---------------------------------------------------------------------------
// Geometry

S32 GuiScrollCtrl::borderThickness() const
{
   const GuiControlProfile* profile = getProfile();
   return profile ? profile->mBorderThickness : 1;
}

// Stops at the first member that is a control. When there is none, the previous measurements stay
// and the caller must not use them.
bool GuiScrollCtrl::measureChild()
{
   for (SimObject* member : mObjects)
   {
      if (GuiControl* child = dynamic_cast<GuiControl*>(member))
      {
         mChildPos = child->getPosition();
         mChildExt = child->getExtent();
         return true;
      }
   }
   return false;
}

// A 200 x 200 control with border 1 and no margin starts with 198 x 198 of content. Without a
// control child the always-on bars still show, but disabled, and the scroll offset is left alone.
void GuiScrollCtrl::recomputeContent()
{
   const S32 border = borderThickness();
   mContentPos = Point2I(border + mChildMargin.x, border + mChildMargin.y);
   mContentExt = Point2I(mExtent.x - 2 * mChildMargin.x - 2 * border, mExtent.y - 2 * mChildMargin.y - 2 * border);
   mHasVBar = mForceVScrollBar == ScrollBarAlwaysOn;
   mHasHBar = mForceHScrollBar == ScrollBarAlwaysOn;
   mHBarEnabled = false;
   mVBarEnabled = false;
   invalidate();

   if (measureChild())
   {
      if (mHasVBar)
         mContentExt.x -= mScrollBarThickness;
      if (mHasHBar)
         mContentExt.y -= mScrollBarThickness;
      // The horizontal bar is settled first because the height it takes can make the vertical one
      // necessary.
      if (mContentExt.x < mChildExt.x && mForceHScrollBar == ScrollBarDynamic)
      {
         mHasHBar = true;
         mContentExt.y -= mScrollBarThickness;
      }
      if (mContentExt.y < mChildExt.y && mForceVScrollBar == ScrollBarDynamic)
      {
         mHasVBar = true;
         mContentExt.x -= mScrollBarThickness;
         // The width lost to the vertical bar can in turn call for a horizontal one. With 198 x
         // 198 of content, 16 thick bars and a child of 190 x 300, the width first fits, then
         // drops to 182 and no longer does. Testing mHasHBar keeps the height from being reduced
         // twice.
         if (mContentExt.x < mChildExt.x && !mHasHBar && mForceHScrollBar == ScrollBarDynamic)
         {
            mHasHBar = true;
            mContentExt.y -= mScrollBarThickness;
         }
      }

      // Pull the child into range: its near edge never past the content's,
      // and no gap at the far edge while there is scroll to give back.
      Point2I move(0, 0);
      // Take a content area from 1 to 183 and a child at -149 that is 300 long: it ends at 151,
      // leaving a gap of 32, and 150 could be given back, so it moves by 32. A child shorter than
      // the area stops at the near edge because the smaller of the two amounts is used.
      for (S32 axis = 0; axis < 2; ++axis)
      {
         const S32 childPos = axis ? mChildPos.y : mChildPos.x;
         const S32 childExt = axis ? mChildExt.y : mChildExt.x;
         const S32 contentPos = axis ? mContentPos.y : mContentPos.x;
         const S32 contentExt = axis ? mContentExt.y : mContentExt.x;
         S32 delta = 0;
         if (childPos > contentPos)
            delta = contentPos - childPos;
         else if (childPos + childExt < contentPos + contentExt)
            delta = std::min(contentPos + contentExt - (childPos + childExt), contentPos - childPos);
         (axis ? move.y : move.x) = delta;
      }
      if (move.x || move.y)
      {
         // The children shift by the same amount, which keeps their places relative to each other;
         // the measured copy has to be moved by hand afterwards.
         walkChildren([&](GuiControl* child) { child->setPositionDirect(child->getPosition() + move); });
         mChildPos = mChildPos + move;
      }
      // Enabled means there is something to scroll, whether or not the bar is shown. An always-off
      // bar can therefore still be scrolled by wheel or keys, and an always-on one can be shown
      // disabled.
      mHBarEnabled = mChildExt.x > mContentExt.x;
      mVBarEnabled = mChildExt.y > mContentExt.y;
      mScrollOffset = mContentPos - mChildPos;
   }
   // The thumbs are measured along the tracks, so the bars have to be laid out first.
   layoutBarRects();
   placeThumbs();
}

// With a 200 x 200 control, border 1, thickness and arrows of 16 and both bars, the right arrow
// starts at 167 and the horizontal track runs from 17 for 150 pixels. The down arrow starts at 166
// and ends at 182, exactly where the horizontal bar begins. A hidden bar keeps its old rectangles,
// so renderControl and regionAt test the bar flags first.
void GuiScrollCtrl::layoutBarRects()
{
   const S32 b = borderThickness();
   const S32 t = mScrollBarThickness;
   const S32 a = mScrollBarArrowBtnLength;
   const S32 w = mExtent.x;
   const S32 h = mExtent.y;
   if (mHasHBar)
   {
      const S32 y = h - b - t - 1;
      mLeftArrowRect = RectI(b, y, a, t);
      mRightArrowRect = RectI(w - b - a - (mHasVBar ? t : 0), y, a, t);
      const S32 trackStart = mLeftArrowRect.point.x + mLeftArrowRect.extent.x;
      mHTrackRect = RectI(trackStart, y, mRightArrowRect.point.x - trackStart, t);
   }
   if (mHasVBar)
   {
      const S32 x = w - b - t;
      mUpArrowRect = RectI(x, b, t, a);
      mDownArrowRect = RectI(x, h - b - a - (mHasHBar ? t + 1 : 0), t, a);
      const S32 trackStart = mUpArrowRect.point.y + mUpArrowRect.extent.y;
      mVTrackRect = RectI(x, trackStart, t, mDownArrowRect.point.y - trackStart);
   }
}

// thumbAlong answers relative to the track; adding the track's start gives the control's own
// coordinates, which the hit test and the drag use.
void GuiScrollCtrl::placeThumbs()
{
   if (mVBarEnabled)
   {
      S32 along = 0;
      thumbAlong(mVTrackRect.extent.y, mContentExt.y, mChildExt.y, mScrollOffset.y, mBaseThumbSize,
                 mUseConstantHeightThumb, mVThumbSize, along);
      mVThumbPos = mVTrackRect.point.y + along;
   }
   if (mHBarEnabled)
   {
      S32 along = 0;
      thumbAlong(mHTrackRect.extent.x, mContentExt.x, mChildExt.x, mScrollOffset.x, mBaseThumbSize,
                 mUseConstantHeightThumb, mHThumbSize, along);
      mHThumbPos = mHTrackRect.point.x + along;
   }
}

void GuiScrollCtrl::addObject(SimObject* object)
{
   // Before registration the child is just stored; onWake computes the layout once the bar sizes
   // are known.
   Parent::addObject(object);
   if (isRegistered())
      recomputeContent();
}

void GuiScrollCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   if (isRegistered())
      recomputeContent();
}

void GuiScrollCtrl::onChildResized(GuiControl* child)
{
   Parent::onChildResized(child);
   recomputeContent();
}

// ---------------------------------------------------------------------------
// Scrolling

void GuiScrollCtrl::moveContentTo(S32 x, S32 y)
{
   if (mObjects.isEmpty())
      return;
   invalidate();
   // The lower limit is applied last, so a child smaller than the content gives 0. For a child 300
   // wide and content 182 wide, a request for 500 becomes 118.
   x = std::max(std::min(x, mChildExt.x - mContentExt.x), 0);
   y = std::max(std::min(y, mChildExt.y - mContentExt.y), 0);
   // The children move against the offset: going from 0 to 118 shifts them by -118.
   const Point2I move(mScrollOffset.x - x, mScrollOffset.y - y);
   if (move.x || move.y)
      walkChildren([&](GuiControl* child) { child->setPositionDirect(child->getPosition() + move); });
   mChildPos = mChildPos + move;
   mScrollOffset = Point2I(x, y);
   placeThumbs();
}

// The step sizes come from the first control child. An axis with nothing to scroll is skipped, and
// thumb regions or None fall through to the defaults without moving anything, so callers can pass
// whichever region was hit.
void GuiScrollCtrl::stepRegion(ScrollRegion region)
{
   invalidate();
   GuiControl* child = nullptr;
   for (SimObject* member : mObjects)
      if ((child = dynamic_cast<GuiControl*>(member)) != nullptr)
         break;
   if (!child)
      return;
   S32 rowHeight = 0;
   S32 columnWidth = 0;
   child->getScrollStepSizes(rowHeight, columnWidth);
   // Compared as unsigned numbers, as a page never falls below 1.
   const S32 pageHeight = U32(rowHeight) >= U32(mContentExt.y) ? 1 : mContentExt.y - rowHeight;
   const S32 pageWidth = U32(columnWidth) >= U32(mContentExt.x) ? 1 : mContentExt.x - columnWidth;
   if (mVBarEnabled)
   {
      switch (region)
      {
      case UpArrow:
         moveContentBy(0, -rowHeight);
         break;
      case DownArrow:
         moveContentBy(0, rowHeight);
         break;
      case UpPage:
         moveContentBy(0, -pageHeight);
         break;
      case DownPage:
         moveContentBy(0, pageHeight);
         break;
      default:
         break;
      }
   }
   if (mHBarEnabled)
   {
      switch (region)
      {
      case LeftArrow:
         moveContentBy(-columnWidth, 0);
         break;
      case RightArrow:
         moveContentBy(columnWidth, 0);
         break;
      case LeftPage:
         moveContentBy(-pageWidth, 0);
         break;
      case RightPage:
         moveContentBy(pageWidth, 0);
         break;
      default:
         break;
      }
   }
}

// The rectangle is in scrolled content coordinates, the same as mScrollOffset. At offset 0 with
// 182 visible, a rectangle at 200 that is 60 high scrolls by 260 - 182 = 78. Capping the size
// first makes one that is too tall align its top with the view instead of its bottom.
void GuiScrollCtrl::revealRect(S32 x, S32 y, S32 width, S32 height)
{
   width = std::min(width, mContentExt.x);
   height = std::min(height, mContentExt.y);
   S32 dx = 0;
   if (x < mScrollOffset.x)
      dx = x - mScrollOffset.x;
   else if (x + width - (mScrollOffset.x + mContentExt.x) > 0)
      dx = x + width - (mScrollOffset.x + mContentExt.x);
   S32 dy = 0;
   if (y < mScrollOffset.y)
      dy = y - mScrollOffset.y;
   else if (y + height - (mScrollOffset.y + mContentExt.y) > 0)
      dy = y + height - (mScrollOffset.y + mContentExt.y);
   if (dx || dy)
      moveContentBy(dx, dy);
}

// Expects control coordinates. Arrows are tested before the track, and a point on the track is
// then sorted by the thumb's ends. A disabled bar gives None, so pressing it does nothing.
GuiScrollCtrl::ScrollRegion GuiScrollCtrl::regionAt(const Point2I& point) const
{
   if (mVBarEnabled && mHasVBar)
   {
      if (inside(mUpArrowRect, point))
         return UpArrow;
      if (inside(mDownArrowRect, point))
         return DownArrow;
      if (inside(mVTrackRect, point))
      {
         if (point.y < mVThumbPos)
            return UpPage;
         return point.y < mVThumbPos + mVThumbSize ? VertThumb : DownPage;
      }
   }
   if (mHBarEnabled && mHasHBar)
   {
      if (inside(mLeftArrowRect, point))
         return LeftArrow;
      if (inside(mRightArrowRect, point))
         return RightArrow;
      if (inside(mHTrackRect, point))
      {
         if (point.x < mHThumbPos)
            return LeftPage;
         return point.x < mHThumbPos + mHThumbSize ? HorizThumb : RightPage;
      }
   }
   return None;
}

// ---------------------------------------------------------------------------
// Wake and sleep

const RectI* GuiScrollCtrl::barPieces() const
{
   const GuiControlProfile* profile = getProfile();
   if (!mAwake || !profile || profile->bitmapArrayRects().count() < U32(BarPieceCount))
      return nullptr;
   return profile->bitmapArrayRects().address();
}

bool GuiScrollCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = getProfile();
   mTexture = profile->getTexture();
   if (mTexture)
      mTexture.useNearestFiltering();
   // A short or missing array leaves the plain bars at their built-in sizes.
   profile->buildBitmapArray();
   // The vertical bar's pieces set the sizes for both bars. The smallest thumb is the sum of its
   // two end pieces, which leaves the stretched middle at zero length or more wherever the track
   // has room.
   if (const RectI* rects = barPieces())
   {
      mBaseThumbSize = rects[6].extent.y + rects[12].extent.y;
      mScrollBarThickness = rects[15].extent.x;
      mScrollBarArrowBtnLength = rects[0].extent.y;
   }
   else
   {
      mBaseThumbSize = 16;
      mScrollBarThickness = 16;
      mScrollBarArrowBtnLength = 16;
   }
   // Thickness and arrow length have just changed, so any earlier layout no longer holds.
   recomputeContent();
   return true;
}

void GuiScrollCtrl::onSleep()
{
   Parent::onSleep();
   mTexture = nullptr;
}

// ---------------------------------------------------------------------------
// Input

GuiControl* GuiScrollCtrl::findHitControl(const Point2I& point, S32 initialLayer)
{
   const S32 border = borderThickness();
   if (point.x < border || point.y < border)
      return this;
   if (point.x >= mExtent.x - border - (mHasVBar ? mScrollBarThickness : 0) ||
       point.y >= mExtent.y - border - (mHasHBar ? mScrollBarThickness : 0))
      return this;
   return Parent::findHitControl(point, initialLayer);
}

void GuiScrollCtrl::onMouseDown(const GuiEventInfo& event)
{
   lockMouse();
   invalidate();
   const Point2I point = toLocalCoords(event.mousePoint);
   mHitRegion = regionAt(point);
   mPressed = true;
   // The stamp is set ahead of the clock so that the step made right below is followed by a pause
   // before onPreRender starts repeating it.
   mLastUpdated = S32(Platform::virtualTimeMs() + U32(firstRepeatDelayMs));
   stepRegion(mHitRegion);
   if (mHitRegion == VertThumb)
   {
      // The offset at the press is where a drag returns when the mouse strays too far. The
      // distance from the thumb's start to the pointer is kept so that the thumb does not jump to
      // the mouse.
      mChildRelPosAnchor = mScrollOffset;
      mThumbMouseDelta = point.y - mVThumbPos;
   }
   else if (mHitRegion == HorizThumb)
   {
      mChildRelPosAnchor = mScrollOffset;
      mThumbMouseDelta = point.x - mHThumbPos;
   }
}

void GuiScrollCtrl::dragThumb(const Point2I& mouse, bool vertical)
{
   const RectI& track = vertical ? mVTrackRect : mHTrackRect;
   const S32 tolerance = mScrollBarDragTolerance;
   // Both axes are checked, so leaving the track sideways by more than the tolerance puts back the
   // offset held at the press. Coming back inside resumes the drag.
   if (mouse.x < track.point.x - tolerance || mouse.x > track.point.x + track.extent.x + tolerance - 1 ||
       mouse.y < track.point.y - tolerance || mouse.y > track.point.y + track.extent.y + tolerance - 1)
   {
      moveContentTo(mChildRelPosAnchor.x, mChildRelPosAnchor.y);
      return;
   }
   const S32 along = vertical ? mouse.y : mouse.x;
   const S32 thumbPos = vertical ? mVThumbPos : mHThumbPos;
   if (along - mThumbMouseDelta == thumbPos)
      return;
   // A thumb that fills its track has nowhere to go.
   const S64 travel = S64(vertical ? track.extent.y - mVThumbSize : track.extent.x - mHThumbSize);
   if (travel <= 0)
      return;
   // The reverse of the mapping in thumbAlong. With a track starting at 17, 120 of travel, a range
   // of 600, a grab distance of 5 and the mouse at 82, the thumb sits 60 along and the offset is
   // 600 * 60 / 120 = 300. The product is formed in 64 bits, and moveContentTo limits the result
   // to the real range.
   const S64 range = vertical ? S64(mChildExt.y) - mContentExt.y : S64(mChildExt.x) - mContentExt.x;
   const S64 start = vertical ? track.point.y : track.point.x;
   const S64 scroll = range * (S64(along) - mThumbMouseDelta - start) / travel;
   const S32 clamped = S32(std::max<S64>(std::min<S64>(scroll, INT32_MAX), INT32_MIN));
   if (vertical)
      moveContentTo(mChildRelPosAnchor.x, clamped);
   else
      moveContentTo(clamped, mChildRelPosAnchor.y);
}

void GuiScrollCtrl::onMouseDragged(const GuiEventInfo& event)
{
   invalidate();
   const Point2I point = toLocalCoords(event.mousePoint);
   if (mHitRegion == VertThumb || mHitRegion == HorizThumb)
      dragThumb(point, mHitRegion == VertThumb);
   else
      mPressed = regionAt(point) == mHitRegion;
}

void GuiScrollCtrl::onMouseUp(const GuiEventInfo& event)
{
   unlockMouse();
   invalidate();
   mHitRegion = None;
   mPressed = false;
}

void GuiScrollCtrl::onPreRender()
{
   Parent::onPreRender();
   // These comparisons depend on the order of ScrollRegion: arrows up to RightArrow, then pages up
   // to RightPage. A region added to the enum has to respect that.
   if (!mPressed || mHitRegion > RightPage)
      return;
   const S32 interval = mHitRegion <= RightArrow ? arrowRepeatMs : pageRepeatMs;
   const U32 now = Platform::virtualTimeMs();
   // Signed: the first step time lies half a second ahead of the clock.
   const S32 since = S32(now - U32(mLastUpdated));
   if (since > 0 && since > interval)
   {
      // Restarting from the present means a slow frame yields one step, not a burst to catch up.
      mLastUpdated = S32(now);
      stepRegion(mHitRegion);
   }
}

bool GuiScrollCtrl::wheel(const GuiEventInfo& event, bool up)
{
   if (!mAwake || !mVisible)
      return false;
   const Point2I before = mChildPos;
   const bool paging = (event.modifier & InputModifier::Control) != 0;
   stepRegion(paging ? (up ? UpPage : DownPage) : (up ? UpArrow : DownArrow));
   // The content has moved under a still pointer, so the children are given a mouse move to update
   // what they show as hovered. Their handlers may remove this control, hence the check that
   // follows.
   walkChildren([&](GuiControl* child) { child->onMouseMove(event); });
   if (!isRegistered())
      return true;
   GuiControl* parent = getParent();
   // Nothing moved, so the child is already at its end or fits entirely. The parent gets the
   // event, which lets an outer scroll control take over from a nested one.
   if (parent && before == mChildPos)
      return up ? parent->onMouseWheelUp(event) : parent->onMouseWheelDown(event);
   return true;
}

bool GuiScrollCtrl::onMouseWheelUp(const GuiEventInfo& event)
{
   return wheel(event, true);
}

bool GuiScrollCtrl::onMouseWheelDown(const GuiEventInfo& event)
{
   return wheel(event, false);
}

bool GuiScrollCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (mWillFirstRespond)
   {
      ScrollRegion region = None;
      switch (event.keyCode)
      {
      case KeyCode::PageDown:
         region = DownPage;
         break;
      case KeyCode::PageUp:
         region = UpPage;
         break;
      case KeyCode::Left:
         region = LeftArrow;
         break;
      case KeyCode::Up:
         region = UpArrow;
         break;
      case KeyCode::Right:
         region = RightArrow;
         break;
      case KeyCode::Down:
         region = DownArrow;
         break;
      default:
         break;
      }
      if (region != None)
      {
         // The key counts as handled even when the content is already at its limit, so it does not
         // go on to the parent class.
         stepRegion(region);
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

// ---------------------------------------------------------------------------
// Drawing

void GuiScrollCtrl::drawPlainPiece(S32 index, const RectI& destination)
{
   const GuiControlProfile* profile = getProfile();
   if (!profile)
      return;
   // Normal, pressed and disabled versions sit at consecutive indices.
   const bool pressed = index < 36 && index % 3 == 1;
   const bool track = (index >= 15 && index <= 17) || (index >= 33 && index <= 35);
   if (index == 36)
      DGL::fillRect(destination, profile->mFillColor);
   else if (pressed)
      DGL::fillRect(destination, profile->mFillColorHL);
   else
      DGL::fillRect(destination, track ? profile->mFillColor : profile->mBorderColor);
}

void GuiScrollCtrl::drawPiece(S32 index, const RectI& destination, bool stretched)
{
   const RectI* rects = barPieces();
   if (!rects)
   {
      drawPlainPiece(index, destination);
      return;
   }
   // The unstretched call takes just the destination's corner and draws the piece at its own size;
   // the rectangle's extent matters for stretched pieces and for the plain fallback.
   const RectI& piece = rects[index];
   if (stretched)
      DGL::blitTexture(mTexture.entry(), destination, piece, 0, 0.0f, false);
   else
      DGL::blitTextureRegion(mTexture.entry(), destination.point, piece, 0);
}

void GuiScrollCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const RectI bounds(offset, mExtent);
   // Only a control drawn while asleep has no profile.
   const GuiControlProfile* profile = getProfile();
   if (profile && profile->mOpaque)
      DGL::fillRect(bounds, profile->mFillColor);
   if (profile && profile->mBorder)
      drawProfileFilledFrame(bounds, *profile);

   DGL::resetDrawModulation();
   if (mHasVBar)
      renderVerticalBar(offset);
   if (mHasHBar)
      renderHorizontalBar(offset);
   if (mHasVBar && mHasHBar)
      renderBarCorner(offset);

   RectI contentRect(offset + mContentPos, mContentExt);
   if (contentRect.intersectWith(updateRect))
   {
      // Scrolled children reach past the content area, so the clip keeps them off the border and
      // the bars drawn before them.
      DGL::setDrawClipRect(contentRect);
      renderChildren(offset, contentRect);
   }
}

// The piece's size along the bar: from the array, else the plain defaults.
namespace
{
S32 pieceLength(const RectI* rects, S32 index, bool vertical, S32 fallback)
{
   if (!rects)
      return fallback;
   return vertical ? rects[index].extent.y : rects[index].extent.x;
}
} // namespace

// pos walks down the bar and each part starts where the last one ended. A disabled bar is an
// arrow, one stretched track and an arrow; an enabled one has the thumb between two page areas.
void GuiScrollCtrl::renderVerticalBar(const Point2I& offset)
{
   const S32 t = mScrollBarThickness;
   const RectI* rects = barPieces();
   Point2I pos = offset + mUpArrowRect.point;
   drawPiece(!mVBarEnabled ? 2 : isPressed(UpArrow) ? 1 : 0, RectI(pos, Point2I(t, mScrollBarArrowBtnLength)), false);
   pos.y += mScrollBarArrowBtnLength;

   S32 end = offset.y + (mVBarEnabled ? mVThumbPos : mDownArrowRect.point.y);
   if (end > pos.y)
      drawPiece(!mVBarEnabled ? 17 : isPressed(UpPage) ? 16 : 15, RectI(pos, Point2I(t, end - pos.y)), true);
   pos.y = end;

   if (mVBarEnabled)
   {
      const bool thumbPressed = isPressed(VertThumb);
      // Without pieces the thumb is one plain block.
      if (!rects)
      {
         drawPiece(thumbPressed ? 7 : 6, RectI(pos, Point2I(t, mVThumbSize)), true);
         pos.y += mVThumbSize;
      }
      else
      {
         drawPiece(thumbPressed ? 7 : 6, RectI(pos, Point2I(t, rects[6].extent.y)), false);
         pos.y += rects[6].extent.y;
         // The end piece is placed back from the thumb's far end. A 40 long thumb with two ends of
         // 8 stretches its middle over 24; when the ends already fill the thumb, the middle is
         // skipped and pos still moves to where the end piece belongs.
         const S32 stretchEnd = offset.y + mVThumbPos + mVThumbSize - rects[12].extent.y;
         if (stretchEnd > pos.y)
            drawPiece(thumbPressed ? 10 : 9, RectI(pos, Point2I(t, stretchEnd - pos.y)), true);
         pos.y = stretchEnd;
         drawPiece(thumbPressed ? 13 : 12, RectI(pos, Point2I(t, rects[12].extent.y)), false);
         pos.y += rects[12].extent.y;
      }
      end = offset.y + mVTrackRect.point.y + mVTrackRect.extent.y - 1;
      if (pos.y < end)
         drawPiece(isPressed(DownPage) ? 16 : 15, RectI(pos, Point2I(t, end - pos.y)), true);
      // Set even when no lower page area was drawn, so the arrow keeps its place with the thumb at
      // the very end.
      pos.y = end;
   }
   drawPiece(!mVBarEnabled ? 5 : isPressed(DownArrow) ? 4 : 3,
             RectI(pos, Point2I(t, pieceLength(rects, 3, true, mScrollBarArrowBtnLength))), false);
}

// Follows the same walk as the vertical bar, along x and with pieces 18 to 35, so a change to one
// usually has to be made in the other.
void GuiScrollCtrl::renderHorizontalBar(const Point2I& offset)
{
   const S32 t = mScrollBarThickness;
   const RectI* rects = barPieces();
   Point2I pos = offset + mLeftArrowRect.point;
   const S32 leftLength = pieceLength(rects, 18, false, mScrollBarArrowBtnLength);
   drawPiece(!mHBarEnabled ? 20 : isPressed(LeftArrow) ? 19 : 18, RectI(pos, Point2I(leftLength, t)), false);
   pos.x += leftLength;

   S32 end = offset.x + (mHBarEnabled ? mHThumbPos : mRightArrowRect.point.x);
   if (end > pos.x)
      drawPiece(!mHBarEnabled ? 35 : isPressed(LeftPage) ? 34 : 33, RectI(pos, Point2I(end - pos.x, t)), true);
   pos.x = end;

   if (mHBarEnabled)
   {
      const bool thumbPressed = isPressed(HorizThumb);
      if (!rects)
      {
         drawPiece(thumbPressed ? 25 : 24, RectI(pos, Point2I(mHThumbSize, t)), true);
         pos.x += mHThumbSize;
      }
      else
      {
         drawPiece(thumbPressed ? 25 : 24, RectI(pos, Point2I(rects[24].extent.x, t)), false);
         pos.x += rects[24].extent.x;
         const S32 stretchEnd = offset.x + mHThumbPos + mHThumbSize - rects[30].extent.x;
         if (stretchEnd > pos.x)
            drawPiece(thumbPressed ? 28 : 27, RectI(pos, Point2I(stretchEnd - pos.x, t)), true);
         pos.x = stretchEnd;
         drawPiece(thumbPressed ? 31 : 30, RectI(pos, Point2I(rects[30].extent.x, t)), false);
         pos.x += rects[30].extent.x;
      }
      end = offset.x + mHTrackRect.point.x + mHTrackRect.extent.x - 1;
      if (pos.x < end)
         drawPiece(isPressed(RightPage) ? 34 : 33, RectI(pos, Point2I(end - pos.x, t)), true);
      pos.x = end;
   }
   drawPiece(!mHBarEnabled ? 23 : isPressed(RightArrow) ? 22 : 21,
             RectI(pos, Point2I(pieceLength(rects, 21, false, mScrollBarArrowBtnLength), t)), false);
}

// Fills the square that the right arrow leaves free when a vertical bar is present, which is why
// renderControl calls this with both bars shown.
void GuiScrollCtrl::renderBarCorner(const Point2I& offset)
{
   const Point2I at(offset.x + mRightArrowRect.point.x + mRightArrowRect.extent.x, offset.y + mRightArrowRect.point.y);
   drawPiece(36, RectI(at, Point2I(mScrollBarThickness, mScrollBarThickness)), false);
}
