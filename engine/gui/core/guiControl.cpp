// The control base: registration, children, wake and sleep with the profile
// look-up, sizing, hit tests, keyboard focus and Tab walks, accelerators,
// commands, default drawing and the tooltip.
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiActiveEditor.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultRender.h"
#include "i18n/lang.h"
#include "input/actionMap.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

// Controls form a tree through their object group: each keeps its position relative to its parent,
// and a walk up to the root finds the canvas. Joining an awake parent wakes a control and leaving
// it puts the control to sleep; between the two it counts as a user of its profile and can take
// focus. Waking, resizing and drawing travel down the tree, while unhandled input, focus changes
// and dirty rectangles travel up. Callbacks can run script that removes controls, so the walks
// that run them defer destruction or test isRegistered() before they go on.
DEFINE_SCRIPT_CLASS(GuiControl);

// -1 means that no cursor shape is pushed. The value is shared by all controls, so pickCursor of
// one control can pop the shape another has pushed.
S32 GuiControl::sPushedCursorShape = -1;

namespace
{
const EnumNameTable::Entry horizSizingEntries[] = {
   {GuiControl::SizingRight, "right"},   {GuiControl::SizingWidth, "width"},
   {GuiControl::SizingLeft, "left"},     {GuiControl::SizingCenter, "center"},
   {GuiControl::SizingRelative, "relative"},
};
const EnumNameTable horizSizingTable = {S32(countOf(horizSizingEntries)), horizSizingEntries};

const EnumNameTable::Entry vertSizingEntries[] = {
   {GuiControl::SizingBottom, "bottom"}, {GuiControl::SizingHeight, "height"},
   {GuiControl::SizingTop, "top"},       {GuiControl::SizingCenter, "center"},
   {GuiControl::SizingRelative, "relative"},
};
const EnumNameTable vertSizingTable = {S32(countOf(vertSizingEntries)), vertSizingEntries};

// The anchors the Tab walks share while they run; each walk's first call
// clears its own.
GuiControl* gPreviousTabAnchor = nullptr;
// Set once the forward walk has met its starting control; from then on the next tabbable control
// is the answer.
GuiControl* gNextTabAnchor = nullptr;

// Keeps findProfileOnWake from repeating its error for each control that wakes without a profile.
bool gFallbackReported = false;

// The profile fields warn of a name that names no profile; the field then
// falls back as its type does.
bool acceptProfileField(ConsoleObject* object, const char* name)
{
   // The name is accepted in any case; the check only prints a warning, whose wording depends on
   // whether GuiDefaultProfile exists at this moment.
   GuiControlProfile* fallback = nullptr;
   static_cast<GuiControl*>(object)->checkProfileName(
      name, Sim::findGuiControlProfile("GuiDefaultProfile", fallback)
               ? "GuiDefaultProfile is used instead"
               : "the control takes its class's profile or GuiDefaultProfile when it wakes");
   return true;
}

// One axis of a parent resize, in 32-bit signed arithmetic (products widened
// so that large extents do not overflow before the division).
void sizeAxis(S32 sizing, S32 oldParent, S32 newParent, S32& position, S32& size)
{
   // Both axes use these cases, so SizingHeight and SizingTop have to share the values of
   // SizingWidth and SizingLeft. SizingRight and SizingBottom fall to the default and change
   // nothing.
   switch (sizing)
   {
   case GuiControl::SizingWidth:
      size += newParent - oldParent;
      break;
   case GuiControl::SizingLeft:
      position += newParent - oldParent;
      break;
   case GuiControl::SizingCenter:
      // A control larger than its parent gets a negative position and overhangs on both sides:
      // parent 100 and size 140 give -20.
      position = (newParent - size) >> 1;
      break;
   case GuiControl::SizingRelative:
      // An old extent of 0 has no ratio and would divide by zero, so the control keeps its place
      // and size.
      if (oldParent != 0)
      {
         // Both edges are scaled and the size is their difference, so neighbours that touch go on
         // touching. With the parent going from 100 to 150, position 25 and size 25 become 37 and
         // 38, ending at 75, where a neighbour at 50 now starts.
         const S32 start = S32(S64(newParent) * position / oldParent);
         size = S32(S64(newParent) * (position + size) / oldParent) - start;
         // Stored last because the size above is computed from the old position.
         position = start;
      }
      break;
   default:
      break;
   }
}
} // namespace

GuiControl::GuiControl()
{
   // Remembers the script that is running while the control is constructed.
   mScriptFile = Con::runningScript().name;
   setCanSaveDynamicFields(false);
}

GuiControl::~GuiControl() = default;

void GuiControl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("Gui Editing");
   registerField("isContainer", TypeBool, fieldOffset(&GuiControl::mIsContainer));
   closeFieldGroup("Gui Editing");

   openFieldGroup("GuiControl");
   // acceptProfileField runs when the field is written and lets the value through after its
   // warning.
   registerGuardedField("Profile", TypeGuiProfile, fieldOffset(&GuiControl::mProfile), &acceptProfileField,
                        &ConsoleObject::valueUnchanged);
   registerFieldArray("HorizSizing", TypeEnum, fieldOffset(&GuiControl::mHorizSizing), 1, &horizSizingTable);
   registerFieldArray("VertSizing", TypeEnum, fieldOffset(&GuiControl::mVertSizing), 1, &vertSizingTable);
   registerField("Position", TypePoint2I, fieldOffset(&GuiControl::mPosition));
   registerField("Extent", TypePoint2I, fieldOffset(&GuiControl::mExtent));
   registerField("MinExtent", TypePoint2I, fieldOffset(&GuiControl::mMinExtent));
   registerField("canSave", TypeBool, fieldOffset(&GuiControl::mCanSave));
   registerField("Visible", TypeBool, fieldOffset(&GuiControl::mVisible));
   registerDeprecatedField("Modal");
   registerDeprecatedField("SetFirstResponder");
   registerField("Variable", TypeString, fieldOffset(&GuiControl::mVariable));
   registerField("Command", TypeString, fieldOffset(&GuiControl::mCommand));
   registerField("AltCommand", TypeString, fieldOffset(&GuiControl::mAltCommand));
   registerField("Accelerator", TypeString, fieldOffset(&GuiControl::mAccelerator));
   closeFieldGroup("GuiControl");

   openFieldGroup("ToolTip");
   registerGuardedField("tooltipprofile", TypeGuiProfile, fieldOffset(&GuiControl::mTooltipProfile),
                        &acceptProfileField, &ConsoleObject::valueUnchanged);
   registerField("tooltip", TypeString, fieldOffset(&GuiControl::mTooltip));
   registerField("hovertime", TypeS32, fieldOffset(&GuiControl::mTipHoverTime));
   closeFieldGroup("ToolTip");

   openFieldGroup("Localization");
   registerField("langTableMod", TypeString, fieldOffset(&GuiControl::mLangTableMod));
   closeFieldGroup("Localization");
}

// ---------------------------------------------------------------------------
// Object model

bool GuiControl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The exact class name is compared, so derived classes keep their own isContainer value, while
   // a plain GuiControl is a container whatever the field said.
   if (std::strcmp(getClassName(), "GuiControl") == 0)
      mIsContainer = true;
   // The fields may have set an extent below the minimum; resize() keeps the same lower bound
   // later on.
   mExtent.x = std::max(mExtent.x, mMinExtent.x);
   mExtent.y = std::max(mExtent.y, mMinExtent.y);
   // Joins the gui group before the script's onAdd runs, so the callback finds the control in a
   // group.
   Sim::guiGroup()->addObject(this);
   callIfDefined("onAdd");
   return true;
}

void GuiControl::onUnregister()
{
   // The parent told is the one the control had when its removal began.
   SafeObjectPtr parent(getParent());
   callIfDefined("onRemove");
   // sleep() does nothing for a control that is not awake, so the focus entries in the ancestors
   // are cleared here for that case too.
   clearFirstResponder();
   // The members leave without passing through removeMember, so the subtree
   // sleeps here and its profiles lose their users.
   sleep();
   Parent::onUnregister();
   // The safe pointer is null when the parent went away during the callbacks; otherwise it hears
   // of the loss after the control has left.
   if (GuiControl* formerParent = parent.getAs<GuiControl>())
      formerParent->onChildRemoved(this);
}

void GuiControl::onInspectPreApply()
{
   if (GuiActiveEditor* editor = GuiActiveEditor::active())
      editor->notifyInspectPreApply(this);
   // onSleep() takes the control off its old profile before the fields change. It clears mAwake,
   // which is set again as the mark that tells onInspectPostApply to wake the control. The
   // children are not put to sleep, and the canvas is left out.
   if (mAwake && !asCanvas())
   {
      onSleep();
      mAwake = true;
   }
}

void GuiControl::onInspectPostApply()
{
   if (mAwake && !asCanvas())
   {
      // onWake() refuses a control that is already awake, so the mark is removed first; the
      // control then becomes a user of the profile the edit left it with.
      mAwake = false;
      onWake();
   }
   if (GuiActiveEditor* editor = GuiActiveEditor::active())
      editor->notifyInspectPostApply(this);
}

void GuiControl::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   // The walk starts at the control itself, so one canSave=false anywhere up the tree keeps the
   // whole branch below it from being written.
   for (const GuiControl* control = this; control; control = control->getParent())
   {
      if (!control->mCanSave)
         return;
   }
   Parent::writeDeclaration(stream, indent, flags);
}

void GuiControl::addObject(SimObject* object)
{
   // Objects that are no controls are ignored, as is a child that is here already, so the static
   // casts on mObjects elsewhere can rely on GuiControl members.
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   if (!child || child->getGroup() == this)
      return;
   DeferredDestructionScope scope;
   Parent::addObject(child);
   // The base may have left the child where it was; then it must be neither woken nor announced.
   if (child->getGroup() != this)
      return;
   if (mAwake)
   {
      child->awaken();
      // A child whose wake failed is gone already; so is one a script took away.
      if (!child->isRegistered() || child->getGroup() != this)
         return;
   }
   onChildAdded(child);
}

void GuiControl::removeMember(SimObject* object)
{
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   // The child sleeps while it is still linked: onSleep() clears focus and releases the mouse by
   // walking up through its parents, which it could not reach after the removal.
   if (mAwake && child)
      child->sleep();
   Parent::removeMember(object);
}

// ---------------------------------------------------------------------------
// Children

void GuiControl::childIdSnapshot(Vector<SimId>& ids) const
{
   // Ids are kept in place of pointers because liveChild() can look an id up again after script
   // has run and notice that its object is gone.
   ids.setCount(mObjects.count());
   for (U32 i = 0; i < mObjects.count(); ++i)
      ids[i] = mObjects[i]->getId();
}

bool GuiControl::membersAre(const Vector<SimId>& ids) const
{
   // Order counts as well: the same members in another order do not match.
   if (ids.count() != mObjects.count())
      return false;
   for (U32 i = 0; i < ids.count(); ++i)
      if (mObjects[i]->getId() != ids[i])
         return false;
   return true;
}

GuiControl* GuiControl::liveChild(SimId id) const
{
   // Null both for an object that no longer exists and for one that has moved to another parent.
   SimObject* object = Sim::findObjectById(id);
   if (!object || object->getGroup() != this)
      return nullptr;
   return dynamic_cast<GuiControl*>(object);
}

GuiControl* GuiControl::getParent() const
{
   return dynamic_cast<GuiControl*>(getGroup());
}

GuiCanvas* GuiControl::getCanvas()
{
   // The root is searched anew on each call, so the answer follows the control when its branch is
   // moved.
   GuiControl* root = this;
   while (GuiControl* parent = root->getParent())
      root = parent;
   return root->asCanvas();
}

Point2I GuiControl::toGlobalCoords(const Point2I& local) const
{
   // The control's own position is included: local (5, 5) in a control at (10, 20) whose parent is
   // at (100, 0) gives (115, 25). toLocalCoords() undoes exactly this sum.
   Point2I result = local;
   for (const GuiControl* control = this; control; control = control->getParent())
      result = result + control->mPosition;
   return result;
}

Point2I GuiControl::toLocalCoords(const Point2I& canvasPoint) const
{
   Point2I result = canvasPoint;
   for (const GuiControl* control = this; control; control = control->getParent())
      result = result - control->mPosition;
   return result;
}

void GuiControl::invalidateRect(const RectI& rect)
{
   // Only an awake control can be in a canvas's tree (the canvas is awake
   // and wakes what joins it), so a sleeping one spares the walk up.
   if (!mAwake)
      return;
   if (GuiCanvas* canvas = getCanvas())
   {
      const Point2I corner = toGlobalCoords(rect.point);
      canvas->addDirtyRect(corner.x, corner.y, rect.extent.x, rect.extent.y);
   }
}

bool GuiControl::containsControl(GuiControl* control)
{
   // A control contains itself, and the search goes through all depths below it; null gives false.
   if (control == this)
      return true;
   for (SimObject* member : mObjects)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(member);
      if (child && child->containsControl(control))
         return true;
   }
   return false;
}

void GuiControl::messageSiblings(S32 message)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   DeferredDestructionScope scope;
   parent->walkChildren([&](GuiControl* sibling) {
      // A sibling's handler may remove the sender; the walk then sends nothing more in its name.
      // The scope keeps the sender's memory valid for this test.
      if (sibling != this && isRegistered())
         sibling->onSiblingMessage(this, message);
   });
}

// ---------------------------------------------------------------------------
// Awake and asleep

void GuiControl::awaken()
{
   if (mAwake)
      return;
   DeferredDestructionScope scope;
   // Children wake first, so that firstTabStop() in this control's onWake() finds them awake and
   // can choose one of them.
   walkChildren([](GuiControl* child) {
      if (!child->mAwake)
         child->awaken();
   });
   // A child's wake script may have woken or removed this control meanwhile.
   if (mAwake || !isRegistered())
      return;
   if (!onWake())
   {
      Con::printError("GuiControl::awaken: failed onWake for obj: %s", getName() ? getName() : "");
      // A control that fails to wake is deleted, not left asleep in the tree; addObject() tests
      // for this afterwards.
      deleteSelf();
   }
}

void GuiControl::sleep()
{
   if (!mAwake)
      return;
   DeferredDestructionScope scope;
   walkChildren([](GuiControl* child) {
      if (child->mAwake)
         child->sleep();
   });
   // onSleep() tests mAwake itself, so a control already put to sleep by a child's callback is not
   // taken off its profile twice.
   onSleep();
}

void GuiControl::classProfileName(const char* className, char* buffer, U32 size)
{
   // The name is cut at the first "Ctrl": GuiButtonCtrl gives GuiButtonProfile, and GuiCanvas,
   // which has none, gives GuiCanvasProfile. A name that starts with "Ctrl" leaves an empty
   // result, which findProfileOnWake() takes as no class profile.
   const char* ctrl = std::strstr(className, "Ctrl");
   if (ctrl == className)
      buffer[0] = 0;
   else if (ctrl)
      formatString(buffer, size, "%.*sProfile", S32(ctrl - className), className);
   else
      formatString(buffer, size, "%sProfile", className);
}

void GuiControl::findProfileOnWake()
{
   char name[256];
   classProfileName(getClassName(), name, sizeof(name));
   GuiControlProfile* profile = nullptr;
   if (!name[0] || !Sim::findGuiControlProfile(name, profile))
      Sim::findGuiControlProfile("GuiDefaultProfile", profile);
   // When both look-ups fail mProfile stays null, and getProfile() supplies the built-in fallback
   // while the control is awake.
   if (profile)
   {
      mProfile = profile;
      return;
   }
   if (!gFallbackReported)
   {
      gFallbackReported = true;
      Con::printError("GuiControl::onWake - %s found no profile and no GuiDefaultProfile; using built-in defaults.",
                      getName() ? getName() : idText());
   }
}

void GuiControl::resetFallbackReportForTests()
{
   gFallbackReported = false;
}

GuiControlProfile* GuiControl::getProfile() const
{
   // A sleeping control without a profile gives null, so callers that may run outside the awake
   // state have to test the result.
   GuiControlProfile* profile = mProfile.get();
   if (!profile && mAwake)
      return GuiControlProfile::fallback();
   return profile;
}

bool GuiControl::onWake()
{
   // awaken() deletes a control whose onWake() returns false, so it tests mAwake before calling.
   if (mAwake)
      return false;
   // Forgets the cached table, so the next look-up resolves langTableMod again.
   mLangTable = nullptr;
   if (!mProfile)
      findProfileOnWake();
   // Set before the tab stop is sought, because firstTabStop() accepts awake controls only.
   mAwake = true;
   GuiControl* parent = getParent();
   // Children of the canvas keep the layer they have; everything deeper takes over its parent's.
   if (parent && !parent->asCanvas())
      mLayer = parent->mLayer;
   if (!mFirstResponder)
      mFirstResponder = firstTabStop();
   // Uses mProfile and not getProfile(), so the built-in fallback is not counted here; onSleep()
   // does the same and the counts stay in balance.
   if (GuiControlProfile* profile = mProfile.get())
      profile->addUser();
   // Comes last so that the script sees a control that is fully awake.
   callIfDefined("onWake");
   return true;
}

void GuiControl::onSleep()
{
   if (!mAwake)
      return;
   if (GuiControlProfile* profile = mProfile.get())
      profile->removeUser();
   clearFirstResponder();
   unlockMouse();
   // The script runs while mAwake is still true, so getProfile() can still answer with the
   // fallback; the flag falls only afterwards.
   callIfDefined("onSleep");
   mAwake = false;
}

void GuiControl::preRenderWalk()
{
   if (!mAwake)
      return;
   // Children prepare before their parent, which is skipped if one of them has removed it.
   walkChildren([](GuiControl* child) { child->preRenderWalk(); });
   if (isRegistered())
      onPreRender();
}

bool GuiControl::callIfDefined(const char* callback)
{
   if (!isMethod(callback))
      return false;
   Con::callScriptMethod(this, 1, callback);
   return true;
}

void GuiControl::setProfile(GuiControlProfile* profile)
{
   GuiControlProfile* held = mProfile.get();
   if (profile == held)
      return;
   // Only an awake control counts as a user, so a change while asleep moves no counts; onWake()
   // adds the user later.
   if (mAwake && held)
      held->removeUser();
   mProfile = profile;
   if (mAwake && profile)
      profile->addUser();
}

void GuiControl::setSizingModes(S32 horizontal, S32 vertical)
{
   mHorizSizing = horizontal;
   mVertSizing = vertical;
}

// ---------------------------------------------------------------------------
// Geometry

void GuiControl::setVisible(bool visible)
{
   mVisible = visible;
   // Done for hiding and showing alike, since the area has to be redrawn in both cases.
   invalidate();
   walkChildren([](GuiControl* child) { child->clearFirstResponder(); });
   if (GuiControl* parent = getParent())
      parent->onChildResized(this);
}

void GuiControl::getScrollStepSizes(S32& rowStep, S32& columnStep)
{
   rowStep = 30;
   columnStep = 30;
}

void GuiControl::pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent)
{
   // The base picks no cursor of its own and only takes back a pushed shape. A control that holds
   // the mouse lock keeps it, so the shape lasts through a drag that leaves the control.
   if (sPushedCursorShape != -1 && !holdsMouseLock())
   {
      Input::popCursorShape();
      sPushedCursorShape = -1;
   }
}

void GuiControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   const Point2I actual(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   // Children are placed relative to this control, so a pure move needs no walk over them. The
   // parent is told of size changes only.
   if (actual == mExtent)
   {
      mPosition = newPosition;
      return;
   }
   // This call marks the old rectangle and the one at the end marks the new one, so a shrinking
   // control leaves nothing behind.
   invalidate();
   const Point2I oldExtent = mExtent;
   // The children get both extents as arguments because mExtent still holds the old one while they
   // adapt.
   walkChildren([&](GuiControl* child) { child->onParentResized(oldExtent, actual); });
   mPosition = newPosition;
   mExtent = actual;
   if (GuiControl* parent = getParent())
      parent->onChildResized(this);
   invalidate();
}

void GuiControl::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   // Works on copies and hands them to resize(), which applies the minimum extent and passes the
   // change on to this control's own children.
   Point2I position = mPosition;
   Point2I extent = mExtent;
   sizeAxis(mHorizSizing, oldParentExtent.x, newParentExtent.x, position.x, extent.x);
   sizeAxis(mVertSizing, oldParentExtent.y, newParentExtent.y, position.y, extent.y);
   resize(position, extent);
}

bool GuiControl::pointInControl(const Point2I& parentPoint)
{
   // Right and bottom edges are outside: at x 10 with width 20, the points 10 to 29 hit and 30
   // does not. Touching neighbours therefore never share a point.
   const S32 x = parentPoint.x - mPosition.x;
   const S32 y = parentPoint.y - mPosition.y;
   return x >= 0 && x < mExtent.x && y >= 0 && y < mExtent.y;
}

GuiControl* GuiControl::findHitControl(const Point2I& point, S32 initialLayer)
{
   // Goes from the last member to the first because later members lie above earlier ones. The
   // point is in this control's own coordinates.
   for (U32 i = mObjects.count(); i-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(mObjects[i]);
      // The layer limit applies at this level only; the recursion passes -1, which switches it
      // off.
      if ((initialLayer >= 0 && child->mLayer > initialLayer) || !child->mVisible)
         continue;
      if (!child->pointInControl(point))
         continue;
      GuiControl* hit = child->findHitControl(point - child->mPosition, -1);
      GuiControlProfile* profile = hit->getProfile();
      // A hit whose profile is missing or not modal lets the point fall through to the siblings
      // below. With no modal hit the control returns itself, and its caller judges it by the same
      // rule.
      if (profile && profile->mModal)
         return hit;
   }
   return this;
}

// ---------------------------------------------------------------------------
// Keyboard focus and Tab stops

GuiControl* GuiControl::getFirstResponder() const
{
   return mFirstResponder.getAs<GuiControl>();
}

bool GuiControl::isTabbable() const
{
   const GuiControlProfile* profile = getProfile();
   return profile && profile->mTab && mAwake && mVisible && mActive;
}

GuiControl* GuiControl::firstTabStop()
{
   // Children are asked before the control itself, depth first, and each level on the way up
   // records the stop as its first responder. When nothing is found the old record stays.
   for (SimObject* member : mObjects)
   {
      if (GuiControl* stop = static_cast<GuiControl*>(member)->firstTabStop())
      {
         mFirstResponder = stop;
         return stop;
      }
   }
   const GuiControlProfile* profile = getProfile();
   if (profile && profile->mTab && mAwake && mVisible)
      return this;
   return nullptr;
}

GuiControl* GuiControl::lastTabStop(bool firstCall)
{
   // Only the outermost call may clear the anchor; the recursion passes false, or each child would
   // erase what was found before it.
   if (firstCall)
      gPreviousTabAnchor = nullptr;
   const GuiControlProfile* profile = getProfile();
   if (profile && profile->mTab)
      gPreviousTabAnchor = this;
   // The whole subtree is walked, parents before children, and each tab stop overwrites the
   // anchor, so the last one remains.
   for (SimObject* member : mObjects)
      static_cast<GuiControl*>(member)->lastTabStop(false);
   mFirstResponder = gPreviousTabAnchor;
   return gPreviousTabAnchor;
}

void GuiControl::clearTabAnchor(bool next)
{
   (next ? gNextTabAnchor : gPreviousTabAnchor) = nullptr;
}

GuiControl* GuiControl::nextTabStop(GuiControl* from, bool firstCall)
{
   if (firstCall)
      gNextTabAnchor = nullptr;
   // With stops A, B, C and from = B, A is passed because the anchor is still null, B sets the
   // anchor, and C is returned. When from is the last stop the result is null.
   if (this == from)
      gNextTabAnchor = from;
   else if (gNextTabAnchor && isTabbable())
      return this;
   GuiControl* found = nullptr;
   for (SimObject* member : mObjects)
   {
      found = static_cast<GuiControl*>(member)->nextTabStop(from, false);
      if (found)
         break;
   }
   mFirstResponder = found;
   return found;
}

GuiControl* GuiControl::previousTabStop(GuiControl* from, bool firstCall)
{
   if (firstCall)
      gPreviousTabAnchor = nullptr;
   // Tested before the anchor is updated, so a control is never its own predecessor. With A, B, C
   // and from = B, A is the anchor by now and is returned; for A itself the result is null.
   if (this == from)
      return gPreviousTabAnchor;
   if (isTabbable())
      gPreviousTabAnchor = this;
   GuiControl* found = nullptr;
   for (SimObject* member : mObjects)
   {
      found = static_cast<GuiControl*>(member)->previousTabStop(from, false);
      if (found)
         break;
   }
   mFirstResponder = found;
   return found;
}

bool GuiControl::takesKeyFocus() const
{
   const GuiControlProfile* profile = getProfile();
   return profile && profile->mCanKeyFocus;
}

void GuiControl::setFirstResponder()
{
   if (!mAwake || !mVisible)
      return;
   // A control without a parent has nobody to record its focus, so the request ends here.
   GuiControl* parent = getParent();
   if (!takesKeyFocus() || !parent)
      return;
   parent->setFirstResponderChild(this);
   // The request has travelled up to the root's override, so the control is checked again before
   // it is used.
   if (isRegistered())
      invalidate();
}

void GuiControl::setFirstResponderChild(GuiControl* control)
{
   // Each ancestor records the focused control itself, not its own child on the path. A control
   // that takes no key focus changes no record here, but the call still goes up.
   if (control && control->takesKeyFocus())
      mFirstResponder = control;
   if (GuiControl* parent = getParent())
      parent->setFirstResponderChild(control);
}

void GuiControl::makeFirstResponder(bool take)
{
   if (take)
      setFirstResponder();
   else
      clearFirstResponder();
}

void GuiControl::clearFirstResponder()
{
   for (GuiControl* parent = getParent(); parent; parent = parent->getParent())
   {
      GuiControl* responder = parent->getFirstResponder();
      // Ancestors that name this control are cleared and those that name nobody are passed. One
      // that names another control ends the walk, since the records above it belong to that other
      // focus.
      if (responder == this)
         parent->mFirstResponder = nullptr;
      else if (responder)
         break;
   }
}

bool GuiControl::isCanvasFirstResponder()
{
   GuiCanvas* canvas = getCanvas();
   return canvas && canvas->getFirstResponder() == this;
}

void GuiControl::setActive(bool active)
{
   mActive = active;
   if (!active)
      clearFirstResponder();
   if (mVisible && mAwake)
      invalidate();
}

// ---------------------------------------------------------------------------
// Mouse

bool GuiControl::holdsMouseLock()
{
   GuiCanvas* canvas = getCanvas();
   return canvas && canvas->getMouseLockHolder() == this;
}

void GuiControl::lockMouse()
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->acquireMouseLock(this);
}

void GuiControl::unlockMouse()
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->releaseMouseLock(this);
}

void GuiControl::lockMouseTo(GuiControl* control)
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->acquireMouseLock(control);
}

bool GuiControl::cursorInControl()
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return false;
   // Only the rectangle is compared: visibility and controls lying on top play no part, unlike in
   // findHitControl().
   const Point2I corner = toGlobalCoords(Point2I(0, 0));
   const Point2I cursor = canvas->getCursorPos();
   return cursor.x >= corner.x && cursor.x < corner.x + mExtent.x && cursor.y >= corner.y &&
          cursor.y < corner.y + mExtent.y;
}

void GuiControl::onMouseMove(const GuiEventInfo& event)
{
   // A hidden or sleeping control swallows the move; otherwise the event climbs until an override
   // takes it or the root is reached.
   if (!mVisible || !mAwake)
      return;
   if (GuiControl* parent = getParent())
      parent->onMouseMove(event);
}

bool GuiControl::onMouseWheelUp(const GuiEventInfo& event)
{
   // True means handled and ends the climb, so a hidden or sleeping control stops the wheel here.
   // False comes back only when the root has been passed.
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent && parent->onMouseWheelUp(event);
}

bool GuiControl::onMouseWheelDown(const GuiEventInfo& event)
{
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent && parent->onMouseWheelDown(event);
}

bool GuiControl::onKeyDown(const GuiEventInfo& event)
{
   GuiControl* parent = getParent();
   return parent && parent->onKeyDown(event);
}

bool GuiControl::onKeyRelease(const GuiEventInfo& event)
{
   GuiControl* parent = getParent();
   return parent && parent->onKeyRelease(event);
}

// ---------------------------------------------------------------------------
// Accelerators, commands, bound variable, language table

void GuiControl::registerAccelerators()
{
   // The control registers before its children, and the canvas takes the first matching entry, so
   // a parent wins over a descendant with the same key.
   registerOwnAccelerator();
   walkChildren([](GuiControl* child) { child->registerAccelerators(); });
}

std::string GuiControl::messageLabel() const
{
   // Gives the class followed by the name, or by the id when there is no name, for example
   // "GuiButtonCtrl okButton" or "GuiButtonCtrl 1234".
   std::string label = getClassName();
   // A control being declared has no id yet; its name, when it has one, is set.
   if (const char* name = getName() ? getName() : isRegistered() ? idText() : nullptr)
      label.append(" ").append(name);
   return label;
}

bool GuiControl::checkProfileName(const char* name, const char* instead) const
{
   GuiControlProfile* profile = nullptr;
   // An empty name is no mistake: it asks for no particular profile and passes without a warning.
   if (!name || !*name || Sim::findGuiControlProfile(name, profile))
      return true;
   Con::printWarning("%s: no profile is named \"%s\"; %s.", messageLabel().c_str(), name, instead);
   return false;
}

bool GuiControl::requireBitmapPieces(U32 pieces)
{
   // Needs a profile. An awake control always has one, since getProfile() then falls back to the
   // built-in profile.
   GuiControlProfile* profile = getProfile();
   // A negative count becomes 0 before the cast; as a U32, -1 would be 4294967295 and pass the
   // test below.
   const U32 cut = U32(std::max(profile->buildBitmapArray(), 0));
   if (cut >= pieces)
      return true;
   const std::string profileName = profile->getName()    ? profile->getName()
                                   : profile->isFallback() ? "(the built-in fallback)"
                                                           : profile->idText();
   const char* bitmap = profile->getBitmapName();
   const char* plural = pieces == 1 ? "" : "s";
   // Three causes are told apart: no bitmap named, a bitmap that did not load, and one cut into
   // too few pieces.
   if (!bitmap || !*bitmap)
      Con::printError("%s: profile %s names no bitmap; the control needs one cut into %u piece%s.",
                      messageLabel().c_str(), profileName.c_str(), pieces, plural);
   else if (!profile->getTexture())
      Con::printError("%s: bitmap \"%s\" of profile %s could not be loaded; the control needs it cut into %u piece%s.",
                      messageLabel().c_str(), bitmap, profileName.c_str(), pieces, plural);
   else
      Con::printError("%s: bitmap \"%s\" of profile %s is cut into %u piece%s; the control needs %u.",
                      messageLabel().c_str(), bitmap, profileName.c_str(), cut, cut == 1 ? "" : "s", pieces);
   return false;
}

void GuiControl::registerOwnAccelerator()
{
   if (!mAccelerator || !*mAccelerator)
      return;
   InputTrigger trigger;
   if (!ActionMap::parseInputTrigger(mAccelerator, trigger))
   {
      Con::printWarning("GuiControl::registerOwnAccelerator - unknown accelerator \"%s\" on %s", mAccelerator,
                        getName() ? getName() : idText());
      return;
   }
   // Without a canvas there is no table to join, though the accelerator text has been checked by
   // then.
   if (GuiCanvas* canvas = getCanvas())
      canvas->addAccelerator(this, 0, trigger.code, trigger.modifiers);
}

const char* GuiControl::runCommandText(StringEntry command)
{
   if (!command || !*command)
      return "";
   // Set before the text runs so that the command can refer to its control. The variable is
   // global: a command that triggers another control's command finds it changed afterwards.
   Con::writeVariable("$ThisControl", idText());
   return Con::evaluateText(command, false, nullptr);
}

const char* GuiControl::runCommand()
{
   return runCommandText(mCommand);
}

const char* GuiControl::runAltCommand()
{
   return runCommandText(mAltCommand);
}

void GuiControl::onAction()
{
   if (!mActive)
      return;
   // Either the command text or the script method runs, never both; a control with a command does
   // not get its onAction method called from here.
   if (mCommand && *mCommand)
      runCommand();
   else
      Con::callScriptMethod(this, 1, "onAction");
}

void GuiControl::onDialogPush()
{
   callIfDefined("onDialogPush");
}

void GuiControl::onDialogPop()
{
   callIfDefined("onDialogPop");
}

void GuiControl::writeBoundVariable(const char* value)
{
   // A control without a variable name is unbound and the value is dropped; the integer and float
   // versions follow the same rule.
   if (mVariable && *mVariable)
      Con::writeVariable(mVariable, value);
}

void GuiControl::writeBoundVariableInt(S32 value)
{
   if (mVariable && *mVariable)
      Con::writeIntVariable(mVariable, value);
}

void GuiControl::writeBoundVariableFloat(F32 value)
{
   if (mVariable && *mVariable)
      Con::writeFloatVariable(mVariable, value);
}

const char* GuiControl::readBoundVariable() const
{
   // Null tells an unbound control from one whose variable is empty.
   if (!mVariable || !*mVariable)
      return nullptr;
   return Con::readVariable(mVariable);
}

LangTable* GuiControl::getLangTable()
{
   // The nearest control with a table or a langTableMod decides. The table is cached on that
   // control and not on the asker, so its other descendants find it there too.
   for (GuiControl* control = this; control; control = control->getParent())
   {
      if (control->mLangTable)
         return control->mLangTable.getAs<LangTable>();
      if (control->mLangTableMod && *control->mLangTableMod)
      {
         LangTable* table = lookupLangTableByMod(control->mLangTableMod);
         control->mLangTable = table;
         // A failed look-up also ends the search, without asking further ancestors. Null leaves
         // the cache empty, so the look-up is tried again next time.
         return table;
      }
   }
   return nullptr;
}

const char* GuiControl::lookupLangString(S32 id)
{
   LangTable* table = getLangTable();
   return table ? table->lookupString(id) : nullptr;
}

// ---------------------------------------------------------------------------
// Drawing

void GuiControl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const RectI bounds(offset, mExtent);
   if (const GuiControlProfile* profile = getProfile())
   {
      // Fill, border and children are drawn in this order, each over the one before.
      if (profile->mOpaque)
         DGL::fillRect(bounds, profile->mFillColor);
      if (profile->mBorder)
         drawProfileBorder(bounds, *profile);
   }
   renderChildren(offset, updateRect);
}

void GuiControl::renderChildren(const Point2I& offset, const RectI& updateRect)
{
   walkChildren([&](GuiControl* child) {
      if (!child->mVisible)
         return;
      RectI childRect(offset + child->mPosition, child->mExtent);
      // childRect shrinks to the part inside updateRect and is handed down as the child's own
      // update rectangle, so each level draws within all levels above it. The offset stays that of
      // the unclipped corner.
      if (!childRect.intersectWith(updateRect))
         return;
      // Clip and culling are set again for each child because an earlier child's drawing may have
      // changed them.
      DGL::setDrawClipRect(childRect);
      glDisable(GL_CULL_FACE);
      child->renderControl(offset + child->mPosition, childRect);
      if (child == getFirstResponder())
         child->renderFocusMark(offset + child->mPosition, childRect);
   });
}

void GuiControl::renderFocusMark(const Point2I& offset, const RectI& clip)
{
   // The child may have been removed while it drew. A parent also keeps its responder while the
   // canvas's focus is elsewhere, so the canvas's own record decides.
   if (!isRegistered() || showsOwnFocus() || !isCanvasFirstResponder())
      return;
   const GuiControlProfile* profile = getProfile();
   if (!profile || !profile->mTab)
      return;
   // The control's own drawing may have left a child's clip behind.
   DGL::setDrawClipRect(clip);
   DGL::drawRectOutline(RectI(offset, mExtent), profile->mBorderColorHL);
}

void GuiControl::renderJustifiedText(const Point2I& offset, const Point2I& extent, const char* text)
{
   const GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font)
      return;
   const S32 width = S32(font->textWidth(text));
   S32 x = 0;
   // Text wider than the space starts at the left edge whatever the justification, so its
   // beginning stays visible. Width 60 in 100 gives x 40 for right and 20 for centre.
   if (width <= extent.x)
   {
      if (profile->mJustify == GuiControlProfile::RightJustify)
         x = extent.x - width;
      else if (profile->mJustify == GuiControlProfile::CenterJustify)
         x = (extent.x - width) / 2;
   }
   const S32 height = S32(font->getHeight());
   // Text taller than the space overhangs at both ends, with the half rounded towards zero: height
   // 20 in 15 gives -2, where (15 - 20) >> 1 would give -3.
   const S32 y = height <= extent.y ? (extent.y - height) >> 1 : -((height - extent.y) >> 1);
   DGL::drawTextUtf8(font, offset + Point2I(x, y), text, profile->mFontColors, 9, 0.0f);
}

bool GuiControl::drawTooltip(const Point2I& hoverPoint, const char* text)
{
   if (!mAwake)
      return false;
   // Text passed by the caller goes before the control's own tooltip.
   const char* shown = text && *text ? text : mTooltip;
   if (!shown || !*shown || !getCanvas())
      return false;
   // The control's profile is stored as the tooltip profile and kept, so a later setProfile() does
   // not alter the tooltip's look.
   if (!mTooltipProfile && mProfile)
      mTooltipProfile = mProfile.get();
   const GuiControlProfile* tipProfile = mTooltipProfile ? mTooltipProfile.get() : getProfile();
   GFont* font = tipProfile->getFont();
   const S32 textWidth = font ? S32(font->textWidth(shown)) : 0;
   const S32 boxHeight = (font ? S32(font->getHeight()) : 0) + 4;
   // The box lies 22 pixels below the hover point. The extra 8 and 4 leave margins of 4 at each
   // side and 2 above and below, matching the text offset (4, 2) used below.
   RectI box(hoverPoint.x, hoverPoint.y + 22, textWidth + 8, boxHeight);
   const Point2I window = Platform::currentWindowSize();
   // Moves the box left to stay 5 pixels inside the window: at x 600 with width 100 in a window of
   // 640 it goes to 535.
   if (window.x < box.point.x + box.extent.x + 5)
      box.point.x = window.x - box.extent.x - 5;
   // At the bottom the box flips above the hover point instead of sliding up over it: hover y 470
   // and height 20 in a window of 480 give 445.
   if (window.y < box.point.y + boxHeight + 5)
      box.point.y = hoverPoint.y - boxHeight - 5;
   // Restored after drawing, so that whatever is drawn next keeps its own clip.
   const RectI savedClip = DGL::getDrawClipRect();
   DGL::setDrawClipRect(box);
   DGL::fillRect(box, tipProfile->mFillColor);
   DGL::drawRectOutline(box, tipProfile->mBorderColor);
   DGL::setModulationColor(tipProfile->mFontColor);
   if (font)
      DGL::drawTextUtf8(font, box.point + Point2I(4, 2), shown, getProfile()->mFontColors, 9, 0.0f);
   DGL::setDrawClipRect(savedClip);
   return true;
}

namespace Sim
{
bool findGuiControl(const char* name, GuiControl*& control)
{
   // The output is written in every case and is null when the function returns false, so callers
   // need not clear it first.
   control = dynamic_cast<GuiControl*>(Sim::lookupObject(name));
   return control != nullptr;
}
} // namespace Sim
