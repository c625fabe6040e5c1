// The bubble label's pop-up: a modeless dialog holding a frame and a markup
// text of the label's text, pushed at the mouse and deleted by the next click
// (the mouse stays locked to the label meanwhile).
#include "gui/controls/guiBubbleTextCtrl.h"

#include "core/stringTable.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiEventInfo.h"

#include <cstring>

// A press on the label either builds the pop-up or takes it down, as mPopupOpen says. Opening
// creates three objects, registers them, nests text in frame in dialog, and shows the dialog
// before locking the mouse. Closing undoes this through the three stored pointers, any of which
// may read as null by then.
DEFINE_SCRIPT_CLASS(GuiBubbleTextCtrl);

namespace
{
   // Fields set by name from text, as a script assignment sets them.
   void assignFields(SimObject* object, std::initializer_list<std::pair<const char*, const char*>> fields)
   {
      for (const auto& field : fields)
         object->assignFieldValue(StringTable::intern(field.first), nullptr, field.second);
   }
} // namespace

void GuiBubbleTextCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (mPopupOpen)
      closePopup();
   else
      openPopup(event.mousePoint);
}

void GuiBubbleTextCtrl::closePopup()
{
   mPopupOpen = false;
   unlockMouse();
   auto* dialog = static_cast<GuiControl*>(mDialog.get());
   auto* frame = static_cast<GuiControl*>(mFrame.get());
   auto* text = static_cast<GuiControl*>(mPopupText.get());
   if (GuiCanvas* canvas = getCanvas(); canvas && dialog)
      canvas->popDialog(dialog);
   // The objects are taken out of their parents before any is deleted, and each step is skipped if
   // one of its objects was already gone. Deletion then runs from the innermost outwards, one
   // object at a time.
   if (dialog && frame)
      dialog->removeMember(frame);
   if (frame && text)
      frame->removeMember(text);
   for (SimObject* object : {static_cast<SimObject*>(text), static_cast<SimObject*>(frame),
                             static_cast<SimObject*>(dialog)})
      if (object)
         object->deleteSelf();
   mDialog = nullptr;
   mFrame = nullptr;
   mPopupText = nullptr;
}

void GuiBubbleTextCtrl::openPopup(const Point2I& at)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas)
      return;
   auto* dialog = new GuiControl;
   assignFields(dialog, {{"Profile", "GuiModelessDialogProfile"},
                         {"HorizSizing", "width"},
                         {"VertSizing", "height"},
                         {"Extent", "1 1"}});
   auto* frame = new GuiControl;
   assignFields(frame, {{"Profile", "GuiBubblePopupProfile"}});
   auto* text = new GuiMLTextCtrl;
   assignFields(text, {{"Profile", "GuiBubbleTextProfile"}, {"Position", "2 2"}, {"Extent", "296 51"}});
   // Registration stops at the first failure, so the objects can be in different states: if the
   // frame fails, the text is registered and the dialog was never tried. Registered ones go
   // through deleteSelf, the others are freed directly.
   if (!text->addToSimulation() || !frame->addToSimulation() || !dialog->addToSimulation())
   {
      for (SimObject* object : {static_cast<SimObject*>(text), static_cast<SimObject*>(frame),
                                static_cast<SimObject*>(dialog)})
         if (object->isRegistered())
            object->deleteSelf();
         else
            delete object;
      return;
   }
   text->setText(getText(), U32(std::strlen(getText())));
   frame->addObject(text);
   dialog->addObject(frame);
   // The frame leaves a margin of 2 pixels around the text: 2 + 296 + 2 is 300 and 2 + 51 + 2 is
   // 55.
   frame->resize(at, Point2I(300, 55));
   mDialog = dialog;
   mFrame = frame;
   mPopupText = text;
   canvas->pushDialog(dialog, 0);
   // Showing the dialog can run script code that deletes the label, so its members are not touched
   // again until this check has passed.
   if (!isRegistered())
      return;
   // The lock brings the next press to this label wherever the mouse is, and the flag makes that
   // press close the pop-up.
   lockMouse();
   mPopupOpen = true;
}
