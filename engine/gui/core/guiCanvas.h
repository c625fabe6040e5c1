// GuiCanvas: the root of the control tree, which puts the tree on the window,
// keeps the frame's dirty rectangles, the layer stack (content and dialogs),
// the mouse lock, the cursor and the accelerator table, and routes every input
// event the application offers it. A control reaches it through
// GuiControl::getCanvas(), which is null while the control's tree has no
// canvas at its root; the application reaches the one "Canvas" through its
// services (ApplicationCanvas).
//
// Controls may delete themselves, their dialog or the content inside any
// handler the canvas calls: the canvas's entries open a deferred-destruction
// scope, its hover control, mouse-over control, lock holder and accelerator
// entries are safe pointers, and nothing is used after a handler without a
// check that it is still registered.
#pragma once

#include "gui/core/guiControl.h"
#include "platform/applicationCanvas.h"

#include <deque>

class GuiCursor;

class GuiCanvas : public GuiControl, public ApplicationCanvas
{
   DECLARE_SCRIPT_CLASS(GuiCanvas, GuiControl);

public:
   GuiCanvas();
   ~GuiCanvas() override;

   GuiCanvas* asCanvas() override { return this; }
   void onUnregister() override;
   void setFirstResponderChild(GuiControl* control) override;

   // The application's view.
   void renderFrame(bool preRenderOnly, bool swapBuffers) override;
   void reset() override;
   bool handleInputEvent(const InputEvent& event) override;
   void handleAbsoluteMouseMove(const MouseMotionEvent& event) override;
   Point2I getExtent() const override { return GuiControl::getExtent(); }

   // Frame and dirty rectangles, in canvas pixels.
   virtual void repaint();
   virtual void addDirtyRect(S32 x, S32 y, S32 width, S32 height);
   virtual RectI takeDirtyUnion();
   virtual void swapBuffers();
   virtual void renderFront(bool frontOnly) { mFrontBufferOnly = frontOnly; }

   // Layers: child 0 is the content, dialogs above it by layer.
   virtual void setContent(GuiControl* control);
   virtual GuiControl* getContent();
   virtual void pushDialog(GuiControl* control, S32 layer);
   // Null pops the top layer.
   virtual void popDialog(GuiControl* control);
   virtual void popLayer(S32 layer);

   // Cursor.
   virtual void setCursor(GuiCursor* cursor);
   virtual bool isCursorOn() { return mCursorOn; }
   virtual void enableCursor(bool on);
   virtual void setCursorPos(const Point2I& point);
   virtual Point2I getCursorPos();
   virtual void showCursor(bool show);
   virtual bool isPlatformCursorShown() { return mCursorVisible; }
   void setCursorSpeed(F32 speed) { mCursorSpeed = speed; }
   GuiCursor* getDefaultCursor() const;

   // Mouse routing.
   virtual void updateMouseOverControl(const GuiEventInfo& event);
   virtual void retestMouseOver();
   virtual void acquireMouseLock(GuiControl* control);
   virtual void releaseMouseLock(GuiControl* control);
   virtual GuiControl* getMouseControl() { return mMouseControl.getAs<GuiControl>(); }
   virtual GuiControl* getMouseLockHolder() { return mMouseLockHolder.getAs<GuiControl>(); }
   virtual bool isLeftButtonHeld() { return mLeftButtonDown; }
   virtual bool isRightButtonHeld() { return mRightButtonDown; }
   virtual void trackMouseOverWhileLocked(const GuiEventInfo& event);
   virtual void dispatchMouseUp(const GuiEventInfo& event);
   virtual void dispatchMouseDown(const GuiEventInfo& event);
   virtual void dispatchMouseMove(const GuiEventInfo& event);
   virtual void dispatchMouseDragged(const GuiEventInfo& event);
   virtual void dispatchRightMouseDown(const GuiEventInfo& event);
   virtual void dispatchRightMouseUp(const GuiEventInfo& event);
   virtual void dispatchRightMouseDragged(const GuiEventInfo& event);
   virtual void dispatchMiddleMouseDown(const GuiEventInfo& event);
   virtual void dispatchMiddleMouseUp(const GuiEventInfo& event);
   virtual void dispatchMiddleMouseDragged(const GuiEventInfo& event);
   virtual void dispatchMouseWheelUp(const GuiEventInfo& event);
   virtual void dispatchMouseWheelDown(const GuiEventInfo& event);
   // Multiple clicks: the time between presses and how far the cursor may move.
   void setDoubleClickDelay(U32 ms) { mDoubleClickTime = ms; }
   void setDoubleClickMoveBuffer(S32 width, S32 height);

   // Keyboard.
   virtual bool tabToNext();
   virtual bool tabToPrevious();
   // Keys that trigger controls; the first matching entry wins.
   virtual void addAccelerator(GuiControl* control, S32 index, U32 keyCode, U32 modifiers);

   // Whether the tick-clock answer of the last frame drew a tooltip.
   bool isTooltipShown() const { return mTooltipShown; }

private:
   struct Accelerator
   {
      SafeObjectPtr control;
      S32 index;
      U32 keyCode;
      U32 modifiers;
   };

   // Frame step 3: the canvas takes the window's size and every layer is
   // fitted to it; nothing while the window has no size.
   void fitLayersToWindow();
   void renderTooltip();
   // Empties the table and registers the layers' accelerators from the top
   // down, stopping after the first modal layer (or after all of them).
   void rebuildAccelerators(bool belowTopLayer);
   bool handleKeyEvent(const InputEvent& event);
   bool handleMouseEvent(const InputEvent& event);
   bool runAcceleratorDown(U32 keyCode, U32 modifiers);
   bool runAcceleratorUp(U32 keyCode, U32 modifiers);
   const Accelerator* findAccelerator(U32 keyCode, U32 modifiers) const;
   void dispatchPointerMotion(const GuiEventInfo& event);
   // Moves and drags: the lock holder after the locked mouse-over tracking,
   // or the mouse-over control.
   void dispatchMotion(void (GuiControl::*handler)(const GuiEventInfo&), const GuiEventInfo& event);
   // The lock holder, or the mouse-over control after the hit test.
   GuiControl* mouseTarget(const GuiEventInfo& event);
   GuiControl* topLayer() const;
   GuiControl* layerAt(U32 index) const;
   GuiEventInfo eventAtCursor() const;
   // Sets the layer's first responder when it has a tab stop.
   static void focusFirstTabStop(GuiControl* control);
   static bool isLive(GuiControl* control) { return control && control->isRegistered(); }

   RectI mDirtyTwoFramesAgo;
   RectI mDirtyLastFrame;
   RectI mDirtyThisFrame;
   F32 mCursorSpeed = 1.0f;
   bool mCursorOn = true;
   bool mCursorVisible = true;
   bool mFrontBufferOnly = false;
   Point2F mCursorPt = Point2F(0.0f, 0.0f);
   Point2I mLastCursorPt = Point2I(0, 0);
   SafeObjectPtr mDefaultCursor;
   SafeObjectPtr mLastCursor;
   bool mLastCursorOn = false;
   SafeObjectPtr mMouseLockHolder;
   SafeObjectPtr mMouseControl;
   bool mMouseControlClicked = false;
   bool mLeftButtonDown = false;
   bool mRightButtonDown = false;
   bool mMiddleButtonDown = false;
   GuiEventInfo mLastEvent;
   U8 mClickCount = 0;
   U32 mLastDownTime = 0;
   bool mLeftLast = false;
   bool mMiddleLast = false;
   bool mRightLast = false;
   Point2F mLastDownPt = Point2F(0.0f, 0.0f);
   S32 mDoubleClickWidth;
   S32 mDoubleClickHeight;
   U32 mDoubleClickTime;
   // A deque, since growing never copies the entries: a copied safe pointer
   // is one more note to find and drop in its control's list.
   std::deque<Accelerator> mAccelerators;
   U32 mHoverStart;
   SafeObjectPtr mHoverControl;
   Point2I mHoverPos;
   bool mTooltipShown = false;
   U32 mHoverLeftTime;
};
