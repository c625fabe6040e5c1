// The window: waking on 23 pieces, button placement, title drags and grab
// zone resizing clamped to the parent, maximizing, minimizing into bottom
// slots, the resize cursors, Ctrl+Tab among sibling windows, Tab walks that
// stay inside, and the framed drawing.
#include "gui/containers/guiWindowCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiResizeCursor.h"
#include "gui/core/guiCanvas.h"
#include "platform/displayConnection.h"
#include "platform/keyCodes.h"

#include <algorithm>

// Draws a framed, titled window from a profile's bitmap pieces and turns presses on it into
// moving, resizing, closing, maximizing or minimizing. Waking measures the pieces, which fixes the
// title height, the grab zones and the button rectangles used by hit tests and drawing alike. A
// press records the starting bounds and sets mode flags, drags work from those bounds, and the
// release clears the flags before acting on a button. Maximizing and minimizing share one set of
// saved bounds. Focus stays within the window on Tab, while Ctrl+Tab steps through siblings by the
// index each took on waking.
DEFINE_SCRIPT_CLASS(GuiWindowCtrl);

// Asks each direct child in turn for the stop after or before the given control, and wraps to the
// container's first or last stop when none has one. A control outside the container yields null,
// so the caller can tell a foreign walk from a wrapped one. The anchor is cleared on the outermost
// call only, because the children are asked with firstCall false.
GuiControl* tabStopInside(GuiControl* container, GuiControl* from, bool firstCall, bool forward)
{
   if (firstCall)
      GuiControl::clearTabAnchor(forward);
   if (!container->containsControl(from))
      return nullptr;
   for (U32 i = 0; i < container->count(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(container->at(i));
      GuiControl* found = forward ? child->nextTabStop(from, false) : child->previousTabStop(from, false);
      if (found)
         return found;
   }
   return forward ? container->firstTabStop() : container->lastTabStop(true);
}

GuiWindowCtrl::GuiWindowCtrl()
{
   mExtent = Point2I(100, 200);
   mIsContainer = true;
   mActive = true;
   mCloseCommand = StringTable::intern("");
}

// The two resize flags gate both the grab zones in onMouseDown and the cursors in pickCursor. The
// close, minimize and maximize flags gate both the press and the drawing of their buttons.
void GuiWindowCtrl::declareFields()
{
   Parent::declareFields();
   registerField("resizeWidth", TypeBool, fieldOffset(&GuiWindowCtrl::mResizeWidth));
   registerField("resizeHeight", TypeBool, fieldOffset(&GuiWindowCtrl::mResizeHeight));
   registerField("canMove", TypeBool, fieldOffset(&GuiWindowCtrl::mCanMove));
   registerField("canClose", TypeBool, fieldOffset(&GuiWindowCtrl::mCanClose));
   registerField("canMinimize", TypeBool, fieldOffset(&GuiWindowCtrl::mCanMinimize));
   registerField("canMaximize", TypeBool, fieldOffset(&GuiWindowCtrl::mCanMaximize));
   registerField("minSize", TypePoint2I, fieldOffset(&GuiWindowCtrl::mMinSize));
   registerField("closeCommand", TypeString, fieldOffset(&GuiWindowCtrl::mCloseCommand));
}

// Returns null when the profile has fewer than PieceCount rectangles, so callers may index any
// piece once they hold a pointer.
const RectI* GuiWindowCtrl::pieces() const
{
   const Vector<RectI>& rects = getProfile()->bitmapArrayRects();
   return rects.count() >= PieceCount ? rects.address() : nullptr;
}

// Fails the wake when the profile lacks the pieces, before anything indexes them.
bool GuiWindowCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!requireBitmapPieces(PieceCount))
      return false;
   mTexture = getProfile()->getTexture();
   const RectI* rects = pieces();
   // The title strip is the close button's height plus 4, and each grab zone is half of that: a
   // button 20 high gives a title of 24 and zones of 12.
   mTitleHeight = rects[CloseButton].extent.y + 4;
   mResizeZoneWidth = mTitleHeight / 2;
   mResizeZoneHeight = mTitleHeight / 2;
   placeButtons();
   // The index counts the earlier siblings that have a first responder, so a window behind two
   // such siblings gets 2. A window with no first responder of its own keeps -1. The number is
   // fixed here, so later restacking does not alter the Ctrl+Tab order.
   mTabIndex = -1;
   GuiControl* parent = getParent();
   if (parent && getFirstResponder())
   {
      S32 before = 0;
      for (U32 i = 0; i < parent->count() && parent->at(i) != this; ++i)
      {
         const GuiWindowCtrl* sibling = dynamic_cast<GuiWindowCtrl*>(parent->at(i));
         if (sibling && sibling->getFirstResponder())
            ++before;
      }
      mTabIndex = before;
   }
   return true;
}

void GuiWindowCtrl::onSleep()
{
   mTexture = TextureRef();
   Parent::onSleep();
}

// The buttons are placed after the base call because their positions derive from the new extent.
void GuiWindowCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   GuiControl::resize(newPosition, newExtent);
   placeButtons();
}

// Does nothing while asleep; onWake calls it again once the pieces are known to exist.
void GuiWindowCtrl::placeButtons()
{
   if (!mAwake)
      return;
   const RectI* rects = pieces();
   if (!rects)
      return;
   const Point2I size = rects[CloseButton].extent;
   const Point2I& textOffset = getProfile()->mTextOffset;
   const S32 y = textOffset.y;
   const S32 step = size.x + 2;
   // Left-justified titles put the buttons at the right end, other titles at the left. With a
   // width of 200, a text offset of 4 and buttons 16 wide, the step is 18: close, maximize and
   // minimize land at 180, 162 and 144, or close, minimize and maximize at 4, 22 and 40.
   if (getProfile()->mJustify == GuiControlProfile::LeftJustify)
   {
      const S32 closeX = mExtent.x - textOffset.x - size.x;
      mCloseButton = RectI(closeX, y, size.x, size.y);
      mMaximizeButton = RectI(closeX - step, y, size.x, size.y);
      mMinimizeButton = RectI(closeX - 2 * step, y, size.x, size.y);
   }
   else
   {
      const S32 closeX = textOffset.x;
      mCloseButton = RectI(closeX, y, size.x, size.y);
      mMinimizeButton = RectI(closeX + step, y, size.x, size.y);
      mMaximizeButton = RectI(closeX + 2 * step, y, size.x, size.y);
   }
}

// Only a minimized window that is also visible holds its slot, so a hidden one frees its place.
// The slot is written in either case; use it only when the result is true.
bool GuiWindowCtrl::minimizedSlot(S32& slot) const
{
   slot = mMinimizedSlot;
   return mMinimized && mVisible;
}

void GuiWindowCtrl::bringToFront()
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   parent->pushMember(this);
   if (GuiControl* responder = getFirstResponder())
      setFirstResponderChild(responder);
}

// A minimized window answers for its whole area, so its undrawn children receive no hits.
GuiControl* GuiWindowCtrl::findHitControl(const Point2I& point, S32 initialLayer)
{
   if (mMinimized)
      return this;
   return Parent::findHitControl(point, initialLayer);
}

void GuiWindowCtrl::onMouseDown(const GuiEventInfo& event)
{
   invalidate();
   // Drags add the total mouse movement to these bounds instead of to the current ones, so
   // clamping at an edge builds up no drift.
   mBoundsAtMouseDown = getBounds();
   mMouseDownPoint = event.mousePoint;
   bringToFront();
   // Restacking comes before the press is interpreted, and a window no longer registered after it
   // takes the press no further.
   if (!isRegistered())
      return;
   const Point2I point = toLocalCoords(event.mousePoint);
   if (point.y < mTitleHeight)
   {
      // A button that is switched off is skipped here, so a press on its rectangle counts as a
      // press on the title and may start a move.
      if (mCanClose && mCloseButton.containsPoint(point))
         mClosePressed = true;
      else if (mCanMaximize && mMaximizeButton.containsPoint(point))
         mMaximizePressed = true;
      else if (mCanMinimize && mMinimizeButton.containsPoint(point))
         mMinimizePressed = true;
      else
      {
         mMoving = mCanMove;
         mResizingWidth = false;
         mResizingHeight = false;
      }
   }
   else
   {
      mMoving = false;
      // A window 200 wide with a zone of 12 resizes from local x 189 onwards. A press in the
      // bottom right corner can set both flags and so change both sizes in one drag.
      mResizingWidth = mResizeWidth && point.x > mExtent.x - mResizeZoneWidth;
      mResizingHeight = mResizeHeight && point.y > mExtent.y - mResizeZoneHeight;
   }
   // The mouse is locked only when the window itself has something to track. Otherwise the press
   // goes on to the child under it, and the test against this window prevents endless recursion.
   if (mClosePressed || mMaximizePressed || mMinimizePressed || mMoving || mResizingWidth || mResizingHeight)
   {
      lockMouse();
      return;
   }
   GuiControl* hit = findHitControl(point);
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiWindowCtrl::onMouseDragged(const GuiEventInfo& event)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return;
   GuiControl* parent = getParent();
   const Point2I delta = event.mousePoint - mMouseDownPoint;
   Point2I position = mPosition;
   Point2I extent = mExtent;
   if (mMoving)
   {
      if (!parent)
         return;
      const Point2I& room = parent->getExtent();
      // The lower bound is applied last, so a window larger than its parent sits at 0. For a
      // parent 800 wide, a window 300 wide that began at 450 and is dragged by 100 stops at 500,
      // not 550.
      position.x = std::max(std::min(mBoundsAtMouseDown.point.x + delta.x, room.x - mExtent.x), 0);
      position.y = std::max(std::min(mBoundsAtMouseDown.point.y + delta.y, room.y - mExtent.y), 0);
   }
   else if (mClosePressed || mMaximizePressed || mMinimizePressed)
   {
      // A held button moves nothing; the redraw lets its pressed look follow the cursor on and off
      // it.
      invalidate();
      return;
   }
   else if (mResizingWidth || mResizingHeight)
   {
      if (!parent)
         return;
      const Point2I& room = parent->getExtent();
      // The parent's size caps the extent first and the minimum is applied afterwards, so the
      // minimum wins in a parent smaller than it.
      if (mResizingWidth)
         extent.x = std::max(std::max(std::min(mBoundsAtMouseDown.extent.x + delta.x, room.x), mMinExtent.x), 0);
      if (mResizingHeight)
         extent.y = std::max(std::max(std::min(mBoundsAtMouseDown.extent.y + delta.y, room.y), mMinExtent.y), 0);
   }
   else
      return;
   // The area being left is marked dirty before the resize, while position and extent still
   // describe it.
   const Point2I global = toGlobalCoords(Point2I(0, 0));
   canvas->addDirtyRect(global.x, global.y, mExtent.x, mExtent.y);
   resize(position, extent);
}

void GuiWindowCtrl::onMouseUp(const GuiEventInfo& event)
{
   // The flags are copied and cleared, and the mouse unlocked, before any action runs, so neither
   // an early return nor the close command leaves a press pending.
   const bool closePressed = mClosePressed;
   const bool maximizePressed = mMaximizePressed;
   const bool minimizePressed = mMinimizePressed;
   mClosePressed = mMaximizePressed = mMinimizePressed = false;
   unlockMouse();
   mMoving = mResizingWidth = mResizingHeight = false;
   GuiControl* parent = getParent();
   if (!parent)
      return;
   const Point2I point = toLocalCoords(event.mousePoint);
   // A button acts only if the release is over the same button that was pressed; sliding off it
   // cancels.
   if (closePressed && mCloseButton.containsPoint(point))
   {
      // The command may delete or pop this window: nothing follows it.
      Con::evaluateText(mCloseCommand);
      return;
   }
   if (maximizePressed && mMaximizeButton.containsPoint(point))
      maximizeOrRestore(parent);
   else if (minimizePressed && mMinimizeButton.containsPoint(point))
      minimizeOrRestore(parent);
}

// The saved position is clamped again because the parent may have shrunk since: a saved x of 700
// with a width of 300 in a parent 800 wide becomes 500. The saved extent is used unchanged.
void GuiWindowCtrl::restore(GuiControl* parent)
{
   const Point2I& room = parent->getExtent();
   Point2I position = mRestoreBounds.point;
   position.x = std::max(std::min(position.x, room.x - mRestoreBounds.extent.x), 0);
   position.y = std::max(std::min(position.y, room.y - mRestoreBounds.extent.y), 0);
   resize(position, mRestoreBounds.extent);
}

// Together with minimizeOrRestore this keeps at most one of the two states set. Restoring from
// either returns to the ordinary bounds, never to the other state.
void GuiWindowCtrl::maximizeOrRestore(GuiControl* parent)
{
   if (mMaximized)
   {
      restore(parent);
      mMaximized = false;
      return;
   }
   // From minimized the bounds from before minimizing stay.
   if (mMinimized)
      mMinimized = false;
   else
      mRestoreBounds = getBounds();
   resize(Point2I(0, 0), parent->getExtent());
   mMaximized = true;
}

void GuiWindowCtrl::minimizeOrRestore(GuiControl* parent)
{
   if (mMinimized)
   {
      restore(parent);
      mMinimized = false;
      return;
   }
   const Point2I& room = parent->getExtent();
   // A parent too small for one slot leaves the window as it is.
   if (room.x < SlotWidth || room.y < mTitleHeight + 3)
      return;
   if (mMaximized)
      mMaximized = false;
   else
      mRestoreBounds = getBounds();
   // Slots 0-31 of the minimized, visible windows among the first 32 children.
   U32 taken = 0;
   for (U32 i = 0; i < parent->count() && i < 32; ++i)
   {
      const GuiWindowCtrl* sibling = dynamic_cast<GuiWindowCtrl*>(parent->at(i));
      S32 slot;
      if (sibling && sibling->minimizedSlot(slot) && slot >= 0 && slot < 32)
         taken |= 1u << slot;
   }
   S32 slot = 0;
   // Takes the lowest free slot. The bound is tested before the shift, which keeps the shift below
   // 32; with all bits taken the result is 32, which later scans ignore.
   while (slot < 32 && (taken & (1u << slot)))
      ++slot;
   // Slots fill from the left and stack upwards from the parent's bottom edge. With 4 columns,
   // slot 5 is column 1 of the second row; in a parent 600 high with a title of 24, its y is 600 -
   // 2 * 26 - 2 = 546.
   const S32 columns = std::max(room.x / SlotWidth, 1);
   const Point2I position((slot % columns) * SlotWidth + 2, room.y - (slot / columns + 1) * (mTitleHeight + 2) - 2);
   resize(position, Point2I(SlotWidth - 2, mTitleHeight));
   mMinimizedSlot = slot;
   mMinimized = true;
}

void GuiWindowCtrl::pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent)
{
   // The zones lie in the parent's coordinates, as does the window's position.
   GuiControl* parent = getParent();
   const Point2I point = parent ? parent->toLocalCoords(lastEvent.mousePoint) : lastEvent.mousePoint;
   const RectI rightZone(mPosition.x + mExtent.x - mResizeZoneWidth, mPosition.y, mResizeZoneWidth, mExtent.y);
   const RectI bottomZone(mPosition.x, mPosition.y + mExtent.y - mResizeZoneHeight, mExtent.x, mResizeZoneHeight);
   const bool inRight = rightZone.containsPoint(point);
   const bool inBottom = bottomZone.containsPoint(point);
   // The corner comes first because a point there also passes both edge tests. If only one
   // direction can be resized, the corner falls through to that edge's cursor.
   if (inRight && inBottom && mResizeWidth && mResizeHeight)
      GuiResizeCursor::show(CursorShape::ResizeNWSE);
   else if (inBottom && mResizeHeight)
      GuiResizeCursor::show(CursorShape::ResizeHorz);
   else if (inRight && mResizeWidth)
      GuiResizeCursor::show(CursorShape::ResizeVert);
   else
      GuiResizeCursor::clear();
}

bool GuiWindowCtrl::onKeyDown(const GuiEventInfo& event)
{
   // A hidden, inactive or sleeping window reports the key as handled without passing it to the
   // parent class.
   if (!mVisible || !mActive || !mAwake)
      return true;
   if (event.keyCode == KeyCode::Tab && (event.modifier & InputModifier::Control))
   {
      GuiControl* parent = getParent();
      if (!parent)
         return true;
      GuiWindowCtrl* next = nullptr;
      GuiWindowCtrl* first = nullptr;
      for (U32 i = 0; i < parent->count(); ++i)
      {
         GuiWindowCtrl* sibling = dynamic_cast<GuiWindowCtrl*>(parent->at(i));
         if (!sibling)
            continue;
         // The sibling with the next higher index is preferred; past the highest, the walk wraps
         // to index 0. A window with index -1 therefore goes to 0 as well.
         if (!next && sibling->mTabIndex == mTabIndex + 1)
            next = sibling;
         if (sibling->mTabIndex == 0)
            first = sibling;
      }
      // With neither, the key is taken and nothing changes.
      if (next)
         next->bringToFront();
      else if (first && first != this)
         first->bringToFront();
      return true;
   }
   return Parent::onKeyDown(event);
}

GuiControl* GuiWindowCtrl::nextTabStop(GuiControl* from, bool firstCall)
{
   GuiControl* found = tabStopInside(this, from, firstCall, true);
   // A walk that began inside records its result even when that is null. One that began elsewhere
   // leaves the remembered responder alone.
   if (found || containsControl(from))
      mFirstResponder = found;
   return found;
}

GuiControl* GuiWindowCtrl::previousTabStop(GuiControl* from, bool firstCall)
{
   GuiControl* found = tabStopInside(this, from, firstCall, false);
   if (found || containsControl(from))
      mFirstResponder = found;
   return found;
}

void GuiWindowCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   GFont* font = profile->getFont();
   const RectI* rects = pieces();
   const TextureEntry* texture = mTexture.entry();
   if (!font || !rects || !texture)
   {
      Parent::renderControl(offset, updateRect);
      return;
   }
   GuiCanvas* canvas = getCanvas();
   GuiControl* responder = canvas ? canvas->getFirstResponder() : nullptr;
   // The title is drawn as selected when focus lies inside the window, and also when nothing has
   // focus. The chosen value is the left corner piece, followed by the right corner and the
   // stretched middle.
   const S32 title = !responder || containsControl(responder) ? SelectedTitle : UnselectedTitle;
   const S32 x = offset.x;
   const S32 y = offset.y;
   const S32 w = mExtent.x;
   const S32 h = mExtent.y;
   const auto width = [rects](S32 piece) { return rects[piece].extent.x; };
   const auto height = [rects](S32 piece) { return rects[piece].extent.y; };
   // Stretched pieces come from their source shrunk by a pixel at both ends.
   const auto stretchAcross = [&](S32 piece, const RectI& destination) {
      // A window narrower than its two corners leaves no width to fill, so the piece is skipped
      // instead of being drawn with a negative size.
      if (destination.extent.x <= 0 || destination.extent.y <= 0)
         return;
      const RectI& source = rects[piece];
      DGL::blitTexture(texture, destination,
                       RectI(source.point.x + 1, source.point.y, source.extent.x - 2, source.extent.y), 0, 0.0f,
                       false);
   };
   const auto stretchDown = [&](S32 piece, const RectI& destination) {
      if (destination.extent.x <= 0 || destination.extent.y <= 0)
         return;
      const RectI& source = rects[piece];
      DGL::blitTexture(texture, destination,
                       RectI(source.point.x, source.point.y + 1, source.extent.x, source.extent.y - 2), 0, 0.0f,
                       false);
   };

   const RectI interior(x + width(LeftEdge), y + height(title + 2), w - width(RightEdge) - width(LeftEdge),
                        h - height(BottomEdge) - height(title + 2));
   DGL::fillRect(interior, profile->mFillColor);

   DGL::resetDrawModulation();
   DGL::blitTextureRegion(texture, Point2I(x, y), rects[title], 0);
   DGL::blitTextureRegion(texture, Point2I(x + w - width(title + 1), y), rects[title + 1], 0);
   stretchAcross(title + 2, RectI(x + width(title), y, w - width(title + 1) - width(title), height(title + 2)));
   stretchDown(LeftEdge, RectI(x, y + height(title), width(LeftEdge), h - height(BottomLeft) - height(title)));
   stretchDown(RightEdge, RectI(x + w - width(RightEdge), y + height(title + 1), width(RightEdge),
                                h - height(BottomRight) - height(title + 1)));
   DGL::blitTextureRegion(texture, Point2I(x, y + h - height(BottomLeft)), rects[BottomLeft], 0);
   DGL::blitTextureRegion(texture, Point2I(x + w - width(BottomRight), y + h - height(BottomRight)),
                          rects[BottomRight], 0);
   stretchAcross(BottomEdge, RectI(x + width(BottomLeft), y + h - height(BottomEdge),
                                   w - width(BottomRight) - width(BottomLeft), height(BottomEdge)));

   DGL::setModulationColor(profile->mFontColor);
   const S32 textWidth = S32(font->textWidth(getText()));
   S32 shift = 0;
   // Text wider than the interior keeps a shift of 0 and starts at the text offset. With an
   // interior of 190 and text of 90, right justification shifts by 100 and centering by 50.
   if (interior.extent.x >= textWidth)
   {
      if (profile->mJustify == GuiControlProfile::RightJustify)
         shift = interior.extent.x - textWidth;
      else if (profile->mJustify == GuiControlProfile::CenterJustify)
         shift = (interior.extent.x - textWidth) / 2;
   }
   DGL::drawTextUtf8(font, Point2I(x + profile->mTextOffset.x + shift, y + profile->mTextOffset.y), getText(),
                     profile->mFontColors);

   const Point2I cursor = canvas ? toLocalCoords(canvas->getCursorPos()) : Point2I(-1, -1);
   const auto drawButton = [&](const RectI& button, S32 piece) {
      DGL::blitTextureRegion(texture, offset + button.point, rects[piece], 0);
   };
   // The pressed piece follows the normal one in the array. It shows only while the button is held
   // with the cursor over it, the same condition under which a release would act.
   if (mCanClose)
      drawButton(mCloseButton, mCloseButton.containsPoint(cursor) && mClosePressed ? CloseButton + 1 : CloseButton);
   if (mCanMaximize)
   {
      const S32 piece = mMaximized ? RestoreButton : MaximizeButton;
      drawButton(mMaximizeButton, mMaximizeButton.containsPoint(cursor) && mMaximizePressed ? piece + 1 : piece);
   }
   if (mCanMinimize)
   {
      const S32 piece = mMinimized ? RestoreButton : MinimizeButton;
      drawButton(mMinimizeButton, mMinimizeButton.containsPoint(cursor) && mMinimizePressed ? piece + 1 : piece);
   }
   if (!mMinimized)
      renderChildren(offset, updateRect);
}
