// The script methods of GuiImageList.
#include "gui/editor/guiImageList.h"

#include "console/scriptBinding.h"

// Passes script calls on to the image list, turning its results into values a script can hold.
// Entries are addressed by the id that insert returned, and getIndex returns that same id, not a
// position in the list.
SCRIPT_METHOD(GuiImageList, insert, S32, 3, 3, "(path) Loads the texture; its new id, or -1 when it doesn't load.")
{
   return object->insert(args.text(0));
}

SCRIPT_METHOD(GuiImageList, getIndex, S32, 3, 3, "(path) The id of the first entry of that path, or -1.")
{
   return object->indexOf(args.text(0));
}

SCRIPT_METHOD(GuiImageList, getImage, const char*, 3, 3, "(id) The path of the entry, or \"\".")
{
   StringEntry path = object->pathOf(args.getInt(0));
   // pathOf gives null for an unknown id, while the script result must be a text.
   return path ? path : "";
}

SCRIPT_METHOD(GuiImageList, remove, bool, 3, 3, "(id) Releases the entry's texture; false when there is none.")
{
   return object->remove(args.getInt(0));
}

SCRIPT_METHOD(GuiImageList, clear, bool, 2, 2, "() Releases every entry; ids start again at 1.")
{
   object->clear();
   // True even when the list was already empty.
   return true;
}

SCRIPT_METHOD(GuiImageList, count, S32, 2, 2, "() The number of entries.")
{
   return S32(object->count());
}
