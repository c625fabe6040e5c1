// The stack container: the four stacking directions, the stack's own fitting
// and its restack triggers.
#include "gui/containers/guiStackCtrl.h"

#include "console/consoleTypes.h"

// Lines the visible children up along one axis and sizes them across the other. Adding, removing,
// reordering or resizing children, resizing the stack and waking it all lead to updateStack, which
// picks one of four stacking passes by type and direction. A pass resizes the children and often
// the stack itself, and those calls come back through onChildResized and resize. The shared mBusy
// flag makes the nested updateStack calls return at once, so one pass runs to its end before
// another can start.
DEFINE_SCRIPT_CLASS(GuiStackControl);

namespace
{
const EnumNameTable::Entry stackingTypeEntries[] = {
   {GuiStackControl::StackVertical, "Vertical"},
   {GuiStackControl::StackHorizontal, "Horizontal"},
   {GuiStackControl::StackDynamic, "Dynamic"},
};
// The count is taken from the entry array, so a new name needs only its row there, plus a branch
// in updateStack if it brings a new value.
const EnumNameTable stackingTypeTable = {S32(countOf(stackingTypeEntries)), stackingTypeEntries};

const EnumNameTable::Entry horizStackingEntries[] = {
   {GuiStackControl::LeftToRight, "Left to Right"},
   {GuiStackControl::RightToLeft, "Right to Left"},
};
const EnumNameTable horizStackingTable = {S32(countOf(horizStackingEntries)), horizStackingEntries};

const EnumNameTable::Entry vertStackingEntries[] = {
   {GuiStackControl::TopToBottom, "Top to Bottom"},
   {GuiStackControl::BottomToTop, "Bottom to Top"},
};
const EnumNameTable vertStackingTable = {S32(countOf(vertStackingEntries)), vertStackingEntries};
} // namespace

GuiStackControl::GuiStackControl()
{
   // Lower bound of both axes: resize clamps to it, and fitHeight does not shrink below its
   // height.
   mMinExtent = Point2I(24, 24);
   mIsContainer = true;
}

void GuiStackControl::declareFields()
{
   openFieldGroup("Stacking");
   registerFieldArray("StackingType", TypeEnum, fieldOffset(&GuiStackControl::mStackingType), 1, &stackingTypeTable);
   registerFieldArray("HorizStacking", TypeEnum, fieldOffset(&GuiStackControl::mHorizStacking), 1,
                      &horizStackingTable);
   registerFieldArray("VertStacking", TypeEnum, fieldOffset(&GuiStackControl::mVertStacking), 1, &vertStackingTable);
   registerField("Padding", TypeS32, fieldOffset(&GuiStackControl::mPadding));
   closeFieldGroup("Stacking");
   Parent::declareFields();
}

// Does nothing while mBusy is set, whether by a running pass or by suspendUpdates(true). Lifting
// the suspension only clears the flag, so the caller has to call this afterwards to catch up.
void GuiStackControl::updateStack()
{
   if (mBusy)
      return;
   mBusy = true;
   // A dynamic stack follows its longer side: 300 by 100 stacks horizontally, 100 by 300
   // vertically. With equal sides neither branch runs and the children stay where they are.
   const bool dynamic = mStackingType == StackDynamic;
   if (mStackingType == StackHorizontal || (dynamic && mExtent.x > mExtent.y))
   {
      if (mHorizStacking == RightToLeft)
         stackFromRight();
      else
         stackFromLeft();
   }
   else if (mStackingType == StackVertical || (dynamic && mExtent.x < mExtent.y))
   {
      if (mVertStacking == BottomToTop)
         stackFromBottom();
      else
         stackFromTop();
   }
   mBusy = false;
}

// Hidden children are left out, so they take neither room nor padding. Whatever the caller's list
// held before is dropped.
void GuiStackControl::visibleChildren(Vector<GuiControl*>& children) const
{
   children.setCount(0);
   for (SimObject* member : mObjects)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(member);
      if (child && child->isVisible())
         children.pushBack(child);
   }
}

// Widens the stack when the children need more room but never narrows it. Padding follows the last
// child too: widths 60 and 60 with padding 4 need 128.
void GuiStackControl::stackFromLeft()
{
   Vector<GuiControl*> children;
   visibleChildren(children);
   const S32 height = mExtent.y;
   S32 x = 0;
   for (GuiControl* child : children)
   {
      child->resize(Point2I(x, 0), Point2I(child->getExtent().x, height));
      // The width is read back after the resize because a child may not accept the size asked for;
      // a nested stack, for one, clamps to its minimum.
      x += child->getExtent().x + mPadding;
   }
   if (x > mExtent.x)
      resize(mPosition, Point2I(x, mExtent.y));
}

void GuiStackControl::stackFromRight()
{
   Vector<GuiControl*> children;
   visibleChildren(children);
   S32 total = 0;
   for (GuiControl* child : children)
      total += child->getExtent().x + mPadding;
   // The stack must be widened before anything is placed, since positions are counted back from
   // its right edge. At width 200 with padding 4, children 50 and 30 wide land at 150 and 116.
   if (total > mExtent.x)
      resize(mPosition, Point2I(total, mExtent.y));
   const S32 height = mExtent.y;
   // Padding stands left of each child; the first child is rightmost.
   S32 right = mExtent.x;
   for (GuiControl* child : children)
   {
      const S32 width = child->getExtent().x;
      child->resize(Point2I(right - width, 0), Point2I(width, height));
      right -= width + mPadding;
   }
}

// An equal total causes no resize. A total of 10 under the default minimum of 24 gives a height of
// 24.
void GuiStackControl::fitHeight(S32 total)
{
   if (total > mExtent.y)
      resize(mPosition, Point2I(mExtent.x, total));
   else if (total < mExtent.y)
      resize(mPosition, Point2I(mExtent.x, std::max(total, mMinExtent.y)));
}

void GuiStackControl::stackFromTop()
{
   Vector<GuiControl*> children;
   visibleChildren(children);
   const S32 width = mExtent.x;
   S32 y = 0;
   for (GuiControl* child : children)
   {
      child->resize(Point2I(0, y), Point2I(width, child->getExtent().y));
      y += child->getExtent().y + mPadding;
   }
   // Fitting can wait until the end here, because positions counted from the top do not depend on
   // the stack's height.
   fitHeight(y);
}

void GuiStackControl::stackFromBottom()
{
   Vector<GuiControl*> children;
   visibleChildren(children);
   S32 total = 0;
   for (GuiControl* child : children)
      total += child->getExtent().y + mPadding;
   // Fitting comes first because the loop below measures from the bottom edge. Heights 20 and 30
   // with padding 5 total 60, so the second child goes to 30 and the first to 5.
   fitHeight(total);
   const S32 width = mExtent.x;
   // From the last child upward, with Padding above each; the first child
   // ends nearest the top.
   S32 bottom = mExtent.y;
   // The index is tested before it is decremented, so the unsigned counter stops at zero and an
   // empty list is skipped.
   for (U32 i = children.count(); i-- > 0;)
   {
      GuiControl* child = children[i];
      const S32 height = child->getExtent().y;
      child->resize(Point2I(0, bottom - height), Point2I(width, height));
      bottom -= height + mPadding;
   }
}

// Sets position and extent itself instead of calling Parent. The parent hears of the new size
// before the children are restacked; if the restack changes the size again, a nested call reports
// that as well.
void GuiStackControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   invalidate();
   mPosition = newPosition;
   mExtent = Point2I(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   if (GuiControl* parent = getParent())
      parent->onChildResized(this);
   invalidate();
   updateStack();
}

bool GuiStackControl::reorderChild(SimObject* object, SimObject* before)
{
   const bool reordered = Parent::reorderChild(object, before);
   if (reordered)
      updateStack();
   return reordered;
}

void GuiStackControl::addObject(SimObject* object)
{
   Parent::addObject(object);
   // Children added before registration are not stacked one by one; onWake lines them up.
   if (isRegistered())
      updateStack();
}

void GuiStackControl::removeMember(SimObject* object)
{
   Parent::removeMember(object);
   updateStack();
}

// A child that changes size by itself shifts its neighbours. During a pass only the Parent part
// has an effect.
void GuiStackControl::onChildResized(GuiControl* child)
{
   Parent::onChildResized(child);
   updateStack();
}

bool GuiStackControl::onWake()
{
   if (!Parent::onWake())
      return false;
   updateStack();
   return true;
}
