// The control trees the GUI benchmarks measure: a wide tree of 2,000 controls
// ten levels deep and a deep chain, every control following its parent's
// resizes by its sizing rules.
#pragma once

#include "gui/core/guiControl.h"

// A registered profile taking the mouse (modal); the caller sets the rest.
GuiControlProfile* makeModalProfile();
// 2,000 controls, each node taking children in breadth-first order at 2.3 a
// node (ten levels), alternating "width" with "relative" and "height" with
// "relative", so every control changes size when the root does. The root is
// 4000 x 4000 and left in GuiGroup.
GuiControl* makeWideTree(GuiControlProfile* profile);
// depth controls, each 10 pixels smaller than its parent.
GuiControl* makeChain(U32 depth, GuiControlProfile* profile);
