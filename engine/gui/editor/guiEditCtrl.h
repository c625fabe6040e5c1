// GuiEditCtrl: the surface laid over a screen to edit its controls while the
// game runs: the selection with its knobs and guide lines, the container new
// controls go to, moving, sizing and rubber-band selection on a grid,
// alignment, nudging, a trash group, and the selection saved and loaded as
// script. Every change is told to scripts through callbacks on the editor;
// the editor's menus and palettes are scripts.
//
// The selection, the add set, the content and the cursors are safe pointers:
// a control deleted elsewhere (by a callback, a script, the trash) simply
// leaves them, and every handler stops quietly once the editor itself is gone.
#pragma once

#include "gui/core/guiActiveEditor.h"
#include "gui/core/guiControl.h"

#include <utility>
#include <vector>

class UndoManager;

class GuiEditCtrl : public GuiControl, public GuiActiveEditor
{
   DECLARE_SCRIPT_CLASS(GuiEditCtrl, GuiControl);

public:
   enum MouseMode : S32
   {
      MouseNone = 0,
      MovingSelection = 1,
      SizingSelection = 2,
      DragSelecting = 3
   };
   // Knob flags: an edge each; a corner knob is two edges.
   enum Knob : U32
   {
      NoKnob = 0,
      KnobLeft = 1,
      KnobRight = 2,
      KnobTop = 4,
      KnobBottom = 8
   };

   GuiEditCtrl();
   ~GuiEditCtrl() override;

   bool onAdd() override;
   void onUnregister() override;
   void pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override { invalidate(); }
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // What the control base calls.
   void notifyInspectPreApply(GuiControl* control) override;
   void notifyInspectPostApply(GuiControl* control) override;
   void selectOnly(GuiControl* control) override;
   GuiControl* currentContainer() override { return currentAddSet(); }

   void setRoot(GuiControl* control);
   void setEditMode(bool edit);
   bool isEditMode() const { return mActive; }
   void setCurrentAddSet(GuiControl* control, bool clear = true);
   // The add set, else the content control, else null.
   GuiControl* currentAddSet() const;
   GuiControl* getContent() const { return mContent.getAs<GuiControl>(); }
   void select(GuiControl* control);
   void addNewCtrl(GuiControl* control);
   void selectAll();
   void deleteSelection();
   // The script's own selection edits: no callback. A control already
   // selected stays where it is in the selection.
   void addSelection(GuiControl* control);
   void removeSelection(GuiControl* control);
   void clearSelection() { mSelection.clear(); }
   void justifySelection(S32 mode);
   void moveSelection(const Point2I& delta);
   void bringToFront();
   void pushToBack();
   void saveSelection(const char* fileName);
   void loadSelection(const char* fileName);
   void setSnapToGrid(S32 size) { mGrid = Point2I(size, size); }
   const Point2I& getGrid() const { return mGrid; }

   // The selected set rebuilt from the selection, in selection order.
   SimSet* updateSelectedSet();
   bool isSelected(GuiControl* control) const;
   // The live selected controls, in selection order.
   Vector<GuiControl*> selection() const;
   SimGroup* getTrash() const { return mTrash.getAs<SimGroup>(); }
   UndoManager* getUndoManager() const;
   S32 getMouseMode() const { return mMouseMode; }

   // The knob of the rectangle under the point (a 9 x 9 square about each
   // knob's centre); corners before edges, top and bottom rows before sides.
   static U32 hitKnob(const Point2I& point, const RectI& rect);

private:
   // Raises the callback with an optional argument when the namespace defines
   // it; false when the editor is gone afterwards.
   bool raise(const char* callback, const char* argument = nullptr);
   bool raiseWithId(const char* callback, SimObject* object);
   // "onClearSelected", then the selection emptied.
   bool clearWithCallback();
   // Appends (unless selected already) and raises "onAddSelected".
   bool appendWithCallback(GuiControl* control);
   void setSelectionParent(GuiControl* container);
   // A control's rectangle in the editor's own coordinates.
   RectI editorRect(GuiControl* control) const;
   RectI rubberBand() const;
   bool findCursors();
   void drawSelectionKnobs(const RectI& rect, const ColorI& outline, const ColorI& fill);
   void drawGridDots(GuiControl* addSet);
   Point2I dragStartOf(GuiControl* control) const;

   std::vector<SafeObjectPtr> mSelection;
   SafeObjectPtr mAddSet;
   SafeObjectPtr mContent;
   Point2I mLastMousePos = Point2I(0, 0);
   Point2I mSelectionAnchor = Point2I(0, 0);
   Point2I mGrid = Point2I(0, 0);
   Point2I mDragBeginPoint = Point2I(-1, -1);
   // By id, so that a control deleted during the drag keeps the others' starts.
   std::vector<std::pair<SimId, Point2I>> mDragBeginPoints;
   SafeObjectPtr mUndoManager;
   SafeObjectPtr mTrash;
   SafeObjectPtr mSelectedSet;
   SafeObjectPtr mCursors[6];
   S32 mMouseMode = MouseNone;
   U32 mSizingKnob = NoKnob;
};
