// The rollout: region layout, the instant and animated height changes on the
// tick, the header click and the bitmap frame with its caption.
#include "gui/containers/guiRolloutCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiDefaultRender.h"

#include <cmath>
#include <cstdlib>

// Switches a captioned section between its header height and its full height. layoutRegions
// derives both heights from the profile's pieces, the margin and the child, and every height
// change aims at one of them, so it has to run after anything that alters those inputs. Instant
// changes go through resize, which also places the child; animated ones are set up by
// startHeightAnimation and carried out by processTick. mIsExpanded follows the height reached, so
// it flips at the end of an animation, and renderControl copies it to the child's visibility.
DEFINE_SCRIPT_CLASS(GuiRolloutCtrl);

GuiRolloutCtrl::GuiRolloutCtrl()
{
   mCaption = StringTable::intern("", true);
   mExtent = Point2I(200, 20);
   mIsContainer = true;
   mCanSave = false;
   // A declaration's "Collapsed" runs before the rollout is added: the header
   // has its height from the start.
   layoutRegions();
}

void GuiRolloutCtrl::declareFields()
{
   Parent::declareFields();
   registerField("Caption", TypeCaseString, fieldOffset(&GuiRolloutCtrl::mCaption));
   registerField("Margin", TypePoint2I, fieldOffset(&GuiRolloutCtrl::mMargin));
   registerField("DefaultHeight", TypeS32, fieldOffset(&GuiRolloutCtrl::mDefaultHeight));
   registerGuardedField("Collapsed", TypeBool, fieldOffset(&GuiRolloutCtrl::mCollapsedFieldSlot),
                        &GuiRolloutCtrl::setCollapsedField, &GuiRolloutCtrl::readCollapsedField);
   registerField("ClickCollapse", TypeBool, fieldOffset(&GuiRolloutCtrl::mCanCollapse));
}

// Runs the full state change rather than storing the value, so the flag and the height move
// together; reading goes through mIsExpanded in the same way.
bool GuiRolloutCtrl::setCollapsedField(ConsoleObject* object, const char* data)
{
   GuiRolloutCtrl* rollout = static_cast<GuiRolloutCtrl*>(object);
   if (parseBool(data))
      rollout->instantCollapse();
   else
      rollout->instantExpand();
   return false;
}

const char* GuiRolloutCtrl::readCollapsedField(ConsoleObject* object, const char*)
{
   return static_cast<GuiRolloutCtrl*>(object)->mIsExpanded ? "0" : "1";
}

// The count check covers the highest index used, 11. The pointer leads into the profile's own
// array, so fetch it again after the array is rebuilt.
const RectI* GuiRolloutCtrl::framePieces() const
{
   const GuiControlProfile* profile = getProfile();
   if (!profile || profile->bitmapArrayRects().count() < U32(PieceCount))
      return nullptr;
   return profile->bitmapArrayRects().address();
}

GuiControl* GuiRolloutCtrl::contentChild() const
{
   return mObjects.isEmpty() ? nullptr : dynamic_cast<GuiControl*>(mObjects.first());
}

// Without pieces, a child 100 high and a margin of 2 give 20 + 100 + 4 = 124 for the open height;
// with no child the default 40 gives 60.
void GuiRolloutCtrl::layoutRegions()
{
   S32 frame = DefaultHeaderHeight;
   if (const RectI* pieces = framePieces())
   {
      mHeader = RectI(0, 0, mExtent.x, pieces[1].extent.y);
      frame = pieces[3].extent.y + pieces[9].extent.y;
   }
   else
      mHeader = RectI(0, 0, mExtent.x, DefaultHeaderHeight);
   const GuiControl* child = contentChild();
   const S32 content = child ? child->getExtent().y + 2 * mMargin.y : mDefaultHeight;
   mExpanded = RectI(0, 0, mExtent.x, frame + content);
}

void GuiRolloutCtrl::instantExpand()
{
   mAnimateDestHeight = mExpanded.extent.y;
   mCollapsing = false;
   mIsExpanded = true;
   resize(mPosition + mExpanded.point, mExpanded.extent);
}

void GuiRolloutCtrl::instantCollapse()
{
   mAnimateDestHeight = mHeader.extent.y;
   mIsExpanded = false;
   resize(mPosition + mHeader.point, mHeader.extent);
}

// The layout comes first because both instant methods read the heights it computes.
void GuiRolloutCtrl::sizeToContents()
{
   layoutRegions();
   if (mObjects.isEmpty())
      instantCollapse();
   else
      instantExpand();
}

// A request made during an animation is dropped. The step is half the distance: from 124 to 20 it
// is 52, so the ticks give 72, then 20, and a third one finds the target reached and ends the
// animation.
void GuiRolloutCtrl::startHeightAnimation(S32 target)
{
   if (mIsAnimating)
      return;
   if (mExtent.y == target)
   {
      // Already there: the state follows the height reached.
      mIsExpanded = target != mHeader.extent.y;
      return;
   }
   mAnimateDestHeight = target;
   mCollapsing = mExtent.y > target;
   mAnimateStep = S32(std::floor(F32(std::abs(mExtent.y - target)) * 0.5f));
   mIsAnimating = true;
}

void GuiRolloutCtrl::processTick()
{
   tickEntry([&] {
      if (!mIsAnimating)
         return;
      // A distance of 1 halves to 0, which would never reach the target.
      if (mAnimateStep == 0)
         mAnimateStep = 1;
      S32 height = mExtent.y;
      bool ended = false;
      if (mCollapsing)
      {
         if (height < mAnimateDestHeight || height - mAnimateStep < mAnimateDestHeight)
            height = mAnimateDestHeight;
         if (height == mAnimateDestHeight)
            ended = true;
         else
            height -= mAnimateStep;
      }
      else
      {
         if (height > mAnimateDestHeight || height + mAnimateStep > mAnimateDestHeight)
            height = mAnimateDestHeight;
         if (height == mAnimateDestHeight)
            ended = true;
         else
            height += mAnimateStep;
      }
      // Set directly, not through resize, so the child is not placed anew on each tick; the parent
      // is told below instead.
      mExtent.y = height;
      if (ended)
      {
         // The flags are settled before the callback, so a handler sees the final state and can
         // start the opposite animation.
         mIsAnimating = false;
         mIsExpanded = !mCollapsing;
         callIfDefined(mCollapsing ? "onCollapsed" : "onExpanded");
         if (!isRegistered())
            return;
         layoutRegions();
      }
      GuiControl* parent = getParent();
      if (!parent)
         return;
      parent->onChildResized(this);
      if (!isRegistered())
         return;
      // The parent's handler may have moved or removed the rollout, so the parent is read again
      // before its own parent is looked up.
      parent = getParent();
      GuiScrollCtrl* scroll = parent ? dynamic_cast<GuiScrollCtrl*>(parent->getParent()) : nullptr;
      if (scroll)
         scroll->revealRect(mPosition.x, mPosition.y, mExtent.x, mExtent.y);
   });
}

// The regions are computed after the base has stored the new extent. At 200 wide with a margin of
// 2 and a 20 high header, the child lands at (2, 22) and is 196 wide.
void GuiRolloutCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   layoutRegions();
   // The child keeps its own height: only its place and width follow.
   if (GuiControl* child = contentChild())
   {
      mChildRect = RectI(mMargin.x, mHeader.extent.y + mMargin.y, mExtent.x - 2 * mMargin.x, child->getExtent().y);
      child->resize(mChildRect.point, mChildRect.extent);
   }
}

bool GuiRolloutCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Profiles are found on wake; one given by the declaration is cut now.
   if (GuiControlProfile* profile = mProfile.get())
      mHasBitmap = profile->buildBitmapArray() > 0;
   layoutRegions();
   return true;
}

bool GuiRolloutCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mHasBitmap = getProfile()->buildBitmapArray() > 0;
   layoutRegions();
   // A collapsed rollout, or one in mid-animation, keeps its height here; sizeToContents would
   // open it at once.
   if (mIsExpanded && !mIsAnimating)
      sizeToContents();
   return true;
}

// Before registration the child is just stored and onWake does the fitting. Afterwards, adding a
// child also opens a collapsed rollout.
void GuiRolloutCtrl::addObject(SimObject* object)
{
   Parent::addObject(object);
   if (isRegistered())
      sizeToContents();
}

void GuiRolloutCtrl::removeMember(SimObject* object)
{
   Parent::removeMember(object);
   layoutRegions();
}

// Updates the open height for the next expansion; the rollout's current height stays as it is.
void GuiRolloutCtrl::onChildResized(GuiControl* child)
{
   Parent::onChildResized(child);
   layoutRegions();
}

void GuiRolloutCtrl::onMouseDown(const GuiEventInfo& event)
{
   lockMouse();
}

void GuiRolloutCtrl::onMouseUp(const GuiEventInfo& event)
{
   const Point2I point = toLocalCoords(event.mousePoint);
   const bool inHeader = point.x >= mHeader.point.x && point.y >= mHeader.point.y &&
                         point.x < mHeader.point.x + mHeader.extent.x && point.y < mHeader.point.y + mHeader.extent.y;
   // Holding the lock shows that the press began on this rollout, so this test must come before
   // the unlock below.
   if (mCanCollapse && inHeader && !mIsAnimating && holdsMouseLock())
      startHeightAnimation(mIsExpanded ? mHeader.extent.y : mExpanded.extent.y);
   if (holdsMouseLock())
      unlockMouse();
}

// With fewer than 12 pieces nothing is drawn, children included. While opening, mIsExpanded is
// still false, so the bar is drawn over the growing bounds and the child appears at the end; while
// closing, the frame stays until the end.
void GuiRolloutCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   if (!profile || !profile->getFont() || !framePieces())
      return;
   ColorI savedModulation;
   DGL::getDrawModulation(&savedModulation);
   DGL::resetDrawModulation();
   const RectI bounds(offset, mExtent);
   if (mIsExpanded)
      drawBitmapBorderFilledAt(bounds, 3, *profile);
   else
      drawBitmapBar(bounds, 1, *profile);
   DGL::setModulationColor(profile->mFontColor);
   renderJustifiedText(offset + mHeader.point + profile->mTextOffset, mHeader.extent, mCaption);
   DGL::setModulationColor(savedModulation);

   if (GuiControl* child = contentChild())
   {
      if (child->isVisible() != mIsExpanded)
         child->setVisible(mIsExpanded);
   }
   if (isRegistered())
      renderChildren(offset, updateRect);
}
