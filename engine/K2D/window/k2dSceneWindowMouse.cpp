// The scene window's mouse: the canvas's events become callbacks on the window
// (in world coordinates) and on the scene objects under the pointer, with
// enter and leave worked out against the objects of the previous event;
// objects that locked the mouse take every event. Script callbacks may delete
// the objects, the scene or the window itself, so every walk goes over a
// snapshot and stops when the window is gone.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>


// --- The canvas's events ------------------------------------------------------------

void k2dSceneWindow::onMouseDown(const GuiEventInfo& event)
{
   // The lock is settled before the callbacks run. A callback may delete this window, so the
   // handler has nothing left to do once dispatchMouseEvent() returns.
   if (mLockMouse)
      lockMouse();
   dispatchMouseEvent("onMouseDown", event);
}

void k2dSceneWindow::onMouseUp(const GuiEventInfo& event)
{
   if (mLockMouse)
      unlockMouse();
   dispatchMouseEvent("onMouseUp", event);
}

void k2dSceneWindow::onMouseMove(const GuiEventInfo& event)
{
   dispatchMouseEvent("onMouseMove", event);
}

void k2dSceneWindow::onMouseDragged(const GuiEventInfo& event)
{
   dispatchMouseEvent("onMouseDragged", event);
}

void k2dSceneWindow::onRightMouseDown(const GuiEventInfo& event)
{
   if (mLockMouse)
      lockMouse();
   dispatchMouseEvent("onRightMouseDown", event);
}

void k2dSceneWindow::onRightMouseUp(const GuiEventInfo& event)
{
   if (mLockMouse)
      unlockMouse();
   dispatchMouseEvent("onRightMouseUp", event);
}

void k2dSceneWindow::onRightMouseDragged(const GuiEventInfo& event)
{
   dispatchMouseEvent("onRightMouseDragged", event);
}

bool k2dSceneWindow::onMouseWheelUp(const GuiEventInfo& event)
{
   Parent::onMouseWheelUp(event);
   // The parent's handler runs first and may take the window out of the simulation, so
   // registration is checked before any callback. The event counts as handled whether or not a
   // callback ran.
   if (isRegistered())
      dispatchMouseEvent("onMouseWheelUp", event);
   return true;
}

bool k2dSceneWindow::onMouseWheelDown(const GuiEventInfo& event)
{
   Parent::onMouseWheelDown(event);
   if (isRegistered())
      dispatchMouseEvent("onMouseWheelDown", event);
   return true;
}

void k2dSceneWindow::onMouseEnter(const GuiEventInfo& event)
{
   // Enter and leave of the window skip dispatchMouseEvent(), so mUseWindowMouseEvents doesn't
   // silence them and scene objects don't hear them. Objects get their own enter and leave from
   // dispatchObjectMouseEvent().
   raiseWindowMouseEvent("onMouseEnter", event);
}

void k2dSceneWindow::onMouseLeave(const GuiEventInfo& event)
{
   raiseWindowMouseEvent("onMouseLeave", event);
}

// --- Dispatch -----------------------------------------------------------------------

void k2dSceneWindow::dispatchMouseEvent(const char* name, const GuiEventInfo& event)
{
   if (mUseWindowMouseEvents)
      raiseWindowMouseEvent(name, event);
   // With both flags set, one event reaches the window first and then the objects. The window's
   // callback may have removed the window, hence the second look at registration.
   if (mUseObjectMouseEvents && isRegistered())
      dispatchObjectMouseEvent(name, event);
}

Point2F k2dSceneWindow::eventWorldPoint(const GuiEventInfo& event) const
{
   // There is no scene check here: dispatchObjectMouseEvent() has already returned when the window
   // has no scene.
   const Point2I local = toLocalCoords(event.mousePoint);
   return windowToWorldPoint(Point2F(F32(local.x), F32(local.y)));
}

void k2dSceneWindow::raiseWindowMouseEvent(const char* name, const GuiEventInfo& event)
{
   if (!isRegistered())
      return;
   // The view is refreshed first so that the conversion below uses the camera as it stands now,
   // not as it stood at the last render.
   computeCurrentView();
   const Point2I local = toLocalCoords(event.mousePoint);
   // Without a scene the callback gets window pixels instead of world coordinates. For a window at
   // (100, 50), an event at (300, 200) then arrives as "200.000000 150.000000".
   const Point2F point = getSceneGraph() ? windowToWorldPoint(Point2F(F32(local.x), F32(local.y)))
                                         : Point2F(F32(local.x), F32(local.y));
   char modifiers[16];
   // Large enough for the longest pair: the largest F32 printed with %f takes 47 characters with
   // its sign, so two of them, the space and the terminator make 96.
   char world[96];
   char clicks[16];
   formatString(modifiers, sizeof(modifiers), "%d", S32(event.modifier));
   formatString(world, sizeof(world), "%f %f", F64(point.x), F64(point.y));
   formatString(clicks, sizeof(clicks), "%d", S32(event.mouseClickCount));
   // The count of 4 covers the callback's name and its three arguments. The call comes last
   // because the script may delete this window.
   Con::callScriptMethod(this, 4, name, modifiers, world, clicks);
}

U32 k2dSceneWindow::getMouseOverCount() const
{
   // Entries of deleted objects stay in the list and read as null until the next pick, so they are
   // left out: three recorded with one deleted since gives 2.
   return U32(std::count_if(mMouseOver.begin(), mMouseOver.end(), [](const SafeObjectPtr& held) { return held.get(); }));
}

void k2dSceneWindow::setObjectMouseEventFilter(U32 groups, U32 layers, bool useInvisible)
{
   // The filters are only stored; pickMouseObjects() hands them to the scene at the next object
   // event. An object they now exclude gets its onMouseLeave then, if it still takes mouse events.
   mMouseGroupFilter = groups;
   mMouseLayerFilter = layers;
   mMouseUseInvisible = useInvisible;
}

// --- The pointer in world coordinates ------------------------------------------------

Point2F k2dSceneWindow::getMousePosition()
{
   computeCurrentView();
   GuiCanvas* canvas = getCanvas();
   // Without a canvas there is no cursor to read, and the caller can't tell this (0, 0) from a
   // real position.
   if (!canvas)
      return Point2F(0, 0);
   const Point2I local = toLocalCoords(canvas->getCursorPos());
   const Point2F window(F32(local.x), F32(local.y));
   return getSceneGraph() ? windowToWorldPoint(window) : window;
}

void k2dSceneWindow::setMousePosition(const Point2F& world)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return;
   if (!getSceneGraph())
   {
      Con::printWarning("k2dSceneWindow::setMousePosition() - No scene attached!");
      return;
   }
   const Point2F window = worldToWindowPoint(world);
   // The casts drop the fraction, 10.9 becoming pixel 10, so getMousePosition() may read back a
   // slightly different world point than the one set here.
   canvas->setCursorPos(toGlobalCoords(Point2I(S32(window.x), S32(window.y))));
}
