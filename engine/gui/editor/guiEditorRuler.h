// GuiEditorRuler: the pixel ruler beside the GUI editor's surface. Its ticks
// follow the scrolling of the scroll control named by "refCtrl"; wider than
// high it runs along x, otherwise along y.
#pragma once

#include "gui/core/guiControl.h"

class GuiEditorRuler : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiEditorRuler, GuiControl);

public:
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void onPreRender() override { invalidate(); }

   // How far the reference scroll control's child lies from it (negative
   // once scrolled); (0,0) when "refCtrl" names no scroll control.
   Point2I contentPosition() const;

private:
   StringEntry mRefCtrl = nullptr;
};
