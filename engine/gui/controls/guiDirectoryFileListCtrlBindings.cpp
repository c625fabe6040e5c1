// The script methods of GuiDirectoryFileListCtrl.
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "console/console.h"
#include "gui/core/guiScriptMethod.h"

// Passes script calls on to the file list control. The declared counts include two leading
// arguments that args leaves out, so text(0) is the first one the script wrote; an omitted filter
// arrives as null, which keeps the present filter.
GUI_SCRIPT_METHOD(GuiDirectoryFileListCtrl, setPath, bool, 3, 4,
                  "(path, [filter]) Lists the folder of the game; false when it can't be used.")
{
   return object->setPath(args.text(0), args.count() > 1 ? args.text(1) : nullptr);
}

GUI_SCRIPT_METHOD(GuiDirectoryFileListCtrl, setFilter, void, 3, 3, "(filter) Tab-separated patterns of the files listed.")
{
   object->setFilter(args.text(0));
}

GUI_SCRIPT_METHOD(GuiDirectoryFileListCtrl, getSelectedFile, const char*, 2, 2, "() The first selected name.")
{
   // Copied because the std::string is a temporary that ends with this statement.
   return Con::copyResultText(object->getSelectedFile().c_str());
}

GUI_SCRIPT_METHOD(GuiDirectoryFileListCtrl, getSelectedFiles, const char*, 2, 2,
                  "() Every selected name, separated by blanks.")
{
   return Con::copyResultText(object->getSelectedFiles().c_str());
}
