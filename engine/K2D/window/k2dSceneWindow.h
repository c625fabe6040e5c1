// k2dSceneWindow: the control through which a player sees a 2-D scene. It
// shows one scene through a camera (an area of the world with a zoom, view
// limits, smooth moves with an undo history, a shake and a mount on a scene
// object), draws the scene's view with an optional statistics banner, and
// turns the canvas's mouse events into callbacks on itself and on the scene
// objects under the pointer.
#pragma once

#include "K2D/core/k2dRenderView.h"
#include "K2D/core/k2dSceneViewer.h"
#include "K2D/window/k2dGLDebugDraw.h"
#include "core/iTickable.h"
#include "core/resourceRef.h"
#include "gui/core/guiControl.h"
#include "math/color.h"

#include <vector>

class k2dSceneGraph;
class k2dSceneObject;

class k2dSceneWindow : public GuiControl, public ITickable, public k2dSceneViewer
{
   DECLARE_SCRIPT_CLASS(k2dSceneWindow, GuiControl);

public:
   enum InterpolationMode : S32
   {
      Linear = 0,
      Sigmoid = 1
   };

   // What the camera looks at and how that maps to the window's pixels.
   struct Camera
   {
      RectF area = RectF(0, 0, 10, 10);
      F32 zoom = 1;
      RectF zoomedArea = RectF(0, 0, 10, 10);
      Point2F viewMin = Point2F(0, 0);
      Point2F viewMax = Point2F(10, 10);
      Point2F scale = Point2F(1, 1);
   };

   static constexpr U32 CameraHistoryLimit = 64;
   static constexpr U32 BannerLineSize = 256;

   k2dSceneWindow();
   ~k2dSceneWindow() override;
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   // --- Scene ------------------------------------------------------------
   void setSceneGraph(k2dSceneGraph* scene);
   void resetSceneGraph();
   k2dSceneGraph* getSceneGraph() const;

   // --- Camera -----------------------------------------------------------
   // The area setters are refused while the camera is mounted; each first
   // stops a running move.
   void setCurrentCameraArea(const RectF& area);
   void setCurrentCameraPosition(F32 x, F32 y, F32 width, F32 height);
   void setTargetCameraArea(const RectF& area);
   void setTargetCameraPosition(F32 x, F32 y, F32 width, F32 height);
   void setCurrentCameraZoom(F32 zoom);
   void setTargetCameraZoom(F32 zoom);
   const Camera& getCurrentCamera() const { return mCurrentCamera; }
   const Camera& getTargetCamera() const { return mTargetCamera; }
   Point2F getCurrentCameraPosition() const;
   void setCameraInterpolationTime(F32 seconds) { mCameraInterpolationTime = seconds; }
   F32 getCameraInterpolationTime() const { return mCameraInterpolationTime; }
   void setCameraInterpolationMode(S32 mode) { mCameraInterpolationMode = mode; }
   S32 getCameraInterpolationMode() const { return mCameraInterpolationMode; }

   void startCameraMove(F32 seconds);
   void stopCameraMove();
   void completeCameraMove();
   void undoCameraMove(F32 seconds);
   bool isCameraMoving() const { return mCameraMoving; }
   U32 getCameraHistoryCount() const { return mCameraHistory.count(); }

   void startCameraShake(F32 magnitude, F32 seconds);
   void stopCameraShake();
   bool isCameraShaking() const { return mShakeActive; }
   const Point2F& getShakeOffset() const { return mShakeOffset; }

   void mountCamera(k2dSceneObject* object, const Point2F& offset, F32 force, bool sendToMount);
   void dismountCamera();
   bool isCameraMounted() const { return mCameraMounted; }

   void setViewLimitOn(const Point2F& cornerA, const Point2F& cornerB);
   void setViewLimitOff() { mViewLimitOn = false; }

   // The view of a camera: its zoomed area, view limits and scale.
   void computeView(Camera& camera) const;
   void computeCurrentView() { computeView(mCurrentCamera); }
   Point2F windowToWorldPoint(const Point2F& window) const { return currentView().windowToWorld(window); }
   Point2F worldToWindowPoint(const Point2F& world) const override { return currentView().worldToWindow(world); }
   Point2I windowToCanvasPoint(const Point2I& window) const { return toGlobalCoords(window); }

   // --- What is drawn ----------------------------------------------------
   void setRenderLayerMask(U32 mask) { mRenderLayerMask = mask; }
   void setRenderGroupMask(U32 mask) { mRenderGroupMask = mask; }
   U32 getRenderLayerMask() const { return mRenderLayerMask; }
   U32 getRenderGroupMask() const { return mRenderGroupMask; }
   void setDontRenderObject(k2dSceneObject* object);
   k2dSceneObject* getDontRenderObject() const;
   // False when the face can't be had and the default stands in.
   bool setDebugFont(const char* face, S32 size, const ColorF& textColour, const ColorF& backgroundColour);
   const ColorF& getDebugTextColour() const { return mDebugTextColour; }
   const ColorF& getDebugBackgroundColour() const { return mDebugBackgroundColour; }
   bool hasDebugFont() const { return mDebugFont.isValid(); }
   // The banner's text of line 2 to 9 ("" for the others), cut to what
   // the line buffer holds.
   void formatBannerLine(U32 line, char* buffer, U32 size) const;

   // --- Mouse ------------------------------------------------------------
   void setUseWindowMouseEvents(bool use) { mUseWindowMouseEvents = use; }
   bool getUseWindowMouseEvents() const { return mUseWindowMouseEvents; }
   void setUseObjectMouseEvents(bool use) { mUseObjectMouseEvents = use; }
   bool getUseObjectMouseEvents() const { return mUseObjectMouseEvents; }
   void setLockMouse(bool lock) { mLockMouse = lock; }
   bool getLockMouse() const { return mLockMouse; }
   void setObjectMouseEventFilter(U32 groups, U32 layers, bool useInvisible);
   void setObjectMouseEventGroupFilter(U32 groups) { mMouseGroupFilter = groups; }
   void setObjectMouseEventLayerFilter(U32 layers) { mMouseLayerFilter = layers; }
   void setObjectMouseEventInvisibleFilter(bool useInvisible) { mMouseUseInvisible = useInvisible; }
   U32 getMouseOverCount() const;
   Point2F getMousePosition();
   void setMousePosition(const Point2F& world);

   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   void onRightMouseUp(const GuiEventInfo& event) override;
   void onRightMouseDragged(const GuiEventInfo& event) override;
   bool onMouseWheelUp(const GuiEventInfo& event) override;
   bool onMouseWheelDown(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   // --- ITickable --------------------------------------------------------
   void processTick() override;
   void interpolateTick(F32 delta) override;
   void advanceElapsed(F32) override {}
   // Only a registered window takes ticks.
   bool getProcessTicks() const override;

   // --- k2dSceneViewer ---------------------------------------------------
   void followMount(F32 elapsed) override;
   void interpolateMount(F32 delta) override;
   void dismountMe(k2dSceneObject* object) override;
   bool showsScene(const k2dSceneGraph* scene) const override;
   void placeAttachedControl(SimObject* control, const RectI& rect) override;
   void centreAttachedControl(SimObject* control, const Point2I& centre) override;
   void adoptAttachedControl(SimObject* control) override;

private:
   // Whether a mounted camera refuses the command, with its message.
   bool refusedWhileMounted(const char* method) const;
   void resetMoveClock(F32 value);
   void updateCameraMove();
   void recordCameraHistory();
   void updateShake();
   // The current camera's mapping between world units and window pixels.
   k2dRenderView currentView() const;
   void renderScene(const Point2I& offset, const RectI& updateRect);
   void renderBanner(const RectI& updateRect);

   // Window callbacks (modifiers, world point, click count) and object ones.
   void dispatchMouseEvent(const char* name, const GuiEventInfo& event);
   void raiseWindowMouseEvent(const char* name, const GuiEventInfo& event);
   void dispatchObjectMouseEvent(const char* name, const GuiEventInfo& event);
   void leaveMouseOverObjects(const GuiEventInfo& event, const Point2F& world);
   // The objects under the point through the filters, in pick order; only
   // those taking mouse events when asked.
   void pickMouseObjects(k2dSceneGraph& scene, const Point2F& world, bool onlyListening,
                         std::vector<SafeObjectPtr>& objects);
   Point2F eventWorldPoint(const GuiEventInfo& event) const;

   Camera mCurrentCamera;
   Camera mStartCamera;
   Camera mTargetCamera;
   Vector<Camera> mCameraHistory;
   F32 mCameraInterpolationTime = 2;
   F32 mPreviousTime = 0;
   F32 mCurrentTime = 0;
   F32 mRenderTime = 0;
   F32 mElapsedTime = 0;
   bool mCameraMoving = false;
   S32 mCameraInterpolationMode = Sigmoid;

   Point2F mPreviousMountPosition;
   Point2F mCurrentMountPosition;
   bool mCameraMounted = false;
   SafeObjectPtr mMountObject;
   Point2F mMountOffset;
   S32 mMountLinkId = 0;
   F32 mMountForce = 0;

   bool mViewLimitOn = false;
   Point2F mViewLimitMin;
   Point2F mViewLimitMax;
   Point2F mViewLimitExtent;

   bool mShakeActive = false;
   F32 mShakeTimeLeft = 0;
   F32 mShakeMagnitude = 0;
   F32 mShakeFade = 0;
   Point2F mShakeOffset;

   SafeObjectPtr mScene;
   bool mLockMouse = false;
   bool mUseWindowMouseEvents = true;
   bool mUseObjectMouseEvents = false;
   U32 mMouseGroupFilter = U32(-1);
   U32 mMouseLayerFilter = U32(-1);
   bool mMouseUseInvisible = false;
   // The objects under the pointer at the last event, in pick order; a
   // deleted one reads as null.
   std::vector<SafeObjectPtr> mMouseOver;

   U32 mRenderLayerMask = U32(-1);
   U32 mRenderGroupMask = U32(-1);
   SafeObjectPtr mDontRenderObject;
   ResourceRef mDebugFont;
   ColorF mDebugTextColour = ColorF(1, 1, 1, 1);
   ColorF mDebugBackgroundColour = ColorF(0, 0, 1, 0.5f);

   Point2I mRenderOffset;
   RectI mUpdateRect;
   // What the scene's objects read of this window while it draws them.
   k2dRenderView mRenderView;
   k2dGLDebugDraw mDebugDraw;
};
