// The check box: its picture and text, and the three-state cycle that runs
// while the box is inactive.
#include "gui/controls/guiCheckBoxCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"

// Adds a third, inactive state to the toggle and draws box and text. In three-state mode the mouse
// handlers skip the base's inactive check, so a click on an inactive box still reaches onAction,
// which steps the state itself. Activity and the on flag together hold the state, and getValue
// reports inactive as "-1".
DEFINE_SCRIPT_CLASS(GuiCheckBoxCtrl);
DEFINE_SCRIPT_CLASS(GuiRadioCtrl);

namespace
{
// Off, on, off pressed (also inactive), on pressed.
const S32 checkPieceCount = 4;
const S32 inactivePiece = 2;
} // namespace

GuiCheckBoxCtrl::GuiCheckBoxCtrl()
{
   mExtent = Point2I(140, 30);
   mStateOn = false;
   mButtonType = ToggleButton;
}

GuiRadioCtrl::GuiRadioCtrl()
{
   // The check box constructor has already set ToggleButton; replacing it here also keeps radio
   // buttons out of the cycle in onAction.
   mButtonType = RadioButton;
}

void GuiCheckBoxCtrl::declareFields()
{
   Parent::declareFields();
   registerField("useInactiveState", TypeBool, fieldOffset(&GuiCheckBoxCtrl::mUseInactiveState));
}

bool GuiCheckBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   getProfile()->buildBitmapArray();
   return true;
}

void GuiCheckBoxCtrl::setCheckState(S32 state)
{
   if (!mUseInactiveState)
   {
      setStateOn(state != 0);
      return;
   }
   if (state < 0)
   {
      // The inactive button then ignores the state change.
      setActive(false);
      setStateOn(false);
      return;
   }
   // Activation comes first because an inactive button ignores setStateOn.
   setActive(true);
   setStateOn(state > 0);
}

const char* GuiCheckBoxCtrl::getValue()
{
   if (mUseInactiveState && !mActive)
      return "-1";
   return Parent::getValue();
}

void GuiCheckBoxCtrl::onMouseDown(const GuiEventInfo& event)
{
   // Without this path an inactive box would drop the press and could not be clicked back to
   // active.
   if (mUseInactiveState)
      pressByMouse();
   else
      Parent::onMouseDown(event);
}

void GuiCheckBoxCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (mUseInactiveState)
      releaseByMouse();
   else
      Parent::onMouseUp(event);
}

void GuiCheckBoxCtrl::onAction()
{
   if (!mUseInactiveState)
   {
      Parent::onAction();
      return;
   }
   // The cycle runs inactive, on, off, inactive. The on flag is already false when the box goes
   // inactive, so the next click starts again from on.
   if (mButtonType == ToggleButton)
   {
      // The flag is stored directly, not through setActive, so the box keeps
      // the focus while it is inactive.
      if (!mActive)
      {
         mActive = true;
         mStateOn = true;
      }
      else if (mStateOn)
         mStateOn = false;
      else
         mActive = false;
      // Off and inactive both write "0"; only getValue tells them apart.
      writeBoundVariable(mStateOn ? "1" : "0");
      if (mCommand && *mCommand)
      {
         Con::evaluateText(mCommand, false, nullptr);
         // The command is script and may remove the box, so its members are left alone after that.
         if (!isRegistered())
            return;
      }
   }
   raiseOnClick();
}

void GuiCheckBoxCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const GuiControlProfile& profile = *getProfile();
   const ColorI textColour = mMouseOver ? profile.mFontColorHL : profile.mFontColor;
   DGL::resetDrawModulation();
   S32 textX = offset.x;
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   if (S32(pieces.count()) >= checkPieceCount)
   {
      // On and pressed gives 1 + 2 = 3; an inactive box takes piece 2 whatever its other flags
      // say.
      const S32 index = !mActive ? inactivePiece : (mStateOn ? 1 : 0) + (mDepressed ? 2 : 0);
      // Piece 0 sets the layout for all four pictures, so the text doesn't jump when the state
      // changes.
      const RectI& layout = pieces[0];
      DGL::blitTextureRegion(profile.getTexture().entry(),
                             Point2I(offset.x, offset.y + (mExtent.y - layout.extent.y) / 2), pieces[U32(index)], 0);
      textX = offset.x + layout.extent.x + 2;
   }
   if (*mButtonText)
   {
      DGL::setModulationColor(textColour);
      renderJustifiedText(Point2I(textX, offset.y), Point2I(mExtent.x - mExtent.y, mExtent.y), mButtonText);
   }
   renderChildren(offset, updateRect);
}
