// The script methods of GuiTabBookCtrl: adding a page and selecting one by
// index or by caption.
#include "gui/containers/guiTabBookCtrl.h"
#include "gui/core/guiScriptMethod.h"

GUI_SCRIPT_METHOD(GuiTabBookCtrl, addPage, void, 2, 2, "() Adds a new page and shows it.")
{
   object->addNewPage();
}

GUI_SCRIPT_METHOD(GuiTabBookCtrl, selectPage, void, 3, 3, "(index) Shows the page at that index.")
{
   const S32 index = args.getInt(0);
   if (index >= 0 && U32(index) < object->pageCount())
      if (GuiTabPageCtrl* page = object->pageAt(U32(index)))
         object->selectPage(page);
}

GUI_SCRIPT_METHOD(GuiTabBookCtrl, selectPageName, void, 3, 3, "(caption) Shows the page with that caption.")
{
   object->selectPageName(args.text(0));
}
