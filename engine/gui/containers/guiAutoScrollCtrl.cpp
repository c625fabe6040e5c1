// The self-scrolling container: the child's reset, the pauses at both ends
// and the upward motion held as a float between steps.
#include "gui/containers/guiAutoScrollCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"

// Scrolls its first child upward in a cycle: a pause at the top, the motion, a pause at the end,
// then back to the top. resetChild starts the cycle, and runs again when the container is resized
// or a child is added or changes size. advanceElapsed carries the cycle on from mElapsed and
// mChildTop. Moves made here go through moveChild, whose mBusy flag keeps them from counting as a
// child's own resize.
DEFINE_SCRIPT_CLASS(GuiAutoScrollCtrl);

GuiAutoScrollCtrl::GuiAutoScrollCtrl()
{
   mIsContainer = true;
}

void GuiAutoScrollCtrl::declareFields()
{
   Parent::declareFields();
   registerField("startDelay", TypeF32, fieldOffset(&GuiAutoScrollCtrl::mStartDelay));
   registerField("resetDelay", TypeF32, fieldOffset(&GuiAutoScrollCtrl::mResetDelay));
   registerField("childBorder", TypeS32, fieldOffset(&GuiAutoScrollCtrl::mChildBorder));
   registerField("scrollSpeed", TypeF32, fieldOffset(&GuiAutoScrollCtrl::mScrollSpeed));
   registerField("tickCallback", TypeBool, fieldOffset(&GuiAutoScrollCtrl::mTickCallback));
}

// Fits the child's width between the borders and keeps its height: 200 wide with a border of 5
// gives 190. Scrolling is on only if the child's bottom lies below the container's.
void GuiAutoScrollCtrl::resetChild(GuiControl* child)
{
   const S32 height = child->getExtent().y;
   moveChild(child, Point2I(mChildBorder, mChildBorder), Point2I(mExtent.x - 2 * mChildBorder, height));
   mChildTop = F32(child->getPosition().y);
   mScrolling = mExtent.y < height + child->getPosition().y;
   mElapsed = 0.0f;
}

void GuiAutoScrollCtrl::moveChild(GuiControl* child, const Point2I& position, const Point2I& extent)
{
   // A child that reports every resize of its own (a stack does) would
   // otherwise be reset again from inside its own resize.
   const bool wasBusy = mBusy;
   mBusy = true;
   child->resize(position, extent);
   // Restores the former value instead of false, so a nested move doesn't lift the guard of the
   // outer one.
   mBusy = wasBusy;
}

void GuiAutoScrollCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   walkChildren([&](GuiControl* child) { resetChild(child); });
}

void GuiAutoScrollCtrl::onChildResized(GuiControl* child)
{
   Parent::onChildResized(child);
   if (!mBusy)
      resetChild(child);
}

void GuiAutoScrollCtrl::onChildRemoved(GuiControl* child)
{
   Parent::onChildRemoved(child);
   // Motion stays off until resetChild runs again.
   mScrolling = false;
}

void GuiAutoScrollCtrl::onChildAdded(GuiControl* child)
{
   Parent::onChildAdded(child);
   resetChild(child);
}

void GuiAutoScrollCtrl::processTick()
{
   tickEntry([&] {
      if (mTickCallback && isMethod("onTick"))
         Con::callScriptMethod(this, 1, "onTick");
   });
}

void GuiAutoScrollCtrl::advanceElapsed(F32 seconds)
{
   tickEntry([&] {
      if (!mScrolling)
         return;
      const F32 waited = mElapsed + seconds;
      if (mStartDelay > waited)
      {
         mElapsed = waited;
         return;
      }
      GuiControl* child = mObjects.isEmpty() ? nullptr : dynamic_cast<GuiControl*>(mObjects.first());
      if (!child)
         return;
      // mElapsed stands still during the motion, so the end pause counts on from just under
      // mStartDelay. With delays of 3 and 5 seconds, the reset comes once the sum passes 8.
      if (child->getPosition().y + child->getExtent().y < mExtent.y - mChildBorder)
      {
         mElapsed = waited;
         if (mStartDelay + mResetDelay < waited)
            resetChild(child);
         return;
      }
      // The fraction has to survive between steps: at speed 20, a step of 0.016 s moves 0.32
      // pixels, which whole-pixel positions would lose.
      mChildTop -= seconds * mScrollSpeed;
      moveChild(child, Point2I(child->getPosition().x, S32(mChildTop)), child->getExtent());
   });
}
