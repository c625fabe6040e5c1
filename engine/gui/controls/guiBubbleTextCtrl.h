// GuiBubbleTextCtrl: a label whose click opens its text, as markup, in a
// small pop-up at the mouse; the next click anywhere closes and deletes it.
#pragma once

#include "console/objects/simObject.h"
#include "gui/controls/guiTextCtrl.h"

class GuiBubbleTextCtrl : public GuiTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiBubbleTextCtrl, GuiTextCtrl);

public:
   void onMouseDown(const GuiEventInfo& event) override;

private:
   void openPopup(const Point2I& at);
   void closePopup();

   bool mPopupOpen = false;
   // Scripts may delete the pop-up's objects: each reads as none once gone.
   SafeObjectPtr mDialog;
   SafeObjectPtr mFrame;
   SafeObjectPtr mPopupText;
};
