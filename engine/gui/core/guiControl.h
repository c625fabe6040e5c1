// GuiControl: the base of every on-screen control and the node of the control
// tree (a SimGroup that takes only controls). It owns the geometry and sizing
// rules, the awake and asleep life cycle with profile look-up, first responder
// and Tab walks, accelerators, commands and the default drawing with clipping.
//
// Every entry into the GUI (script methods of GUI classes, awaken, the
// canvas's input and frame calls, the tick step of tick controls) opens a
// DeferredDestructionScope: objects deleted meanwhile leave the simulation at
// once but are destroyed only when the entry returns, so code that goes on
// after a call into script tests isRegistered() on what it holds and stops
// quietly for what is gone. Walks over children walk id snapshots.
#pragma once

#include "console/objects/simSet.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiEventInfo.h"
#include "math/point2.h"
#include "math/rect.h"

#include <algorithm>
#include <string>

class GuiCanvas;
class LangTable;
struct InputEvent;

class GuiControl : public SimGroup
{
   DECLARE_SCRIPT_CLASS(GuiControl, SimGroup);

public:
   // Reactions to a parent resize ("HorizSizing" and "VertSizing").
   enum Sizing : S32
   {
      SizingRight = 0,
      SizingWidth = 1,
      SizingLeft = 2,
      SizingCenter = 3,
      SizingRelative = 4,
      SizingBottom = SizingRight,
      SizingHeight = SizingWidth,
      SizingTop = SizingLeft
   };

   GuiControl();
   ~GuiControl() override;
   static void declareFields();

   // The canvas when this control is one (the canvas overrides it).
   virtual GuiCanvas* asCanvas() { return nullptr; }

   // Object model.
   bool onAdd() override;
   void onUnregister() override;
   void onInspectPreApply() override;
   void onInspectPostApply() override;
   void writeDeclaration(Stream& stream, U32 indent, U32 flags) override;
   void addObject(SimObject* object) override;
   void removeMember(SimObject* object) override;

   // Geometry.
   virtual void setVisible(bool visible);
   virtual void getScrollStepSizes(S32& rowStep, S32& columnStep);
   virtual void pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent);
   virtual void resize(const Point2I& newPosition, const Point2I& newExtent);
   virtual void moveTo(const Point2I& point) { resize(point, mExtent); }
   virtual void setExtent(const Point2I& extent) { resize(mPosition, extent); }
   virtual void setRect(const RectI& rect) { resize(rect.point, rect.extent); }
   virtual void setPosX(S32 x) { resize(Point2I(x, mPosition.y), mExtent); }
   virtual void setPosY(S32 y) { resize(Point2I(mPosition.x, y), mExtent); }
   virtual void setExtentX(S32 width) { resize(mPosition, Point2I(width, mExtent.y)); }
   virtual void setExtentY(S32 height) { resize(mPosition, Point2I(mExtent.x, height)); }
   virtual void onChildResized(GuiControl* child) {}
   // A child asks for a rectangle of itself, in its own coordinates, to be
   // brought into view: a scrolling parent scrolls to it, others ignore it.
   virtual void revealChildRect(const RectI& rect) {}
   virtual void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent);

   // Drawing, in canvas pixels.
   virtual void renderControl(const Point2I& offset, const RectI& updateRect);
   virtual bool drawTooltip(const Point2I& hoverPoint, const char* text);
   virtual void invalidate() { invalidateRect(RectI(Point2I(0, 0), mExtent)); }

   // Life cycle.
   virtual bool onWake();
   virtual void onSleep();
   virtual void onPreRender() {}
   virtual void onChildRemoved(GuiControl* child) {}
   virtual void onChildAdded(GuiControl* child) {}

   // Value.
   virtual const char* getValue() { return nullptr; }
   virtual void setValue(const char* value) {}

   // Hit tests; point in the parent's coordinates, then in this control's.
   virtual bool pointInControl(const Point2I& parentPoint);
   virtual GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1);

   // Input, offered by the canvas.
   virtual bool onInputEvent(const InputEvent& event) { return false; }
   virtual void onMouseUp(const GuiEventInfo& event) {}
   virtual void onMouseDown(const GuiEventInfo& event) {}
   virtual void onMouseMove(const GuiEventInfo& event);
   virtual void onMouseDragged(const GuiEventInfo& event) {}
   virtual void onMouseEnter(const GuiEventInfo& event) {}
   virtual void onMouseLeave(const GuiEventInfo& event) {}
   virtual bool onMouseWheelUp(const GuiEventInfo& event);
   virtual bool onMouseWheelDown(const GuiEventInfo& event);
   virtual void onRightMouseDown(const GuiEventInfo& event) {}
   virtual void onRightMouseUp(const GuiEventInfo& event) {}
   virtual void onRightMouseDragged(const GuiEventInfo& event) {}
   virtual void onMiddleButtonDown(const GuiEventInfo& event) {}
   virtual void onMiddleButtonUp(const GuiEventInfo& event) {}
   virtual void onMiddleButtonDragged(const GuiEventInfo& event) {}
   // The GUI editor offers mouse events to the control under the pointer
   // first; true when the control consumed the event.
   virtual bool onEditorMouseDown(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor)
   {
      return false;
   }
   virtual bool onEditorMouseUp(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor)
   {
      return false;
   }
   virtual bool onEditorRightMouseDown(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor)
   {
      return false;
   }
   virtual bool onEditorMouseDragged(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor)
   {
      return false;
   }

   // Tab stops: depth-first walks in child order that record their answer in
   // firstResponder of every control they return through.
   virtual GuiControl* firstTabStop();
   virtual GuiControl* lastTabStop(bool firstCall = true);
   virtual GuiControl* previousTabStop(GuiControl* from, bool firstCall = true);
   virtual GuiControl* nextTabStop(GuiControl* from, bool firstCall = true);
   virtual bool containsControl(GuiControl* control);
   // Clears the shared anchor of the next (or previous) walk, for controls
   // that begin a walk of their own.
   static void clearTabAnchor(bool next);

   // Keyboard focus. A control may take it when its profile says so.
   virtual bool takesKeyFocus() const;
   virtual void setFirstResponder();
   virtual void setFirstResponderChild(GuiControl* control);
   virtual void makeFirstResponder(bool take);
   virtual void onLoseFirstResponder() { invalidate(); }
   // Whether the control shows the keyboard focus itself (a text cursor);
   // other Tab stops holding the canvas's focus get the focus mark.
   virtual bool showsOwnFocus() const { return false; }

   // Accelerators and keys.
   virtual void registerAccelerators();
   virtual void onAcceleratorDown(S32 index) { onAction(); }
   virtual void onAcceleratorUp(S32 index) {}
   virtual bool onKeyDown(const GuiEventInfo& event);
   virtual bool onKeyRelease(const GuiEventInfo& event);
   virtual bool onKeyAutoRepeat(const GuiEventInfo& event) { return onKeyDown(event); }

   // Commands and layers.
   virtual void onAction();
   virtual void onSiblingMessage(GuiControl* sender, S32 message) {}
   virtual void onDialogPush();
   virtual void onDialogPop();

   // Tree.
   GuiControl* getParent() const;
   GuiCanvas* getCanvas();
   Point2I toGlobalCoords(const Point2I& local) const;
   Point2I toLocalCoords(const Point2I& canvasPoint) const;
   void invalidateRect(const RectI& rect);

   // Wakes the children first (bottom-up), then this control; a control whose
   // onWake fails is deleted. Opens a deferred-destruction scope of its own;
   // a caller that goes on using the control afterwards opens one around the
   // call and tests isRegistered() (addObject does).
   void awaken();
   void sleep();
   void preRenderWalk();
   void renderChildren(const Point2I& offset, const RectI& updateRect);
   void renderJustifiedText(const Point2I& offset, const Point2I& extent, const char* text);

   // The profile; while awake it is never null (the fallback stands in).
   GuiControlProfile* getProfile() const;
   void setProfile(GuiControlProfile* profile);
   GuiControlProfile* getTooltipProfile() const { return mTooltipProfile.get(); }
   void setSizingModes(S32 horizontal, S32 vertical);
   bool getCanSave() const { return mCanSave; }
   void setCanSave(bool canSave) { mCanSave = canSave; }
   // "isContainer": the GUI editor drops controls only into containers.
   bool isContainer() const { return mIsContainer; }
   void setContainer(bool container) { mIsContainer = container; }
   bool isVisible() const { return mVisible; }
   bool isActive() const { return mActive; }
   bool isAwake() const { return mAwake; }
   void setActive(bool active);
   S32 getLayer() const { return mLayer; }
   void setLayer(S32 layer) { mLayer = layer; }
   const Point2I& getPosition() const { return mPosition; }
   const Point2I& getExtent() const { return mExtent; }
   const Point2I& getMinExtent() const { return mMinExtent; }
   // Stores the position alone: no resize, no repaint, nobody told.
   void setPositionDirect(const Point2I& position) { mPosition = position; }
   RectI getBounds() const { return RectI(mPosition, mExtent); }
   S32 getHorizSizing() const { return mHorizSizing; }
   S32 getVertSizing() const { return mVertSizing; }
   GuiControl* getFirstResponder() const;
   S32 getTipHoverTime() const { return mTipHoverTime; }
   const char* getTooltip() const { return mTooltip; }

   void clearFirstResponder();
   bool isCanvasFirstResponder();
   bool holdsMouseLock();
   void lockMouse();
   void unlockMouse();
   void lockMouseTo(GuiControl* control);
   bool cursorInControl();

   // The bound global script variable.
   void writeBoundVariable(const char* value);
   void writeBoundVariableInt(S32 value);
   void writeBoundVariableFloat(F32 value);
   const char* readBoundVariable() const;

   // "command" and "altCommand" with "$ThisControl" set; "" when empty.
   const char* runCommand();
   const char* runAltCommand();
   void registerOwnAccelerator();
   void messageSiblings(S32 message);
   LangTable* getLangTable();
   const char* lookupLangString(S32 id);
   const char* getScriptFile() const { return mScriptFile; }

   // The class name cut before its first "Ctrl", or whole when it has none,
   // followed by "Profile"; "" for a class whose name begins with "Ctrl".
   static void classProfileName(const char* className, char* buffer, U32 size);
   // False, after one warning naming the control, the name and what the
   // control does instead, when a profile name given to it names no profile.
   bool checkProfileName(const char* name, const char* instead) const;
   // Whether the profile's bitmap is cut into at least `pieces` pieces (cut
   // now when it wasn't); false after one error naming the control, the
   // profile and its bitmap and what the bitmap lacked. For controls whose
   // wake fails without them.
   bool requireBitmapPieces(U32 pieces);

   // The shared anchor of a control-pushed platform cursor shape (-1 none).
   static S32 sPushedCursorShape;

protected:
   // The control as messages name it: its class, then its name or id.
   std::string messageLabel() const;

   // Fields and state, in the order scripts and subclasses know them.
   StringEntry mScriptFile = nullptr;
   GuiProfilePtr mProfile;
   GuiProfilePtr mTooltipProfile;
   S32 mTipHoverTime = 1000;
   bool mVisible = true;
   bool mActive = false;
   bool mAwake = false;
   bool mCanSave = true;
   bool mIsContainer = false;
   S32 mLayer = 0;
   Point2I mPosition = Point2I(0, 0);
   Point2I mExtent = Point2I(64, 64);
   Point2I mMinExtent = Point2I(8, 2);
   StringEntry mLangTableMod = nullptr;
   SafeObjectPtr mLangTable;
   SafeObjectPtr mFirstResponder;
   S32 mHorizSizing = SizingRight;
   S32 mVertSizing = SizingBottom;
   StringEntry mVariable = nullptr;
   StringEntry mCommand = nullptr;
   StringEntry mAltCommand = nullptr;
   StringEntry mAccelerator = nullptr;
   StringEntry mTooltip = nullptr;

   // Members as a snapshot of ids, for walks during which scripts run.
   void childIdSnapshot(Vector<SimId>& ids) const;
   // The snapshot's id when it is still a registered control child of this one.
   GuiControl* liveChild(SimId id) const;
   // True when the members are exactly these ids, in this order.
   bool membersAre(const Vector<SimId>& ids) const;
   // Visits every child, in order, through id snapshots (see the top of the file).
   template <class Visit>
   void walkChildren(Visit&& visit);
   // True when the script callback ran (the namespace defines it).
   bool callIfDefined(const char* callback);
   bool isTabbable() const;
   const char* runCommandText(StringEntry command);
   // A 1-pixel outline in the profile's borderColorHL just inside the
   // control, drawn over it while it is a Tab stop holding the canvas's focus.
   void renderFocusMark(const Point2I& offset, const RectI& clip);

public:
   // The missing-profile error is printed once a run; tests that share one
   // process each expect it again.
   static void resetFallbackReportForTests();

private:
   // The profile taken on wake: class profile, GuiDefaultProfile or fallback.
   void findProfileOnWake();
};

namespace Sim
{
// By name, id or path, then a check of the class; false otherwise.
bool findGuiControl(const char* name, GuiControl*& control);
} // namespace Sim

template <class Visit>
void GuiControl::walkChildren(Visit&& visit)
{
   // Passes over id snapshots until the members are those of the last
   // snapshot: a member removed meanwhile is skipped, one added is visited in
   // a later pass, none twice.
   Vector<SimId> ids;
   Vector<SimId> visited;
   childIdSnapshot(ids);
   for (bool firstPass = true;; firstPass = false)
   {
      for (SimId id : ids)
      {
         if (!firstPass && std::find(visited.begin(), visited.end(), id) != visited.end())
            continue;
         GuiControl* child = liveChild(id);
         if (!child)
            continue;
         visited.pushBack(id);
         visit(child);
         if (!isRegistered())
            return;
      }
      if (membersAre(ids))
         return;
      childIdSnapshot(ids);
   }
}
