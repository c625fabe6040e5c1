// The desktop's script menus shown on the canvas: PopupMenu's pop-up hook
// answered by the GUI's engine-drawn menu, with frames running until the
// menu closes, as the system's menu loop would run them.
#pragma once

#include "platform/types.h"

class PopupMenu;

// Makes PopupMenu.showPopup open the engine-drawn menu from now on.
void installMenuPopUps();

// Opens the menu at the canvas point (the pointer for -1, -1) and runs the
// application's frames until it closes; the chosen item's id, 0 for none.
// Nothing opens without a running application with a canvas, or while
// another menu is open.
U32 showMenuPopUp(PopupMenu& menu, S32 x, S32 y);
