// The GUI editor canvas: selection rules, mouse and key handling, alignment,
// nudging, the trash, saving and loading the selection, and its drawing.
#include "gui/editor/guiEditCtrl.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "platform/glBinding.h"
#include "platform/keyCodes.h"
#include "util/undo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Edits a tree of controls in place, under a content root. The add set is the control that
// receives new children, and the selection is a list of safe pointers that turn null when a
// control is deleted. A mouse press picks a mode (sizing, moving or band selecting), drags act on
// that mode and the release ends it. Selection changes mostly run script callbacks, which may
// delete controls or the editor itself, so the code checks isRegistered and its held pointers
// after them and stops when they fail. Control positions are relative to the parent, while
// mLastMousePos is local to the editor.
DEFINE_SCRIPT_CLASS(GuiEditCtrl);

namespace
{
// In the order of the cursor slots.
const char* const CursorNames[6] = {"DefaultCursor", "LeftRightCursor", "UpDownCursor",
                                    "NWSECursor",    "NESWCursor",      "MoveCursor"};
// The values index both mCursors and CursorNames, so a change of order here has to be made in the
// name table too.
enum CursorSlot
{
   DefaultCursorSlot,
   LeftRightCursorSlot,
   UpDownCursorSlot,
   NWSECursorSlot,
   NESWCursorSlot,
   MoveCursorSlot
};

// v less its remainder modulo a non-zero step (truncating toward zero).
S32 snapDown(S32 v, S32 step)
{
   // With step 8, 21 gives 16 and -3 gives 0, so negative values move up rather than down. Step 0
   // means snapping is off: v comes back unchanged and the modulo by zero is avoided.
   return step ? v - v % step : v;
}

bool shiftHeld(const GuiEventInfo& event)
{
   return (event.modifier & InputModifier::Shift) != 0;
}

// The eight knob centres of a rectangle as the hit test and the drawing know them.
struct KnobGeometry
{
   // r and b are the last pixels inside the rectangle, not one past it. A rectangle at (100, 100)
   // of 50 by 20 gives r 149, b 119, cx 124 and cy 109.
   explicit KnobGeometry(const RectI& rect)
      : x(rect.point.x), y(rect.point.y), r(rect.point.x + rect.extent.x - 1), b(rect.point.y + rect.extent.y - 1),
        cx((x + r) >> 1), cy((y + b) >> 1)
   {
   }
   // Members are initialised in the order declared here, and cx and cy are computed from the other
   // four, so they must stay last.
   S32 x, y, r, b, cx, cy;
};
} // namespace

GuiEditCtrl::GuiEditCtrl()
{
   mActive = true;
}

GuiEditCtrl::~GuiEditCtrl()
{
   leaveActive();
}

bool GuiEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Each helper object is kept only if it registers. On failure it is deleted and its member
   // stays null, while onAdd still succeeds, so users of these members have to allow for null.
   SimGroup* trash = new SimGroup;
   if (trash->addToSimulation())
      mTrash = trash;
   else
      delete trash;
   SimSet* selected = new SimSet;
   if (selected->addToSimulation())
      mSelectedSet = selected;
   else
      delete selected;
   UndoManager* undo = new UndoManager(100);
   if (undo->addToSimulation())
      mUndoManager = undo;
   else
      delete undo;
   return true;
}

void GuiEditCtrl::onUnregister()
{
   Parent::onUnregister();
   // The trash owns the controls thrown away in this editor; they go with it.
   for (SafeObjectPtr* member : {&mTrash, &mSelectedSet, &mUndoManager})
   {
      // Script may already have deleted any of the three, in which case the safe pointer gives
      // null and there is nothing left to delete.
      if (SimObject* object = member->get())
         object->deleteSelf();
      *member = nullptr;
   }
}

UndoManager* GuiEditCtrl::getUndoManager() const
{
   return mUndoManager.getAs<UndoManager>();
}

// ---------------------------------------------------------------------------
// Callbacks and the selection

bool GuiEditCtrl::raise(const char* callback, const char* argument)
{
   // A callback the script doesn't define is skipped and counts as success. The result tells only
   // whether the editor is still registered afterwards; on false the caller must stop.
   if (isMethod(callback))
   {
      if (argument)
         Con::callScriptMethod(this, 2, callback, argument);
      else
         Con::callScriptMethod(this, 1, callback);
   }
   return isRegistered();
}

bool GuiEditCtrl::raiseWithId(const char* callback, SimObject* object)
{
   // A null object is passed to script as id 0. The string is a local so that its characters
   // outlive the call.
   const std::string id = std::to_string(object ? object->getId() : 0);
   return raise(callback, id.c_str());
}

bool GuiEditCtrl::clearWithCallback()
{
   // The callback runs before the list is emptied, so script can still see the old selection. If
   // the editor is unregistered by it, the list is left alone.
   if (!raise("onClearSelected"))
      return false;
   mSelection.clear();
   return true;
}

bool GuiEditCtrl::appendWithCallback(GuiControl* control)
{
   // A control already in the list isn't added twice, but onAddSelected is raised for it all the
   // same.
   if (!isSelected(control))
      mSelection.emplace_back(control);
   return raiseWithId("onAddSelected", control);
}

Vector<GuiControl*> GuiEditCtrl::selection() const
{
   // Returns a snapshot without the controls deleted since they were selected. Callers can loop
   // over it while the selection changes, but its plain pointers don't notice a later deletion, so
   // code that has run a callback should ask again.
   Vector<GuiControl*> live;
   for (const SafeObjectPtr& held : mSelection)
   {
      if (GuiControl* control = held.getAs<GuiControl>())
         live.pushBack(control);
   }
   return live;
}

bool GuiEditCtrl::isSelected(GuiControl* control) const
{
   // A deleted control's entry reads as null, so without this test a null argument would match it
   // and count as selected.
   if (!control)
      return false;
   for (const SafeObjectPtr& held : mSelection)
   {
      if (held.get() == control)
         return true;
   }
   return false;
}

SimSet* GuiEditCtrl::updateSelectedSet()
{
   // Rebuilds the set that script callbacks receive. It is only as current as the last call, so it
   // has to be refreshed before each callback that passes it. When the set is gone the result is
   // null, which raiseWithId sends as 0.
   SimSet* set = mSelectedSet.getAs<SimSet>();
   if (!set)
      return nullptr;
   set->removeAllMembers();
   for (GuiControl* control : selection())
      set->addObject(control);
   return set;
}

void GuiEditCtrl::addSelection(GuiControl* control)
{
   if (control && !isSelected(control))
      mSelection.emplace_back(control);
}

void GuiEditCtrl::removeSelection(GuiControl* control)
{
   // Works silently, unlike clearWithCallback: a caller that wants onRemoveSelected raises it
   // itself.
   mSelection.erase(std::remove_if(mSelection.begin(), mSelection.end(),
                                   [control](const SafeObjectPtr& held) { return held.get() == control; }),
                    mSelection.end());
}

GuiControl* GuiEditCtrl::currentAddSet() const
{
   // Falls back to the content root when no add set is chosen or the chosen one was deleted; null
   // only when there is no content either.
   if (GuiControl* addSet = mAddSet.getAs<GuiControl>())
      return addSet;
   return getContent();
}

// ---------------------------------------------------------------------------
// Engine operations

void GuiEditCtrl::setRoot(GuiControl* control)
{
   mContent = control;
   // The root must be a container because the search for a drop target in onMouseDragged climbs
   // parents until it meets one, and would otherwise climb past the root.
   if (control)
      control->setContainer(true);
   mAddSet = control;
   clearWithCallback();
}

void GuiEditCtrl::setEditMode(bool edit)
{
   setActive(edit);
   if (!clearWithCallback())
      return;
   // An awake editor starts editing with no add set. currentAddSet then answers with the content
   // until a click, a load or script chooses one.
   if (edit && mAwake)
      mAddSet = nullptr;
}

void GuiEditCtrl::setCurrentAddSet(GuiControl* control, bool clear)
{
   if (control == mAddSet.get())
      return;
   if (clear && !clearWithCallback())
      return;
   mAddSet = control;
}

void GuiEditCtrl::select(GuiControl* control)
{
   if (!control)
      return;
   // The callback in clearWithCallback may delete the control, so it is held here and checked
   // again before its parent is read.
   SafeObjectPtr held(control);
   // The content root is never put in the selection here: choosing it makes it the add set and
   // leaves nothing selected.
   if (control == getContent())
   {
      mAddSet = control;
      clearWithCallback();
      return;
   }
   if (!clearWithCallback() || !held.get())
      return;
   mAddSet = control->getParent();
   appendWithCallback(control);
}

void GuiEditCtrl::selectOnly(GuiControl* control)
{
   SafeObjectPtr held(control);
   // With a null control this clears the selection and stops. Otherwise the add set is left as it
   // was, unless the control is the content root; select, by contrast, moves the add set to the
   // control's parent.
   if (!clearWithCallback() || !held.get())
      return;
   if (control == getContent())
      mAddSet = control;
   else
      appendWithCallback(control);
}

void GuiEditCtrl::addNewCtrl(GuiControl* control)
{
   GuiControl* addSet = currentAddSet();
   if (!control || !addSet)
      return;
   SafeObjectPtr held(control);
   addSet->addObject(control);
   // Both adding the control and the callback can end the editor or the control, so each is tested
   // again before the next step. Script sees onClearSelected, onAddSelected and then onAddNewCtrl.
   if (!isRegistered() || !held.get() || !clearWithCallback() || !held.get())
      return;
   if (!appendWithCallback(control) || !held.get())
      return;
   raiseWithId("onAddNewCtrl", control);
}

void GuiEditCtrl::selectAll()
{
   GuiControl* addSet = mAddSet.getAs<GuiControl>();
   if (!addSet)
      return;
   // Ids are gathered first because the callbacks below may delete members or change the set,
   // which would upset a loop by index. Each id is looked up again when its turn comes, and one
   // that no longer resolves is skipped.
   Vector<SimId> members;
   for (U32 i = 0; i < addSet->count(); ++i)
      members.pushBack(addSet->at(i)->getId());
   if (!clearWithCallback())
      return;
   for (SimId id : members)
   {
      GuiControl* control = dynamic_cast<GuiControl*>(Sim::findObjectById(id));
      if (control && !appendWithCallback(control))
         return;
   }
}

void GuiEditCtrl::deleteSelection()
{
   SimSet* set = updateSelectedSet();
   // Script is told while the controls still sit under their parents, so it can record where they
   // were. The selection is read again afterwards, which leaves out those the callback deleted.
   if (!raiseWithId("onTrashSelection", set))
      return;
   SimGroup* trash = getTrash();
   for (GuiControl* control : selection())
   {
      if (trash)
         trash->addObject(control);
   }
   // The list is emptied without onClearSelected, since onTrashSelection has already reported the
   // change. This happens even when there is no trash to move the controls into.
   mSelection.clear();
}

void GuiEditCtrl::notifyInspectPreApply(GuiControl* control)
{
   raiseWithId("onControlInspectPreApply", control);
}

void GuiEditCtrl::notifyInspectPostApply(GuiControl* control)
{
   raiseWithId("onControlInspectPostApply", control);
}

void GuiEditCtrl::bringToFront()
{
   Vector<GuiControl*> selected = selection();
   GuiControl* addSet = currentAddSet();
   // Acts only on a single selected control that is a direct child of the add set; any other
   // selection is left in its order.
   if (selected.count() == 1 && addSet && addSet->isMember(selected[0]))
      addSet->reorderChild(selected[0], nullptr);
}

void GuiEditCtrl::pushToBack()
{
   Vector<GuiControl*> selected = selection();
   GuiControl* addSet = currentAddSet();
   // A control that is already first is left out, as it would otherwise be placed ahead of itself.
   if (selected.count() == 1 && addSet && addSet->isMember(selected[0]) && addSet->first() != selected[0])
      addSet->reorderChild(selected[0], addSet->first());
}

void GuiEditCtrl::moveSelection(const Point2I& delta)
{
   SimSet* set = updateSelectedSet();
   if (!raiseWithId("onPreSelectionNudged", set))
      return;
   for (GuiControl* control : selection())
   {
      Point2I position = control->getPosition() + delta;
      S32* axes[2] = {&position.x, &position.y};
      const S32 steps[2] = {mGrid.x, mGrid.y};
      const S32 moves[2] = {delta.x, delta.y};
      for (int axis = 0; axis < 2; ++axis)
      {
         // An axis without a grid step or without movement isn't snapped, so nudging sideways
         // leaves an off-grid y as it is.
         if (!steps[axis] || !moves[axis])
            continue;
         // Snaps in the direction of the move, from a position of zero or more. With step 8, x 13
         // nudged by 1 becomes 14 and goes on to 16; nudged by -1 it becomes 12 and goes back to
         // 8.
         const S32 remainder = *axes[axis] % steps[axis];
         *axes[axis] -= remainder;
         if (moves[axis] > 0 && remainder != 0)
            *axes[axis] += steps[axis];
      }
      control->resize(position, control->getExtent());
   }
   if (!isRegistered())
      return;
   // The set is filled again because the callback or the moves may have changed the selection
   // since it was first built.
   set = updateSelectedSet();
   if (!raiseWithId("onPostSelectionNudged", set))
      return;
   Vector<GuiControl*> selected = selection();
   if (selected.count() == 1)
      raiseWithId("onSelectionMoved", selected[0]);
}

void GuiEditCtrl::justifySelection(S32 mode)
{
   Vector<GuiControl*> selected = selection();
   // Aligning needs a second control to align with, and modes 5 and 6 divide by count - 1, which
   // this keeps above zero.
   if (selected.count() < 2)
      return;
   S32 left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
   S32 totalWidth = 0, totalHeight = 0;
   for (GuiControl* control : selected)
   {
      const Point2I& p = control->getPosition();
      const Point2I& e = control->getExtent();
      left = std::min(left, p.x);
      right = std::max(right, p.x + e.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y + e.y);
      totalWidth += e.x;
      totalHeight += e.y;
   }
   auto place = [](GuiControl* control, S32 x, S32 y) { control->resize(Point2I(x, y), control->getExtent()); };
   switch (mode)
   {
   case 0:
      for (GuiControl* control : selected)
         place(control, left, control->getPosition().y);
      break;
   case 1:
      // Centres each control within the joint span of the selection. With left 10 and right 110, a
      // control 40 wide goes to 10 + (100 - 40) / 2 = 40.
      for (GuiControl* control : selected)
         place(control, left + ((right - left - control->getExtent().x) >> 1), control->getPosition().y);
      break;
   case 2:
      for (GuiControl* control : selected)
         place(control, right - control->getExtent().x, control->getPosition().y);
      break;
   case 3:
      for (GuiControl* control : selected)
         place(control, control->getPosition().x, top);
      break;
   case 4:
      for (GuiControl* control : selected)
         place(control, control->getPosition().x, bottom - control->getExtent().y);
      break;
   case 5:
   case 6:
   {
      const bool vertical = mode == 5;
      // Controls are spread in their present order along the axis; the stable sort keeps selection
      // order for those at the same position.
      std::stable_sort(selected.begin(), selected.end(), [vertical](GuiControl* a, GuiControl* b) {
         return vertical ? a->getPosition().y < b->getPosition().y : a->getPosition().x < b->getPosition().x;
      });
      const S32 count = S32(selected.count());
      // The space not covered by controls is shared equally between neighbours. Widths 10, 20 and
      // 10 across 0 to 100 leave 60, so the gap is 30 and the controls land at 0, 40 and 90. The
      // gap is negative when the controls add up to more than the span, and a remainder from the
      // division leaves the last one slightly short of the far edge.
      const S32 gap = vertical ? (bottom - top - totalHeight) / (count - 1) : (right - left - totalWidth) / (count - 1);
      S32 at = vertical ? top : left;
      for (GuiControl* control : selected)
      {
         if (vertical)
         {
            place(control, control->getPosition().x, at);
            at += control->getExtent().y + gap;
         }
         else
         {
            place(control, at, control->getPosition().y);
            at += control->getExtent().x + gap;
         }
      }
      break;
   }
   default:
      break;
   }
}

void GuiEditCtrl::saveSelection(const char* fileName)
{
   Vector<GuiControl*> selected = selection();
   if (selected.isEmpty())
      return;
   FileStream stream;
   // The file is opened before the set is made, so a failure here leaves no stray set behind.
   if (!openScriptFileToWrite(stream, fileName, "GuiEditCtrl::saveSelection"))
      return;
   SimSet* clipboard = new SimSet;
   if (!clipboard->addToSimulation())
   {
      delete clipboard;
      return;
   }
   Sim::rootGroup()->addObject(clipboard);
   // The name is written with the set, and loadSelection finds the set by this same name once the
   // file has been run.
   clipboard->assignName("guiClipboard");
   for (GuiControl* control : selected)
      clipboard->addObject(control);
   clipboard->writeDeclaration(stream, 0, 0);
   clipboard->deleteSelf();
   stream.closeFile();
}

void GuiEditCtrl::loadSelection(const char* fileName)
{
   if (!mAddSet.get())
      mAddSet = getContent();
   // The file is run as a script that should leave a set named guiClipboard, as saveSelection
   // writes it. If no such set exists afterwards, there is nothing to add.
   Con::callScriptFunction(2, "exec", fileName);
   if (!isRegistered())
      return;
   SimSet* clipboard = nullptr;
   if (!Sim::findSetByName("guiClipboard", clipboard))
      return;
   // Callbacks below may delete the clipboard, so the final clean-up goes through this safe
   // pointer.
   SafeObjectPtr heldClipboard(clipboard);
   if (clipboard->count() > 0)
   {
      Vector<SimId> members;
      for (U32 i = 0; i < clipboard->count(); ++i)
         members.pushBack(clipboard->at(i)->getId());
      if (!clearWithCallback())
         return;
      for (SimId id : members)
      {
         GuiControl* control = dynamic_cast<GuiControl*>(Sim::findObjectById(id));
         // The add set is read anew for each control, since a callback for the previous one may
         // have changed or deleted it.
         GuiControl* addSet = currentAddSet();
         if (!control || !addSet)
            continue;
         addSet->addObject(control);
         if (!isRegistered())
            return;
         if (control->isRegistered() && !appendWithCallback(control))
            return;
      }
      SimSet* set = updateSelectedSet();
      // Script gets one callback for the whole batch, with the freshly filled set, where
      // addNewCtrl raises one for its single control.
      if (!raiseWithId("onAddNewCtrlSet", set))
         return;
   }
   if (SimObject* stillThere = heldClipboard.get())
      stillThere->deleteSelf();
}

// ---------------------------------------------------------------------------
// Geometry

U32 GuiEditCtrl::hitKnob(const Point2I& point, const RectI& rect)
{
   // Each knob answers within 4 pixels of its centre, and the centres lie 4 pixels outside the
   // edges. For a rectangle at (100, 100) of 50 by 20 the right knob is centred on (153, 109) and
   // takes x 149 to 157 and y 105 to 113. On a small control the areas overlap and the first match
   // in table order wins.
   const KnobGeometry k(rect);
   const struct
   {
      S32 x, y;
      U32 knob;
   } knobs[] = {{k.x - 4, k.y - 4, KnobLeft | KnobTop},    {k.cx, k.y - 4, KnobTop},
                {k.r + 4, k.y - 4, KnobRight | KnobTop},   {k.x - 4, k.b + 4, KnobLeft | KnobBottom},
                {k.cx, k.b + 4, KnobBottom},               {k.r + 4, k.b + 4, KnobRight | KnobBottom},
                {k.x - 4, k.cy, KnobLeft},                 {k.r + 4, k.cy, KnobRight}};
   for (const auto& knob : knobs)
   {
      if (std::abs(point.x - knob.x) <= 4 && std::abs(point.y - knob.y) <= 4)
         return knob.knob;
   }
   return NoKnob;
}

RectI GuiEditCtrl::editorRect(GuiControl* control) const
{
   // The origin goes through canvas coordinates because the control may be nested at any depth;
   // the extent needs no conversion.
   return RectI(toLocalCoords(control->toGlobalCoords(Point2I(0, 0))), control->getExtent());
}

RectI GuiEditCtrl::rubberBand() const
{
   const Point2I low(std::min(mSelectionAnchor.x, mLastMousePos.x), std::min(mSelectionAnchor.y, mLastMousePos.y));
   const Point2I high(std::max(mSelectionAnchor.x, mLastMousePos.x), std::max(mSelectionAnchor.y, mLastMousePos.y));
   // Both corner pixels belong to the band, hence the added 1. An anchor of (10, 10) with the
   // mouse at (5, 20) gives the point (5, 10) and the extent 6 by 11, whichever way the mouse was
   // dragged.
   return RectI(low, high - low + Point2I(1, 1));
}

Point2I GuiEditCtrl::dragStartOf(GuiControl* control) const
{
   for (const auto& start : mDragBeginPoints)
   {
      if (start.first == control->getId())
         return start.second;
   }
   // A control that wasn't recorded at the press answers with its present position, so the shift
   // alignment leaves it where it is.
   return control->getPosition();
}

// ---------------------------------------------------------------------------
// Mouse and keys

void GuiEditCtrl::onMouseDown(const GuiEventInfo& event)
{
   GuiControl* content = getContent();
   if (!mActive || !content)
      return;
   setFirstResponder();
   lockMouse();
   mLastMousePos = toLocalCoords(event.mousePoint);

   Vector<GuiControl*> selected = selection();
   if (selected.count() == 1)
   {
      // Knobs are tested before controls because they are centred outside the selected control,
      // where the ordinary hit test would find something else. They work only for a selection of
      // one.
      const U32 knob = hitKnob(mLastMousePos, editorRect(selected[0]));
      if (knob != NoKnob)
      {
         mSizingKnob = knob;
         mMouseMode = SizingSelection;
         raiseWithId("onPreEdit", updateSelectedSet());
         return;
      }
   }

   if (!mAddSet.get())
      mAddSet = content;
   GuiControl* addSet = currentAddSet();
   GuiControl* hit = content->findHitControl(mLastMousePos, addSet->getLayer());
   SafeObjectPtr heldHit(hit);
   // The control under the pointer gets the event first and can claim it by returning true. Its
   // handler may also change the editor's state, so the pointers are checked and the add set is
   // read again below.
   if (hit->onEditorMouseDown(event, toGlobalCoords(Point2I(0, 0)), this))
      return;
   if (!isRegistered() || !heldHit.get() || !getContent())
      return;
   addSet = currentAddSet();
   const bool shift = shiftHeld(event);

   if (isSelected(hit))
   {
      if (shift)
      {
         removeSelection(hit);
         mMouseMode = MouseNone;
         raiseWithId("onRemoveSelected", hit);
         return;
      }
      // Kept in canvas coordinates, as the shift test in onMouseDragged compares it with the
      // event's own point. The positions recorded next are what dragStartOf returns.
      mDragBeginPoint = event.mousePoint;
      mDragBeginPoints.clear();
      for (GuiControl* control : selection())
         mDragBeginPoints.emplace_back(control->getId(), control->getPosition());
      mMouseMode = MovingSelection;
      raiseWithId("onPreEdit", updateSelectedSet());
      return;
   }

   if (hit == addSet)
   {
      // A press on the add set itself starts a rubber band. Shift keeps the present selection, so
      // the band adds to it.
      if (!shift && !clearWithCallback())
         return;
      mSelectionAnchor = mLastMousePos;
      mMouseMode = DragSelecting;
      return;
   }

   mMouseMode = MouseNone;
   // Shift extends the selection only with children of the add set. A shift-click on a control
   // elsewhere falls through and selects it alone, like a plain click.
   if (shift && hit->getParent() == addSet)
   {
      appendWithCallback(hit);
      return;
   }
   // Going on with the content root would make its parent the add set, which lies outside the
   // edited tree.
   if (hit == getContent())
      return;
   mAddSet = hit->getParent();
   if (!clearWithCallback() || !heldHit.get())
      return;
   appendWithCallback(hit);
}

void GuiEditCtrl::onMouseDragged(const GuiEventInfo& event)
{
   GuiControl* content = getContent();
   GuiControl* addSet = currentAddSet();
   if (!mActive || !content || !addSet)
      return;
   const Point2I point = toLocalCoords(event.mousePoint);
   GuiControl* hit = content->findHitControl(point, addSet->getLayer());
   if (hit->onEditorMouseDragged(event, toGlobalCoords(Point2I(0, 0)), this))
      return;
   if (!isRegistered() || !getContent())
      return;
   addSet = currentAddSet();
   Vector<GuiControl*> selected = selection();

   if (mMouseMode == SizingSelection)
   {
      if (selected.isEmpty())
         return;
      GuiControl* control = selected[0];
      if (control->readLockedFlag())
         return;
      // Sizing works from the pointer's place in the add set, not from a change since the last
      // event, so this branch has no need to update mLastMousePos.
      Point2I p = addSet->toLocalCoords(event.mousePoint);
      p.x = snapDown(p.x, mGrid.x);
      p.y = snapDown(p.y, mGrid.y);
      const Point2I& pos = control->getPosition();
      const Point2I& ext = control->getExtent();
      const Point2I& minExtent = control->getMinExtent();
      Point2I newPos = pos;
      Point2I newExt = ext;
      if (mSizingKnob & KnobLeft)
      {
         // The left edge follows the pointer and the width takes up the difference, so the right
         // edge stays. With x 16, width 40 and grid 8, a pointer at 29 snaps to 24 and the width
         // becomes 32; the right edge is still 56.
         newPos.x = p.x;
         newExt.x = pos.x + ext.x - p.x;
         if (newExt.x < minExtent.x)
         {
            // At the minimum width the position is worked out from the right edge, so dragging
            // further doesn't push the control along.
            newExt.x = minExtent.x;
            newPos.x = pos.x + ext.x - minExtent.x;
         }
      }
      else if (mSizingKnob & KnobRight)
      {
         newExt.x = std::max(snapDown(p.x - pos.x, mGrid.x), minExtent.x);
      }
      if (mSizingKnob & KnobTop)
      {
         newPos.y = p.y;
         newExt.y = pos.y + ext.y - p.y;
         if (newExt.y < minExtent.y)
         {
            newExt.y = minExtent.y;
            newPos.y = pos.y + ext.y - minExtent.y;
         }
      }
      else if (mSizingKnob & KnobBottom)
      {
         newExt.y = std::max(p.y - pos.y, minExtent.y);
      }
      newPos = Point2I(snapDown(newPos.x, mGrid.x), snapDown(newPos.y, mGrid.y));
      newExt = Point2I(snapDown(newExt.x, mGrid.x), snapDown(newExt.y, mGrid.y));
      SafeObjectPtr held(control);
      control->resize(newPos, newExt);
      // Resizing may have side effects that remove the editor or the control, so both are checked
      // before the add set and script are told.
      if (!isRegistered() || !held.get())
         return;
      if (GuiControl* liveAddSet = currentAddSet())
         liveAddSet->onChildResized(control);
      if (isRegistered() && held.get())
         raiseWithId("onSelect", control);
      return;
   }

   if (mMouseMode == MovingSelection && !selected.isEmpty())
   {
      // The least x and y of the unlocked controls stand for the whole group. Snapping that one
      // corner and giving every control the same delta keeps their distances from each other.
      Point2I least(INT_MAX, INT_MAX);
      for (GuiControl* control : selected)
      {
         if (control->readLockedFlag())
            continue;
         least.x = std::min(least.x, control->getPosition().x);
         least.y = std::min(least.y, control->getPosition().y);
      }
      Point2I delta = point - mLastMousePos;
      // If all the selected controls are locked, least was never set and there is no corner to
      // snap.
      if (least.x != INT_MAX)
      {
         const Point2I target(snapDown(least.x + delta.x, mGrid.x), snapDown(least.y + delta.y, mGrid.y));
         delta = target - least;
      }
      if (shiftHeld(event))
      {
         // With shift held, a pointer within 9 pixels of the press height keeps the drag
         // horizontal: controls that have drifted go back to their starting y and the vertical
         // delta is dropped. The next block does the same for x.
         if (std::abs(event.mousePoint.y - mDragBeginPoint.y) <= 9)
         {
            for (GuiControl* control : selected)
            {
               const Point2I start = dragStartOf(control);
               if (!control->readLockedFlag() && control->getPosition().y != start.y)
                  control->resize(Point2I(control->getPosition().x, start.y), control->getExtent());
            }
            delta.y = 0;
         }
         if (std::abs(event.mousePoint.x - mDragBeginPoint.x) <= 9)
         {
            for (GuiControl* control : selected)
            {
               const Point2I start = dragStartOf(control);
               if (!control->readLockedFlag() && control->getPosition().x != start.x)
                  control->resize(Point2I(start.x, control->getPosition().y), control->getExtent());
            }
            delta.x = 0;
         }
      }
      for (GuiControl* control : selected)
      {
         if (!control->readLockedFlag())
            control->resize(control->getPosition() + delta, control->getExtent());
      }
      if (selected.count() == 1 && !raiseWithId("onSelectionMoved", selected[0]))
         return;

      // onSelectionMoved may have changed the selection, the content or the add set, so all three
      // are read again before looking for a new parent.
      selected = selection();
      content = getContent();
      addSet = currentAddSet();
      if (!selected.isEmpty() && content && addSet)
      {
         // The dragged controls lie under the pointer, so they are hidden during the hit test to
         // let it find what is beneath them.
         for (GuiControl* control : selected)
            control->setVisible(false);
         GuiControl* container = content->findHitControl(point, addSet->getLayer());
         for (GuiControl* control : selected)
            control->setVisible(true);
         // The control found may not accept children, so the search climbs to the nearest ancestor
         // that does.
         while (container && !container->isContainer())
            container = container->getParent();
         if (container && container != selected[0]->getParent())
         {
            SafeObjectPtr heldContainer(container);
            setSelectionParent(container);
            if (!isRegistered())
               return;
            // The container is checked because onSelectionParentChange may have deleted it.
            // Passing false keeps the selection, which is still being dragged.
            if (heldContainer.get())
               setCurrentAddSet(container, false);
         }
      }
      // Moves on by the snapped delta, not to the pointer, so movement too small for a step isn't
      // lost. With grid 8 and a corner at 16, a 5 pixel drag moves nothing; 4 more make 9, the
      // corner goes to 24 and 1 pixel is carried over.
      mLastMousePos = mLastMousePos + delta;
      return;
   }

   mLastMousePos = point;
}

void GuiEditCtrl::setSelectionParent(GuiControl* container)
{
   for (GuiControl* control : selection())
   {
      if (control->getParent() == container || control->readLockedFlag())
         continue;
      // The place on the canvas is noted before the change of parent and restored after it. A
      // control at canvas x 120 with position 30 shows at 130 under a parent at 100; the
      // difference of -10 makes its position 20 and it is back at 120.
      const Point2I global = control->toGlobalCoords(Point2I(0, 0));
      container->addObject(control);
      // The container may refuse the control, in which case its position must not be adjusted.
      if (!container->isMember(control))
         continue;
      const Point2I moved = global - control->toGlobalCoords(Point2I(0, 0));
      control->resize(control->getPosition() + moved, control->getExtent());
   }
   raise("onSelectionParentChange");
}

void GuiEditCtrl::onMouseUp(const GuiEventInfo& event)
{
   GuiControl* content = getContent();
   GuiControl* addSet = currentAddSet();
   if (!mActive || !content || !addSet)
      return;
   GuiControl* hit = content->findHitControl(mLastMousePos, addSet->getLayer());
   if (hit->onEditorMouseUp(event, toGlobalCoords(Point2I(0, 0)), this))
      return;
   if (!isRegistered())
      return;
   unlockMouse();
   mDragBeginPoint = Point2I(-1, -1);
   mDragBeginPoints.clear();
   // Has to come before rubberBand, which measures from the anchor to mLastMousePos; the hit test
   // above still used the last dragged position.
   mLastMousePos = toLocalCoords(event.mousePoint);

   if (mMouseMode == DragSelecting)
   {
      addSet = currentAddSet();
      const RectI band = rubberBand();
      Vector<SimId> members;
      for (U32 i = 0; addSet && i < addSet->count(); ++i)
         members.pushBack(addSet->at(i)->getId());
      for (SimId id : members)
      {
         GuiControl* control = dynamic_cast<GuiControl*>(Sim::findObjectById(id));
         if (!control || isSelected(control))
            continue;
         const RectI rect = editorRect(control);
         const Point2I bottomRight = rect.point + rect.extent - Point2I(1, 1);
         // A control is taken only when its first and last pixels are both in the band, so
         // touching it isn't enough.
         if (band.containsPoint(rect.point) && band.containsPoint(bottomRight) && !appendWithCallback(control))
            return;
      }
   }
   Vector<GuiControl*> selected = selection();
   if (selected.count() == 1 && !raiseWithId("onSelect", selected[0]))
      return;
   // The mode still tells here whether an edit was under way, so it is reset only after this test.
   // onPostEdit pairs with the onPreEdit raised at the press.
   if ((mMouseMode == MovingSelection || mMouseMode == SizingSelection) &&
       !raiseWithId("onPostEdit", updateSelectedSet()))
      return;
   setFirstResponder();
   mMouseMode = MouseNone;
}

void GuiEditCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   GuiControl* content = getContent();
   if (!mActive || !content)
      return;
   setFirstResponder();
   GuiControl* hit = content->findHitControl(toLocalCoords(event.mousePoint), getLayer() - 1);
   SafeObjectPtr heldHit(hit);
   // A right click on a control other than the add set makes that control the add set. A right
   // click on the add set itself steps out: its parent becomes the add set and it becomes the
   // selection. The content root has no further level to step out to.
   if (hit != currentAddSet())
   {
      if (!clearWithCallback())
         return;
      mAddSet = hit;
   }
   else if (hit != content)
   {
      mAddSet = hit->getParent();
      selectOnly(hit);
   }
   if (!isRegistered() || !heldHit.get())
      return;
   GuiEventInfo copy = event;
   copy.mousePoint = mLastMousePos;
   hit->onEditorRightMouseDown(copy, toGlobalCoords(Point2I(0, 0)), this);
}

bool GuiEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mActive)
      return Parent::onKeyDown(event);
   // Combinations with Control are left unhandled, as are all other keys; returning false reports
   // that.
   if (!(event.modifier & InputModifier::Control) &&
       (event.keyCode == KeyCode::Backspace || event.keyCode == KeyCode::Delete))
   {
      deleteSelection();
      if (isRegistered())
         raise("onDelete");
      return true;
   }
   return false;
}

bool GuiEditCtrl::findCursors()
{
   bool all = true;
   for (int i = 0; i < 6; ++i)
   {
      // Found cursors are kept and looked up again only if missing or deleted. The loop doesn't
      // stop at a missing one, so the others are still found.
      if (!mCursors[i].get())
         mCursors[i] = dynamic_cast<GuiCursor*>(Sim::lookupObject(CursorNames[i]));
      all = all && mCursors[i].get();
   }
   return all;
}

void GuiEditCtrl::pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent)
{
   showCursor = true;
   // If even one cursor is missing, the caller's cursor is left unchanged.
   if (!findCursors())
      return;
   GuiCursor* chosen = nullptr;
   Vector<GuiControl*> selected = selection();
   if (selected.count() == 1)
   {
      // While sizing, the knob chosen at the press decides, so the cursor doesn't flicker when the
      // pointer runs ahead of the snapped edge.
      const U32 knob = mMouseMode == SizingSelection
                          ? mSizingKnob
                          : hitKnob(toLocalCoords(lastEvent.mousePoint), editorRect(selected[0]));
      S32 slot = -1;
      switch (knob)
      {
      // Opposite corners are sized along the same diagonal and share a cursor.
      case KnobLeft | KnobTop:
      case KnobRight | KnobBottom:
         slot = NWSECursorSlot;
         break;
      case KnobLeft | KnobBottom:
      case KnobRight | KnobTop:
         slot = NESWCursorSlot;
         break;
      case KnobLeft:
      case KnobRight:
         slot = LeftRightCursorSlot;
         break;
      case KnobTop:
      case KnobBottom:
         slot = UpDownCursorSlot;
         break;
      default:
         break;
      }
      if (slot >= 0)
         chosen = mCursors[slot].getAs<GuiCursor>();
   }
   if (!chosen && mMouseMode == MovingSelection)
      chosen = mCursors[MoveCursorSlot].getAs<GuiCursor>();
   if (chosen)
      cursor = chosen;
}

// ---------------------------------------------------------------------------
// Wake and drawing

bool GuiEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   becomeActive(this);
   setEditMode(true);
   const bool snap = Con::readBoolVariable("$pref::GuiEditor::snap2grid", false);
   const S32 size = Con::readIntVariable("$pref::GuiEditor::snap2gridsize", 8);
   // Writing the values back gives both preferences a variable even when only the defaults were
   // used.
   Con::writeBoolVariable("$pref::GuiEditor::snap2grid", snap);
   Con::writeIntVariable("$pref::GuiEditor::snap2gridsize", size);
   // A zero grid is how the rest of the class knows that snapping is off: snapDown returns its
   // input and no dots are drawn.
   mGrid = snap ? Point2I(size, size) : Point2I(0, 0);
   return true;
}

void GuiEditCtrl::onSleep()
{
   leaveActive();
   Parent::onSleep();
}

void GuiEditCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControl* addSet = mAddSet.getAs<GuiControl>();
   if (mActive)
   {
      if (addSet)
      {
         // Five outlines, with alpha 160 to 200, run from 5 pixels outside the add set to 1 pixel
         // outside it. Each pass moves the corner in by 1 and takes 2 off the extent, so the ring
         // grows denser towards the control.
         RectI ring(addSet->toGlobalCoords(Point2I(0, 0)) - Point2I(5, 5), addSet->getExtent() + Point2I(10, 10));
         for (U8 alpha = 160; alpha <= 200; alpha += 10)
         {
            DGL::drawRectOutline(ring, ColorI(50, 101, 152, alpha));
            ring.point = ring.point + Point2I(1, 1);
            ring.extent = ring.extent - Point2I(2, 2);
         }
      }
      Vector<GuiControl*> selected = selection();
      const bool single = selected.count() == 1;
      // Black knobs with white outlines mark a single selection, which can be sized; several
      // controls get the reverse. Grey shows that the editor isn't first responder and keys go
      // elsewhere.
      ColorI fill = single ? ColorI(0, 0, 0, 255) : ColorI(255, 255, 255, 255);
      const ColorI outline = single ? ColorI(255, 255, 255, 255) : ColorI(0, 0, 0, 255);
      if (!isCanvasFirstResponder())
         fill = ColorI(128, 128, 128, 255);
      for (GuiControl* control : selected)
         drawSelectionKnobs(RectI(control->toGlobalCoords(Point2I(0, 0)), control->getExtent()), outline, fill);
      if (mMouseMode == DragSelecting)
      {
         RectI band = rubberBand();
         // The band is local to the editor, while drawing takes canvas coordinates.
         band.point = band.point + offset;
         DGL::drawRectOutline(band, ColorI(255, 255, 255, 255));
      }
   }
   renderChildren(offset, updateRect);
   // Read again because drawing the children may have changed the add set. The dots come after the
   // children so that they show on top.
   addSet = mAddSet.getAs<GuiControl>();
   if (mActive && addSet && mGrid.x > 0 && mGrid.y > 0 &&
       (mMouseMode == MovingSelection || mMouseMode == SizingSelection))
      drawGridDots(addSet);
}

void GuiEditCtrl::drawSelectionKnobs(const RectI& rect, const ColorI& outline, const ColorI& fill)
{
   const KnobGeometry k(rect);
   // The editor's far corner in canvas coordinates, where the fainter guides to the right and
   // bottom end. The near guides start at canvas 0, and each guide is skipped when the control's
   // edge is already past its end.
   const Point2I far = toGlobalCoords(Point2I(0, 0)) + mExtent;
   const ColorI nearGuide(0, 255, 0, 153);
   const ColorI farGuide(0, 255, 0, 77);
   if (k.x > 0 && k.y > 0)
   {
      DGL::drawLineXY(0, k.y, k.x, k.y, nearGuide);
      DGL::drawLineXY(k.x, 0, k.x, k.y, nearGuide);
   }
   if (k.x > 0 && k.b > 0)
      DGL::drawLineXY(0, k.b, k.x, k.b, nearGuide);
   if (k.r > 0 && k.y > 0)
      DGL::drawLineXY(k.r, 0, k.r, k.y, nearGuide);
   if (k.x < far.x && k.b < far.y)
      DGL::drawLineXY(k.x, k.b, k.x, far.y, farGuide);
   if (k.r < far.x && k.b < far.y)
   {
      DGL::drawLineXY(k.r, k.b, k.r, far.y, farGuide);
      DGL::drawLineXY(k.r, k.b, far.x, k.b, farGuide);
   }
   if (k.r < far.x && k.y < far.y)
      DGL::drawLineXY(k.r, k.y, far.x, k.y, farGuide);

   const Point2I centres[8] = {{k.x - 4, k.y - 4}, {k.x - 4, k.cy},     {k.x - 4, k.b + 4}, {k.r + 4, k.y - 4},
                               {k.r + 4, k.cy},    {k.r + 4, k.b + 4}, {k.cx, k.y - 4},    {k.cx, k.b + 4}};
   for (const Point2I& centre : centres)
   {
      // The 8 pixel outline surrounds a 6 pixel fill and reaches 4 pixels from the centre, in line
      // with the reach of hitKnob.
      DGL::fillRect(RectI(centre - Point2I(3, 3), Point2I(6, 6)), fill);
      DGL::drawRectOutline(RectI(centre - Point2I(4, 4), Point2I(8, 8)), outline);
   }
}

void GuiEditCtrl::drawGridDots(GuiControl* addSet)
{
   Point2I step = mGrid;
   // Very fine grids are thinned out by doubling the step at most twice: 1 becomes 4, 2 becomes 8
   // and 8 stays. The caller ensures both steps are above zero; otherwise the loops below would
   // never end.
   for (int doubling = 0; doubling < 2 && step.x < 6; ++doubling)
      step = Point2I(step.x * 2, step.y * 2);
   const Point2I origin = addSet->toGlobalCoords(Point2I(0, 0));
   const Point2I& extent = addSet->getExtent();
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glDisable(GL_TEXTURE_2D);
   glColor4ub(50, 50, 254, 200);
   glBegin(GL_POINTS);
   // Starts one step in, so no dots fall on the top and left edges.
   for (S32 y = step.y; y < extent.y; y += step.y)
   {
      for (S32 x = step.x; x < extent.x; x += step.x)
         glVertex2f(F32(origin.x + x) + 0.5f, F32(origin.y + y) + 0.5f);
   }
   glEnd();
}
