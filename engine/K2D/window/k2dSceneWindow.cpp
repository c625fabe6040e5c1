// The scene window's life cycle, its scene, its view and transforms, the
// fixed tick that drives camera moves and shakes, and what it does for the
// scene objects as their viewer.
#include "K2D/window/k2dSceneWindow.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/gFont.h"
#include "platform/platformString.h"

#include <algorithm>

// Carries a scene window from registration to removal and keeps its camera's view up to date.
// computeView turns a camera's area and zoom into view bounds and a scale, which it stores in the
// camera; currentView only reads those stored results for the conversions between window and
// world. Ticks advance the clock of a camera move and fade a shake, and interpolation between
// ticks sets the time at which the move is evaluated. The scene is held by a pointer that does not
// own it, and changing it always dismounts the camera first.
DEFINE_SCRIPT_CLASS(k2dSceneWindow);

namespace
{
const char* const DefaultDebugFace = "Lucida Console";
const S32 DefaultDebugFontSize = 12;
} // namespace

k2dSceneWindow::k2dSceneWindow() = default;

k2dSceneWindow::~k2dSceneWindow() = default;

void k2dSceneWindow::declareFields()
{
   Parent::declareFields();
   registerField("lockMouse", TypeBool, fieldOffset(&k2dSceneWindow::mLockMouse));
   registerField("useWindowMouseEvents", TypeBool, fieldOffset(&k2dSceneWindow::mUseWindowMouseEvents));
   registerField("useObjectMouseEvents", TypeBool, fieldOffset(&k2dSceneWindow::mUseObjectMouseEvents));

   // The bits of a mouse callback's modifier mask.
   static const struct
   {
      const char* name;
      S32 value;
   } modifiers[] = {
      {"$EventModifier::LSHIFT", 0x01}, {"$EventModifier::RSHIFT", 0x02}, {"$EventModifier::SHIFT", 0x03},
      {"$EventModifier::LCTRL", 0x04},  {"$EventModifier::RCTRL", 0x08},  {"$EventModifier::CTRL", 0x0c},
      {"$EventModifier::LALT", 0x10},   {"$EventModifier::RALT", 0x20},   {"$EventModifier::ALT", 0x30},
   };
   // The combined masks hold both sides' bits, 0x01 | 0x02 = 0x03 for SHIFT, so a test against one
   // of them matches either key.
   for (const auto& modifier : modifiers)
      Con::writeIntVariable(modifier.name, modifier.value);
}

bool k2dSceneWindow::onAdd()
{
   if (!Parent::onAdd())
      return false;
   setCurrentCameraPosition(0, 0, 100, 75);
   setCurrentCameraZoom(1);
   resetMoveClock(0);
   // The colours passed are the window's own fields, so they keep their values and only the font
   // is set. A missing face does not fail the registration.
   setDebugFont(DefaultDebugFace, DefaultDebugFontSize, mDebugTextColour, mDebugBackgroundColour);
   return true;
}

// The camera mount, the scene and the objects under the pointer are let go before the parent class
// takes its turn.
void k2dSceneWindow::onUnregister()
{
   resetSceneGraph();
   mMouseOver.clear();
   Parent::onUnregister();
}

void k2dSceneWindow::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // Runs after the parent's resize so that the script hears the position and extent the window
   // really took, which may differ from those asked for.
   if (!isRegistered() || !isMethod("onExtentChange"))
      return;
   // Four 32-bit numbers of up to 11 characters, three spaces and the terminator need 48 bytes.
   char text[64];
   formatString(text, sizeof(text), "%d %d %d %d", mPosition.x, mPosition.y, mExtent.x, mExtent.y);
   Con::callScriptMethod(this, 2, "onExtentChange", text);
}

// --- Scene ------------------------------------------------------------------

k2dSceneGraph* k2dSceneWindow::getSceneGraph() const
{
   return mScene.getAs<k2dSceneGraph>();
}

// Clears the objects under the pointer without raising leave callbacks for them. Passing the scene
// already shown still dismounts the camera, and null leaves the window without a scene.
void k2dSceneWindow::setSceneGraph(k2dSceneGraph* scene)
{
   resetSceneGraph();
   mMouseOver.clear();
   mScene = scene;
}

void k2dSceneWindow::resetSceneGraph()
{
   dismountCamera();
   mScene = nullptr;
}

bool k2dSceneWindow::showsScene(const k2dSceneGraph* scene) const
{
   // Without the test for null, a window with no scene would claim to show a null one.
   return scene && getSceneGraph() == scene;
}

// --- View -------------------------------------------------------------------

void k2dSceneWindow::computeView(Camera& camera) const
{
   camera.zoomedArea = camera.area;
   // Zooming keeps the area's centre: at zoom 2 an area from 0 to 100 shrinks by 0.5 to 25 to 75.
   // A zoom of 0 or less yields an extent that is not positive, which the check below replaces
   // with 1 by 1.
   const F32 factor = camera.zoom > 0 ? 1 / camera.zoom : camera.zoom;
   const Point2F extent = camera.area.extent;
   camera.zoomedArea.point.x += (extent.x - extent.x * factor) / 2;
   camera.zoomedArea.point.y += (extent.y - extent.y * factor) / 2;
   camera.zoomedArea.extent = Point2F(extent.x * factor, extent.y * factor);
   if (!(camera.zoomedArea.extent.x > 0 && camera.zoomedArea.extent.y > 0))
      camera.zoomedArea.extent = Point2F(1, 1);

   camera.viewMin = camera.zoomedArea.point;
   camera.viewMax = camera.zoomedArea.point + camera.zoomedArea.extent;

   if (mViewLimitOn)
   {
      auto limitAxis = [](F32& viewMin, F32& viewMax, F32 limitMin, F32 limitMax, F32 limitExtent) {
         const F32 width = viewMax - viewMin;
         // A view wider than the limits cannot fit inside them, so it is centred on them and keeps
         // its width.
         if (width > limitExtent)
         {
            const F32 centre = limitMin + limitExtent / 2;
            viewMin = centre - width / 2;
            viewMax = centre + width / 2;
         }
         else
         {
            // At most one of the two terms is non-zero, because the view fits. A view of 0 to 50
            // within limits of 10 to 100 shifts by 10 to 10 to 60.
            const F32 shift = std::max(0.0f, limitMin - viewMin) + std::min(0.0f, limitMax - viewMax);
            viewMin += shift;
            viewMax += shift;
         }
      };
      limitAxis(camera.viewMin.x, camera.viewMax.x, mViewLimitMin.x, mViewLimitMax.x, mViewLimitExtent.x);
      limitAxis(camera.viewMin.y, camera.viewMax.y, mViewLimitMin.y, mViewLimitMax.y, mViewLimitExtent.y);
      // Written back so that the zoomed area agrees with the limited view.
      camera.zoomedArea = RectF(camera.viewMin, camera.viewMax - camera.viewMin);
   }

   // A window collapsed to nothing by its parent's sizing counts as one
   // pixel, so that its world points stay finite.
   const F32 width = F32(std::max(mExtent.x, 1));
   const F32 height = F32(std::max(mExtent.y, 1));
   // World units per pixel: a view 100 wide in a window of 800 pixels gives 0.125.
   camera.scale = Point2F((camera.viewMax.x - camera.viewMin.x) / width, (camera.viewMax.y - camera.viewMin.y) / height);
}

k2dRenderView k2dSceneWindow::currentView() const
{
   k2dRenderView view;
   view.viewMin = mCurrentCamera.viewMin;
   view.scale = mCurrentCamera.scale;
   return view;
}

// Accepts two opposite corners in either order: (10, 0) and (0, 5) give a minimum of (0, 0) and a
// maximum of (10, 5). The view itself changes when computeView next runs.
void k2dSceneWindow::setViewLimitOn(const Point2F& cornerA, const Point2F& cornerB)
{
   mViewLimitMin = Point2F(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y));
   mViewLimitMax = Point2F(std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y));
   mViewLimitExtent = mViewLimitMax - mViewLimitMin;
   mViewLimitOn = true;
}

// --- What is drawn ------------------------------------------------------------

void k2dSceneWindow::setDontRenderObject(k2dSceneObject* object)
{
   mDontRenderObject = object;
}

k2dSceneObject* k2dSceneWindow::getDontRenderObject() const
{
   return mDontRenderObject.getAs<k2dSceneObject>();
}

bool k2dSceneWindow::setDebugFont(const char* face, S32 size, const ColorF& textColour,
                                  const ColorF& backgroundColour)
{
   const char* cacheFolder = Con::readVariable("$GUI::fontCacheDirectory");
   ResourceRef font;
   // A negative size would become a huge number as a U32, so it is raised to 0 first.
   GFont::findOrCreate(font, face, U32(std::max(size, 0)), cacheFolder, 0);
   // Remembered before the default is loaded, because the font may be valid again by the time the
   // method returns.
   const bool found = font.isValid();
   if (!found)
   {
      Con::printWarning("k2dSceneWindow::setDebugFont() - Invalid font selected! '%s' (%d). (Using default)", face,
                        size);
      GFont::findOrCreate(font, DefaultDebugFace, DefaultDebugFontSize, cacheFolder, 0);
   }
   mDebugFont = font;
   mDebugTextColour = textColour;
   mDebugBackgroundColour = backgroundColour;
   return found;
}

// --- Ticks --------------------------------------------------------------------

bool k2dSceneWindow::getProcessTicks() const
{
   return isRegistered() && ITickable::getProcessTicks();
}

void k2dSceneWindow::processTick()
{
   if (!isRegistered())
      return;
   DeferredDestructionScope scope;
   if (mCameraMoving)
   {
      mElapsedTime += k2dSceneGraph::TickSeconds;
      // The old current time has to be saved before it is overwritten; the two then bracket the
      // latest tick.
      mPreviousTime = mCurrentTime;
      mCurrentTime = mElapsedTime;
      // Drawing starts from the earlier of the two times, and interpolateTick carries it on
      // towards the current one.
      mRenderTime = mPreviousTime;
      updateCameraMove();
   }
   if (mShakeActive)
   {
      mShakeTimeLeft -= k2dSceneGraph::TickSeconds;
      // The magnitude falls in a straight line, mShakeFade units a second, and is held at 0 so
      // that it never turns negative before the time runs out.
      if (mShakeTimeLeft > 0)
         mShakeMagnitude = std::max(mShakeMagnitude - mShakeFade * k2dSceneGraph::TickSeconds, 0.0f);
      else
         stopCameraShake();
   }
}

void k2dSceneWindow::interpolateTick(F32 delta)
{
   if (!isRegistered() || !mCameraMoving)
      return;
   // A delta of 1 gives the previous tick's time and 0 the current one: between 0.5 and 0.6, a
   // delta of 0.25 gives 0.575.
   mRenderTime = (1 - delta) * mCurrentTime + delta * mPreviousTime;
   updateCameraMove();
}

// --- Controls kept over objects -------------------------------------------------

void k2dSceneWindow::placeAttachedControl(SimObject* object, const RectI& rect)
{
   // The cast yields null for a null object or one that is not a control, and the call then does
   // nothing.
   if (auto* control = dynamic_cast<GuiControl*>(object))
      control->resize(rect.point, rect.extent);
}

// A control that is already a child of this window is left alone rather than added again.
void k2dSceneWindow::adoptAttachedControl(SimObject* object)
{
   // Adding a control takes it from the parent it had.
   if (auto* control = dynamic_cast<GuiControl*>(object); control && control->getParent() != this)
      addObject(control);
}

void k2dSceneWindow::centreAttachedControl(SimObject* object, const Point2I& centre)
{
   auto* control = dynamic_cast<GuiControl*>(object);
   if (!control)
      return;
   const Point2I extent = control->getExtent();
   // Moves the control without changing its size: one of 80 by 20 centred on (200, 100) is placed
   // at (160, 90).
   control->resize(Point2I(centre.x - extent.x / 2, centre.y - extent.y / 2), extent);
}
