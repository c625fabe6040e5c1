// The canvas: the frame (layers fitted to the window, pre-render, controls,
// tooltip and cursor), the dirty rectangles, the layer stack, and the routing
// of keys (first responder, Tab, accelerators) and of the mouse (lock holder,
// mouse-over control with enter and leave, layer walk for the left button,
// click counts).
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/core/guiControlProfile.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/profiler.h"

#include <algorithm>
#include <cmath>

// Turns window input and frames into calls on a stack of child controls, the last child on top.
// Input updates a shared event record and the cursor point, finds a target through the lock holder
// or a hit test, and calls its handler. Layer changes mark everything dirty, rebuild the
// accelerators and test again what lies under the mouse. A frame fits the layers, pre-renders
// them, joins the dirty rectangles of three frames and draws within the result. Handlers may
// remove controls or the canvas itself, which is why registration and safe pointers are tested
// between steps.
DEFINE_SCRIPT_CLASS(GuiCanvas);

namespace
{
// Tooltips are timed on the tick count; the last one "was taken away" this
// long before the canvas was made, so no tooltip shows at once in a run's
// first moments.
const U32 longAgoMs = 0x80000000u;

// Each modifier pair widened to both of its bits, as accelerators hold them.
U32 widenModifiers(U8 modifier)
{
   // One held Shift key sets one bit, yet the result has both, so findAccelerator can compare
   // whole masks for equality whichever key was used.
   U32 mask = 0;
   if (modifier & InputModifier::Shift)
      mask |= InputModifier::Shift;
   if (modifier & InputModifier::Control)
      mask |= InputModifier::Control;
   if (modifier & InputModifier::Alt)
      mask |= InputModifier::Alt;
   return mask;
}

// The truncated coordinate within 0 .. extent - 1; NaN stays where it was.
S32 clampedPixel(F32 value, S32 extent, S32 unchanged)
{
   // Tested first, because NaN has no integer value to convert to. With an extent of 640, 700.9
   // gives 639 and -3 gives 0; an extent of 0 gives 0 rather than -1.
   if (std::isnan(value))
      return unchanged;
   const F32 highest = F32(std::max(extent - 1, 0));
   return S32(std::min(std::max(value, 0.0f), highest));
}

Point2I truncated(const Point2F& point)
{
   return Point2I(S32(point.x), S32(point.y));
}

bool isModal(const GuiControl* control)
{
   // A control without a profile counts as not modal.
   const GuiControlProfile* profile = control->getProfile();
   return profile && profile->mModal;
}

// The cursor's picture with a margin of two pixels, where point is drawn.
RectI cursorDirtyRect(GuiCursor* cursor, const Point2I& point)
{
   // A hot spot of (4, 4) drawn at (100, 100) puts the corner at (94, 94); the extent grows by 4
   // to give two pixels on each side.
   const Point2I corner = point - cursor->getHotSpot() - Point2I(2, 2);
   return RectI(corner, cursor->getExtent() + Point2I(4, 4));
}
} // namespace

// mHoverLeftTime is computed from mHoverStart, so mHoverStart has to be declared before it in the
// class: members are initialised in declaration order, not in the order listed here.
GuiCanvas::GuiCanvas()
   : mDoubleClickWidth(Platform::doubleClickAreaWidth()),
     mDoubleClickHeight(Platform::doubleClickAreaHeight()),
     mDoubleClickTime(Platform::getDoubleClickTime()),
     mHoverStart(Platform::getRealMilliseconds()),
     mHoverPos(0, 0),
     mHoverLeftTime(mHoverStart - longAgoMs)
{
   mPosition = Point2I(0, 0);
   mExtent = Point2I(320, 320);
   // Awake from the start, so every layer wakes as it joins.
   mAwake = true;
}

GuiCanvas::~GuiCanvas() = default;

void GuiCanvas::onUnregister()
{
   // Frames go on without a canvas, and a later createCanvas may make one.
   if (Game && Game->services().canvas() == this)
      Game->services().setCanvas(nullptr);
   GuiControl::onUnregister();
}

GuiControl* GuiCanvas::layerAt(U32 index) const
{
   // The cast is unchecked, so the canvas may hold only controls as children.
   return index < mObjects.count() ? static_cast<GuiControl*>(mObjects[index]) : nullptr;
}

GuiControl* GuiCanvas::topLayer() const
{
   return mObjects.isEmpty() ? nullptr : static_cast<GuiControl*>(mObjects.last());
}

GuiCursor* GuiCanvas::getDefaultCursor() const
{
   return mDefaultCursor.getAs<GuiCursor>();
}

GuiEventInfo GuiCanvas::eventAtCursor() const
{
   // A copy of the last event with the point brought up to date, for enter and leave calls that
   // follow from a layer or lock change rather than from a mouse event. The modifiers and click
   // count are those of the last event.
   GuiEventInfo event = mLastEvent;
   event.mousePoint = truncated(mCursorPt);
   return event;
}

// ---------------------------------------------------------------------------
// Frame

void GuiCanvas::fitLayersToWindow()
{
   const Point2I size = Platform::currentWindowSize();
   // A window without width or height leaves the layers at their last size.
   if (size.x == 0 || size.y == 0)
      return;
   mPosition = Point2I(0, 0);
   mExtent = size;
   const RectI screen(Point2I(0, 0), size);
   walkChildren([&](GuiControl* layer) {
      // A layer that already fills the window is skipped, so only a difference in bounds costs a
      // resize and marks everything dirty.
      if (layer->getBounds() == screen)
         return;
      layer->resize(screen.point, screen.extent);
      reset();
   });
}

void GuiCanvas::renderFrame(bool preRenderOnly, bool present)
{
   DeferredDestructionScope scope;
   Point2I size;
   {
      PROFILE_SCOPE(CanvasPreRender);
      size = Platform::currentWindowSize();
      if (size.x == 0 || size.y == 0)
         return;
      // With mFrontBufferOnly the frame is drawn straight into the visible buffer, and swapBuffers
      // then presents nothing.
      glDrawBuffer(mFrontBufferOnly ? GL_FRONT : GL_BACK);
      fitLayersToWindow();
      preRenderWalk();
      if (preRenderOnly || !isRegistered())
         return;
   }
   // All three dirty rectangles become the whole canvas, which fitLayersToWindow has just matched
   // to the window, so the union below covers the full window.
   reset();
   {
      PROFILE_SCOPE(CanvasRenderControls);
      GuiCursor* cursor = nullptr;
      bool show = true;
      // The lock holder chooses the cursor ahead of the control under the mouse. If it leaves
      // cursor null, the default cursor is used.
      if (GuiControl* picker = getMouseLockHolder() ? getMouseLockHolder() : getMouseControl())
         picker->pickCursor(cursor, show, mLastEvent);
      if (!isRegistered())
         return;
      if (!cursor)
         cursor = getDefaultCursor();
      const Point2I cursorPoint = truncated(mCursorPt);

      GuiCursor* lastCursor = mLastCursor.getAs<GuiCursor>();
      // The old picture's place is worked out from the saved cursor and point, so it is erased
      // even when the cursor has changed or moved since.
      if (mLastCursorOn && lastCursor)
      {
         const RectI old = cursorDirtyRect(lastCursor, mLastCursorPt);
         addDirtyRect(old.point.x, old.point.y, old.extent.x, old.extent.y);
      }
      if (show && cursor)
      {
         const RectI now = cursorDirtyRect(cursor, cursorPoint);
         addDirtyRect(now.point.x, now.point.y, now.extent.x, now.extent.y);
      }
      // Saved for the next frame, which has to erase this picture.
      mLastCursorPt = cursorPoint;
      mLastCursorOn = show;
      mLastCursor = cursor;

      bool cursorDrawn = false;
      // Taking the union also ages the rectangles by one frame, so it must happen just once per
      // frame.
      RectI update = takeDirtyUnion();
      if (update.intersectWith(RectI(Point2I(0, 0), size)))
      {
         // The buffer holds an older frame (or nothing defined after a
         // swap): what no layer covers, a deleted layer's place among it,
         // is drawn empty.
         DGL::setDrawClipRect(update);
         DGL::clearRect(update, ColorI(0, 0, 0, 255));
         // The layers' "Visible" is not consulted: every layer is drawn.
         walkChildren([&](GuiControl* layer) {
            DGL::setDrawClipRect(update);
            glDisable(GL_CULL_FACE);
            layer->renderControl(layer->getPosition(), update);
         });
         if (!isRegistered())
            return;
         // Drawn after the layers, with the cursor last of all, so that the tooltip lies over the
         // controls and the cursor over both. The clip is set again in between because earlier
         // drawing may have narrowed it.
         renderTooltip();
         DGL::setDrawClipRect(update);
         if (mCursorOn && mCursorVisible && cursor)
            cursorDrawn = cursor->render(truncated(mCursorPt) - cursor->getHotSpot());
      }
      // Where no cursor picture is drawn the window system's pointer shows
      // where the mouse is; a script that hid the cursor hides that one too.
      Platform::replaceSystemPointer(cursorDrawn || !mCursorVisible);
   }
   if (present)
      swapBuffers();
   {
      PROFILE_SCOPE(glFinish);
      // Blocks until GL has completed the commands issued so far, whether or not the frame was
      // presented.
      glFinish();
   }
}

void GuiCanvas::renderTooltip()
{
   GuiControl* over = getMouseControl();
   if (!over)
      return;
   const U32 now = Platform::getRealMilliseconds();
   const U32 hoverTime = U32(over->getTipHoverTime());
   // A new control under the mouse only starts its own hover time; its tooltip is considered from
   // the next frame on. If a tooltip was showing, the moment it went away is noted for the test
   // below.
   if (over != mHoverControl.get())
   {
      if (mTooltipShown)
      {
         mHoverLeftTime = now;
         mTooltipShown = false;
      }
      mHoverControl = over;
      mHoverStart = now;
      return;
   }
   // With a hover time of 1000 the tooltip waits until the mouse has been on the control for 1000
   // ms, unless another tooltip went away at most 1000 ms ago. Unsigned subtraction keeps both
   // ages right when the tick count wraps.
   if (!mTooltipShown)
   {
      // A tooltip taken away only moments ago lets the next one show at once.
      if (now - mHoverStart < hoverTime && now - mHoverLeftTime > hoverTime)
         return;
      // Fixed when the tooltip appears, so it does not follow the mouse while it is shown.
      mHoverPos = truncated(mCursorPt);
   }
   mTooltipShown = over->drawTooltip(mHoverPos, nullptr);
}

void GuiCanvas::swapBuffers()
{
   PROFILE_SCOPE(SwapBuffers);
   if (!mFrontBufferOnly)
      Video::presentFrame();
}

void GuiCanvas::repaint()
{
   // Done even when no frame can be drawn for lack of textures, so the canvas stays marked as
   // fully dirty.
   reset();
   if (TextureManager::isCreated() && !TextureManager::isZombie())
      renderFrame(false, true);
}

// ---------------------------------------------------------------------------
// Dirty rectangles

void GuiCanvas::addDirtyRect(S32 x, S32 y, S32 width, S32 height)
{
   const RectI added(x, y, width, height);
   // A width of 0 means nothing is dirty yet, the state takeDirtyUnion leaves behind.
   if (mDirtyThisFrame.extent.x == 0)
   {
      mDirtyThisFrame = added;
      return;
   }
   // One rectangle has to enclose both: 10 x 10 at (0, 0) joined with 10 x 10 at (50, 50) becomes
   // 60 x 60 at (0, 0), the untouched space between them included.
   const S32 left = std::min(mDirtyThisFrame.point.x, x);
   const S32 top = std::min(mDirtyThisFrame.point.y, y);
   const S32 right = std::max(mDirtyThisFrame.point.x + mDirtyThisFrame.extent.x, x + width);
   const S32 bottom = std::max(mDirtyThisFrame.point.y + mDirtyThisFrame.extent.y, y + height);
   mDirtyThisFrame = RectI(left, top, right - left, bottom - top);
}

void GuiCanvas::reset()
{
   const RectI whole(mPosition, mExtent);
   mDirtyTwoFramesAgo = whole;
   mDirtyLastFrame = whole;
   mDirtyThisFrame = whole;
}

RectI GuiCanvas::takeDirtyUnion()
{
   // Corners count even for an empty rectangle.
   const RectI* rects[3] = {&mDirtyTwoFramesAgo, &mDirtyLastFrame, &mDirtyThisFrame};
   S32 left = rects[0]->point.x;
   S32 top = rects[0]->point.y;
   S32 right = left + rects[0]->extent.x;
   S32 bottom = top + rects[0]->extent.y;
   for (const RectI* rect : rects)
   {
      left = std::min(left, rect->point.x);
      top = std::min(top, rect->point.y);
      right = std::max(right, rect->point.x + rect->extent.x);
      bottom = std::max(bottom, rect->point.y + rect->extent.y);
   }
   // Each rectangle ages by one frame, so a change is drawn again in the two following frames,
   // when the buffer drawn into may still hold an older picture.
   mDirtyTwoFramesAgo = mDirtyLastFrame;
   mDirtyLastFrame = mDirtyThisFrame;
   mDirtyThisFrame = RectI(0, 0, 0, 0);
   return RectI(left, top, right - left, bottom - top);
}

// ---------------------------------------------------------------------------
// Layers

GuiControl* GuiCanvas::getContent()
{
   return layerAt(0);
}

void GuiCanvas::focusFirstTabStop(GuiControl* control)
{
   // A control without a tab stop leaves the first responder as it was.
   if (GuiControl* stop = control->firstTabStop())
      stop->setFirstResponder();
}

void GuiCanvas::rebuildAccelerators(bool belowTopLayer)
{
   // Each entry's safe pointer gives its note back to its control, whose
   // note list holds the newest first: dropped newest first, every note is
   // found at the head, where front to back would walk past all the later
   // ones, a cost that grows with the square of a menu bar's entries.
   while (!mAccelerators.empty())
      mAccelerators.pop_back();
   // The walk goes by ids, not by the live child list, because registering can change the layers;
   // one that is gone by its turn is skipped.
   Vector<SimId> ids;
   childIdSnapshot(ids);
   for (U32 i = ids.count(); i-- > 0;)
   {
      GuiControl* layer = liveChild(ids[i]);
      if (!layer)
         continue;
      layer->registerAccelerators();
      // Without belowTopLayer only the topmost live layer registers. With it the walk goes on
      // downwards and ends after the first modal layer, so nothing beneath that one answers to
      // keys.
      if (!belowTopLayer || !isRegistered() || !isLive(layer) || isModal(layer))
         return;
   }
}

void GuiCanvas::setContent(GuiControl* control)
{
   DeferredDestructionScope scope;
   if (!control || control == getContent())
      return;
   // Putting the old layers away and moving the focus can delete the new content; held then turns
   // null and the method stops.
   const SafeObjectPtr held(control);
   // The old content and the other layer-0 dialogs go to sleep in GuiGroup.
   walkChildren([&](GuiControl* layer) {
      // Children with another layer number stay on the canvas, above the new content.
      if (layer != control && layer->getLayer() == 0)
         Sim::guiGroup()->addObject(layer);
   });
   if (!isRegistered() || !held)
      return;
   focusFirstTabStop(control);
   if (!held)
      return;
   if (mObjects.isEmpty() || layerAt(0) != control)
   {
      addObject(control);
      // A control whose wake failed is gone; one a script took away is elsewhere.
      if (!isRegistered() || !held || control->getGroup() != this)
         return;
      // The content has to be child 0, below the dialogs that stayed, because getContent and the
      // drawing order both go by position.
      if (mObjects.count() >= 2)
         reorderChild(control, layerAt(0));
   }
   reset();
   // A non-modal dialog may still lie on top, and the content's accelerators should work beneath
   // it, so the walk is allowed below the top layer.
   rebuildAccelerators(true);
   if (!isRegistered())
      return;
   retestMouseOver();
   if (isRegistered())
      fitLayersToWindow();
}

void GuiCanvas::pushDialog(GuiControl* control, S32 layer)
{
   DeferredDestructionScope scope;
   if (!control)
      return;
   const SafeObjectPtr held(control);
   // Set before the search below, which sorts the dialog in by its layer number.
   control->setLayer(layer);
   addObject(control);
   if (!isRegistered() || !held || control->getGroup() != this)
      return;
   // The dialog goes just below the first child with a higher number. Pushing layer 1 onto
   // children with layers 0, 1 and 5 gives 0, 1, 1, 5, the new one third.
   for (U32 i = 0; i < mObjects.count(); ++i)
   {
      GuiControl* child = layerAt(i);
      if (child->getLayer() > layer)
      {
         reorderChild(control, child);
         break;
      }
   }
   // The dialog is already in place when it hears of the push. Its handler may close or delete it,
   // so the same three tests are made again.
   control->onDialogPush();
   if (!isRegistered() || !held || control->getGroup() != this)
      return;
   focusFirstTabStop(control);
   if (!isRegistered())
      return;
   reset();
   rebuildAccelerators(false);
   if (!isRegistered())
      return;
   retestMouseOver();
   if (held && isModal(control))
      Input::pushCursorShape(0);
}

void GuiCanvas::popDialog(GuiControl* control)
{
   DeferredDestructionScope scope;
   if (mObjects.isEmpty())
      return;
   if (control)
   {
      if (isModal(control))
         Input::popCursorShape();
      if (control->getGroup() != this)
         return;
   }
   else
   {
      // Without an argument the topmost layer is closed.
      control = topLayer();
   }
   // onDialogPop may delete the dialog or move it elsewhere; only one that is still a child here
   // is handed to the GUI group, which takes it off the canvas.
   const SafeObjectPtr held(control);
   control->onDialogPop();
   if (held && control->getGroup() == this)
      Sim::guiGroup()->addObject(control);
   if (!isRegistered())
      return;
   // The focus goes back to the responder the new top layer kept. With no layer left the canvas
   // has no responder.
   if (GuiControl* top = topLayer())
   {
      if (GuiControl* responder = top->getFirstResponder())
         responder->setFirstResponder();
   }
   else
   {
      setFirstResponderChild(nullptr);
   }
   if (!isRegistered())
      return;
   reset();
   rebuildAccelerators(false);
   if (isRegistered())
      retestMouseOver();
}

void GuiCanvas::popLayer(S32 layer)
{
   // Searches from the top, so only the highest dialog with this number closes. It must return at
   // once, since popDialog changes the list being walked.
   for (U32 i = mObjects.count(); i-- > 0;)
   {
      GuiControl* child = layerAt(i);
      if (child->getLayer() == layer)
      {
         popDialog(child);
         return;
      }
   }
}

// ---------------------------------------------------------------------------
// Cursor

void GuiCanvas::setCursor(GuiCursor* cursor)
{
   mDefaultCursor = cursor;
   if (mCursorVisible)
      Platform::showSystemCursor(false);
}

void GuiCanvas::enableCursor(bool on)
{
   mCursorOn = on;
   // Mouse events are refused while the cursor is off, so the control under it is forgotten,
   // without a call to its onMouseLeave.
   if (!on)
      mMouseControl = nullptr;
}

void GuiCanvas::setCursorPos(const Point2I& point)
{
   // Stored here as well as sent to the window system, so getCursorPos gives the new point at
   // once.
   mCursorPt = Point2F(F32(point.x), F32(point.y));
   Platform::warpCursor(point.x, point.y);
}

Point2I GuiCanvas::getCursorPos()
{
   return truncated(mCursorPt);
}

void GuiCanvas::showCursor(bool show)
{
   mCursorVisible = show;
   Platform::showSystemCursor(show);
}

// ---------------------------------------------------------------------------
// Keyboard

void GuiCanvas::setFirstResponderChild(GuiControl* control)
{
   // The base call can delete the old responder, hence the safe pointer. It is told of the loss
   // only if it still exists and was really replaced.
   const SafeObjectPtr old(getFirstResponder());
   GuiControl::setFirstResponderChild(control);
   GuiControl* oldResponder = old.getAs<GuiControl>();
   if (oldResponder && oldResponder != getFirstResponder())
      oldResponder->onLoseFirstResponder();
}

bool GuiCanvas::tabToNext()
{
   GuiControl* top = topLayer();
   if (!top)
      return false;
   GuiControl* current = getFirstResponder();
   // Goes on from the current stop and wraps round to the first when none follows. A lone stop
   // leads back to itself, which counts as failure and leaves the key to the accelerators.
   GuiControl* stop = top->nextTabStop(current, true);
   if (!stop)
      stop = top->firstTabStop();
   if (!stop || stop == current)
      return false;
   stop->setFirstResponder();
   return true;
}

bool GuiCanvas::tabToPrevious()
{
   GuiControl* top = topLayer();
   if (!top)
      return false;
   GuiControl* current = getFirstResponder();
   // Mirrors tabToNext, wrapping round to the last stop.
   GuiControl* stop = top->previousTabStop(current, true);
   if (!stop)
      stop = top->lastTabStop(true);
   if (!stop || stop == current)
      return false;
   stop->setFirstResponder();
   return true;
}

void GuiCanvas::addAccelerator(GuiControl* control, S32 index, U32 keyCode, U32 modifiers)
{
   if (!control || keyCode == 0)
      return;
   // The entry lasts until the next rebuildAccelerators; index is handed back to the control so
   // that it knows which of its accelerators was pressed.
   mAccelerators.push_back(Accelerator{SafeObjectPtr(control), index, keyCode, modifiers});
}

const GuiCanvas::Accelerator* GuiCanvas::findAccelerator(U32 keyCode, U32 modifiers) const
{
   // An entry whose control is gone never matches.
   for (const Accelerator& entry : mAccelerators)
   {
      // Modifiers must match exactly, so Ctrl+Shift+S does not run an entry for Ctrl+S. Layers
      // register from the top down, so when two use the same keys the upper layer's entry is found
      // first.
      if (entry.keyCode == keyCode && entry.modifiers == modifiers && entry.control)
         return &entry;
   }
   return nullptr;
}

bool GuiCanvas::runAcceleratorDown(U32 keyCode, U32 modifiers)
{
   const Accelerator* entry = findAccelerator(keyCode, modifiers);
   if (!entry)
      return false;
   // The command may change the layers and so the table: the entry is
   // copied out first.
   const SafeObjectPtr control = entry->control;
   const S32 index = entry->index;
   control.getAs<GuiControl>()->onAcceleratorDown(index);
   return true;
}

bool GuiCanvas::runAcceleratorUp(U32 keyCode, U32 modifiers)
{
   const Accelerator* entry = findAccelerator(keyCode, modifiers);
   if (!entry)
      return false;
   // Copied out as in runAcceleratorDown, because the call can replace the table that entry points
   // into.
   const SafeObjectPtr control = entry->control;
   const S32 index = entry->index;
   control.getAs<GuiControl>()->onAcceleratorUp(index);
   return true;
}

bool GuiCanvas::handleKeyEvent(const InputEvent& event)
{
   // Only the key fields are written; the mouse point and click count stay as the last mouse event
   // left them.
   mLastEvent.ascii = event.ascii;
   mLastEvent.modifier = event.modifier;
   mLastEvent.keyCode = U8(event.objInst);
   const U32 match = widenModifiers(event.modifier);
   // A press goes to the first responder, then to Tab handling, then to the accelerators, and
   // stops at the first that takes it. A release follows the same order without Tab.
   switch (event.action)
   {
   case InputAction::Make:
      if (GuiControl* responder = getFirstResponder())
      {
         if (responder->onKeyDown(mLastEvent))
            return true;
      }
      // The responder may have taken the canvas away; the key then counts as handled and nothing
      // more is touched.
      if (!isRegistered())
         return true;
      if (isCursorOn() && event.objInst == KeyCode::Tab && !mObjects.isEmpty())
      {
         // Ctrl+Tab and Alt+Tab are left to the accelerators.
         if (event.modifier & InputModifier::Shift)
         {
            if (tabToPrevious())
               return true;
         }
         else if (event.modifier == 0)
         {
            if (tabToNext())
               return true;
         }
      }
      return runAcceleratorDown(event.objInst, match);
   case InputAction::Break:
      if (GuiControl* responder = getFirstResponder())
      {
         if (responder->onKeyRelease(mLastEvent))
            return true;
      }
      if (!isRegistered())
         return true;
      return runAcceleratorUp(event.objInst, match);
   case InputAction::Repeat:
      // The reverse of a first press: a held key repeats its accelerator, and the responder gets
      // it only when no accelerator matches.
      if (!runAcceleratorDown(event.objInst, match))
      {
         if (GuiControl* responder = getFirstResponder())
            responder->onKeyAutoRepeat(mLastEvent);
      }
      return true;
   default:
      return false;
   }
}

// ---------------------------------------------------------------------------
// Mouse

bool GuiCanvas::handleInputEvent(const InputEvent& event)
{
   DeferredDestructionScope scope;
   // The first responder sees the event before it is routed, mouse buttons and wheel included, and
   // can end it by returning true.
   if (GuiControl* responder = getFirstResponder())
   {
      if (responder->onInputEvent(event) || !isRegistered())
         return true;
   }
   if (event.deviceType == InputDeviceType::Keyboard)
      return handleKeyEvent(event);
   if (event.deviceType == InputDeviceType::Mouse)
      return handleMouseEvent(event);
   return false;
}

bool GuiCanvas::handleMouseEvent(const InputEvent& event)
{
   if (!mCursorOn)
      return false;
   mLastEvent.modifier = event.modifier;
   switch (event.objType)
   {
   case InputObjectType::Button:
   {
      mLastEvent.mousePoint = truncated(mCursorPt);
      // Kept so that handleAbsoluteMouseMove can tell when the mouse has gone too far for a double
      // click.
      mLastDownPt = mCursorPt;
      bool* lastFlags[3] = {&mLeftLast, &mRightLast, &mMiddleLast};
      if (event.objInst < KeyCode::MouseLeft || event.objInst > KeyCode::MouseMiddle)
         return false;
      // The flags above and the branches below share this numbering: 0 left, 1 right, 2 middle.
      const U32 button = event.objInst - KeyCode::MouseLeft;
      if (event.action == InputAction::Make)
      {
         const U32 now = Platform::virtualTimeMs();
         bool& last = *lastFlags[button];
         // Each press is timed from the one before it, not from the first. With a limit of 500,
         // presses of one button at 0, 200 and 400 ms count 1, 2 and 3, and one at 1000 ms starts
         // again at 1. A flag cleared by moving away starts the count again too.
         if (last)
            mClickCount = now - mLastDownTime > mDoubleClickTime ? 1 : U8(mClickCount + 1);
         else
         {
            last = true;
            mClickCount = 1;
         }
         mLastDownTime = now;
         mLastEvent.mouseClickCount = mClickCount;
         if (button == 0)
            dispatchMouseDown(mLastEvent);
         else if (button == 1)
            dispatchRightMouseDown(mLastEvent);
         else
            dispatchMiddleMouseDown(mLastEvent);
      }
      else if (event.action == InputAction::Break)
      {
         if (button == 0)
            dispatchMouseUp(mLastEvent);
         else if (button == 1)
            dispatchRightMouseUp(mLastEvent);
         else
            dispatchMiddleMouseUp(mLastEvent);
      }
      return true;
   }
   case InputObjectType::XAxis:
   case InputObjectType::YAxis:
   {
      const bool horizontal = event.objType == InputObjectType::XAxis;
      F32& coordinate = horizontal ? mCursorPt.x : mCursorPt.y;
      const S32 old = S32(coordinate);
      const S32 moved = clampedPixel(coordinate + mCursorSpeed * event.fValue, horizontal ? mExtent.x : mExtent.y, old);
      coordinate = F32(moved);
      // Whole pixels are kept, so 10 + 0.5 is 10 again; a step that stays within its pixel, or is
      // stopped at the edge, dispatches no motion.
      if (moved == old)
         return true;
      mLastEvent.mousePoint = truncated(mCursorPt);
      // During playback the motion comes from the journal, so the system pointer is taken along to
      // the same place.
      if (Game && Game->isJournalPlaying())
         Platform::warpCursor(mLastEvent.mousePoint.x, mLastEvent.mousePoint.y);
      dispatchPointerMotion(mLastEvent);
      return true;
   }
   case InputObjectType::ZAxis:
      mLastEvent.mousePoint = truncated(mCursorPt);
      // A value of 0 counts as up.
      if (event.fValue >= 0.0f)
         dispatchMouseWheelUp(mLastEvent);
      else
         dispatchMouseWheelDown(mLastEvent);
      // The action maps see the wheel too.
      return false;
   default:
      return false;
   }
}

void GuiCanvas::handleAbsoluteMouseMove(const MouseMotionEvent& event)
{
   DeferredDestructionScope scope;
   if (!mCursorOn)
      return;
   mLastEvent.modifier = event.modifier;
   // Goes the fraction mCursorSpeed of the way to the reported point: from 100 towards 200, a
   // speed of 1 gives 200 and 0.5 gives 150.
   mCursorPt.x += (F32(event.xPos) - mCursorPt.x) * mCursorSpeed;
   mCursorPt.y += (F32(event.yPos) - mCursorPt.y) * mCursorSpeed;
   // The point is held within the canvas only when this variable reads false; otherwise it may lie
   // outside. In the clamped case a NaN coordinate becomes 0.
   if (!Con::readBoolVariable("$pref::Gui::noClampKorvalCursorToWindow", true))
   {
      mCursorPt.x = F32(clampedPixel(mCursorPt.x, mExtent.x, 0));
      mCursorPt.y = F32(clampedPixel(mCursorPt.y, mExtent.y, 0));
   }
   mLastEvent.mousePoint = truncated(mCursorPt);
   // Beyond this distance from where a button last went down or up, the next press of any button
   // counts as a first click.
   if (std::abs(S32(mLastDownPt.x - mCursorPt.x)) > mDoubleClickWidth ||
       std::abs(S32(mLastDownPt.y - mCursorPt.y)) > mDoubleClickHeight)
   {
      mLeftLast = false;
      mRightLast = false;
      mMiddleLast = false;
   }
   dispatchPointerMotion(mLastEvent);
}

void GuiCanvas::dispatchPointerMotion(const GuiEventInfo& event)
{
   // One handler is called per motion: with several buttons held, left wins over right and right
   // over middle.
   if (mLeftButtonDown)
      dispatchMouseDragged(event);
   else if (mRightButtonDown)
      dispatchRightMouseDragged(event);
   else if (mMiddleButtonDown)
      dispatchMiddleMouseDragged(event);
   else
      dispatchMouseMove(event);
}

void GuiCanvas::setDoubleClickMoveBuffer(S32 width, S32 height)
{
   mDoubleClickWidth = width;
   mDoubleClickHeight = height;
}

void GuiCanvas::updateMouseOverControl(const GuiEventInfo& event)
{
   if (mObjects.isEmpty())
   {
      mMouseControl = nullptr;
      return;
   }
   GuiControl* hit = findHitControl(event.mousePoint, -1);
   GuiControl* old = getMouseControl();
   if (hit == old)
      return;
   const SafeObjectPtr heldHit(hit);
   // The leave comes before the change is recorded, so during it getMouseControl still returns the
   // old control. The new one is recorded before its enter call for the same reason.
   if (old)
      old->onMouseLeave(event);
   // The leave may have deleted the control under the cursor.
   if (!isRegistered() || !heldHit)
   {
      mMouseControl = nullptr;
      return;
   }
   mMouseControl = hit;
   hit->onMouseEnter(event);
}

void GuiCanvas::retestMouseOver()
{
   updateMouseOverControl(eventAtCursor());
}

void GuiCanvas::trackMouseOverWhileLocked(const GuiEventInfo& event)
{
   GuiControl* hit = findHitControl(event.mousePoint, -1);
   GuiControl* over = getMouseControl();
   if (hit == over)
      return;
   const SafeObjectPtr heldHit(hit);
   GuiControl* holder = getMouseLockHolder();
   // While the mouse is locked only the holder hears of enter and leave, so it can follow whether
   // the mouse is over it. Other controls are merely recorded as being under the mouse.
   if (over == holder)
      holder->onMouseLeave(event);
   else if (hit == holder)
      holder->onMouseEnter(event);
   // Read through the safe pointer, because the handler may have deleted the control; the record
   // is then null.
   mMouseControl = heldHit.get();
}

void GuiCanvas::acquireMouseLock(GuiControl* control)
{
   // The first holder keeps the lock; a request made meanwhile is ignored.
   if (getMouseLockHolder())
      return;
   mMouseLockHolder = control;
   GuiControl* over = getMouseControl();
   // Events now go to the holder, so the control under the mouse is told that the mouse has left.
   if (over && over != control)
      over->onMouseLeave(eventAtCursor());
}

void GuiCanvas::releaseMouseLock(GuiControl* control)
{
   if (!control || control != getMouseLockHolder())
      return;
   GuiControl* hit = findHitControl(truncated(mCursorPt), -1);
   // The control now under the mouse was only recorded while the lock lasted, so it gets its enter
   // call here. If the mouse is still over the holder there is nothing to announce.
   if (hit != control)
   {
      mMouseControl = hit;
      mMouseControlClicked = false;
      hit->onMouseEnter(eventAtCursor());
   }
   // Compared again, because the enter call may already have changed the holder.
   if (mMouseLockHolder.get() == control)
      mMouseLockHolder = nullptr;
}

GuiControl* GuiCanvas::mouseTarget(const GuiEventInfo& event)
{
   // The holder gets the event wherever the mouse is. Otherwise the control under the mouse is
   // looked up afresh, which sends any enter and leave before the event itself.
   if (GuiControl* holder = getMouseLockHolder())
      return holder;
   updateMouseOverControl(event);
   return isRegistered() ? getMouseControl() : nullptr;
}

void GuiCanvas::dispatchMouseDown(const GuiEventInfo& event)
{
   // Stays set until dispatchMouseUp; meanwhile dispatchPointerMotion turns motion into drags.
   mLeftButtonDown = true;
   if (GuiControl* holder = getMouseLockHolder())
   {
      holder->onMouseDown(event);
   }
   else
   {
      // Layers from the top down: an inactive, non-modal hit lets the press
      // through to the layer below.
      Vector<SimId> ids;
      childIdSnapshot(ids);
      for (U32 i = ids.count(); i-- > 0;)
      {
         GuiControl* layer = liveChild(ids[i]);
         if (!layer)
            continue;
         // Each layer is searched in its own coordinates: the canvas point (110, 60) is (10, 10)
         // in a layer at (100, 50).
         GuiControl* hit = layer->findHitControl(event.mousePoint - layer->getPosition(), -1);
         // A modal hit takes the press even while inactive, which keeps it from the layers below.
         if (hit->isActive() || isModal(hit))
         {
            hit->onMouseDown(event);
            break;
         }
      }
   }
   if (isRegistered() && getMouseControl())
      mMouseControlClicked = true;
}

void GuiCanvas::dispatchMouseUp(const GuiEventInfo& event)
{
   // Cleared before the handler runs, so motion dispatched from within it is no longer a drag.
   mLeftButtonDown = false;
   if (GuiControl* target = mouseTarget(event))
      target->onMouseUp(event);
}

void GuiCanvas::dispatchRightMouseDown(const GuiEventInfo& event)
{
   mRightButtonDown = true;
   // Unlike a left press, this goes to a single target and is not passed down through the layers
   // when that one is inactive.
   if (GuiControl* target = mouseTarget(event))
      target->onRightMouseDown(event);
}

void GuiCanvas::dispatchRightMouseUp(const GuiEventInfo& event)
{
   mRightButtonDown = false;
   if (GuiControl* target = mouseTarget(event))
      target->onRightMouseUp(event);
}

void GuiCanvas::dispatchMiddleMouseDown(const GuiEventInfo& event)
{
   mMiddleButtonDown = true;
   if (GuiControl* target = mouseTarget(event))
      target->onMiddleButtonDown(event);
}

void GuiCanvas::dispatchMiddleMouseUp(const GuiEventInfo& event)
{
   mMiddleButtonDown = false;
   if (GuiControl* target = mouseTarget(event))
      target->onMiddleButtonUp(event);
}

void GuiCanvas::dispatchMouseWheelUp(const GuiEventInfo& event)
{
   // The wheel also goes to the lock holder first, even when the mouse is over another control.
   if (GuiControl* target = mouseTarget(event))
      target->onMouseWheelUp(event);
}

void GuiCanvas::dispatchMouseWheelDown(const GuiEventInfo& event)
{
   if (GuiControl* target = mouseTarget(event))
      target->onMouseWheelDown(event);
}

// Shared by the plain move and the three drags. A call through the member pointer still reaches a
// subclass's override.
void GuiCanvas::dispatchMotion(void (GuiControl::*handler)(const GuiEventInfo&), const GuiEventInfo& event)
{
   if (getMouseLockHolder())
   {
      // The enter or leave sent here can end the lock or delete the holder, so the holder is asked
      // for again; if none is left, the motion is dropped.
      trackMouseOverWhileLocked(event);
      if (GuiControl* holder = getMouseLockHolder())
         (holder->*handler)(event);
   }
   else if (GuiControl* target = mouseTarget(event))
   {
      (target->*handler)(event);
   }
}

void GuiCanvas::dispatchMouseMove(const GuiEventInfo& event)
{
   dispatchMotion(&GuiControl::onMouseMove, event);
}

void GuiCanvas::dispatchMouseDragged(const GuiEventInfo& event)
{
   dispatchMotion(&GuiControl::onMouseDragged, event);
}

void GuiCanvas::dispatchRightMouseDragged(const GuiEventInfo& event)
{
   dispatchMotion(&GuiControl::onRightMouseDragged, event);
}

void GuiCanvas::dispatchMiddleMouseDragged(const GuiEventInfo& event)
{
   // Reached from dispatchPointerMotion only while the middle button is held and neither left nor
   // right is.
   dispatchMotion(&GuiControl::onMiddleButtonDragged, event);
}
