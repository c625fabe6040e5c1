// Stand-in for the GUI tools' menu bar until those tools are built: a tick
// control under the menu bar's class name with no menus, which draws nothing
// and takes no mouse input, so forms with a menu can create and hold one.
#pragma once

#include "gui/core/guiTickCtrl.h"

class GuiMenuBar : public GuiTickCtrl
{
   DECLARE_SCRIPT_CLASS(GuiMenuBar, GuiTickCtrl);

public:
   GuiMenuBar() = default;

   void renderControl(const Point2I& offset, const RectI& updateRect) override {}
   bool pointInControl(const Point2I& parentPoint) override { return false; }
};
