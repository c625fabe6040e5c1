// The file list: a script path joined onto the working folder and normalised
// lexically, refused outside that folder or when the folder can't be listed;
// the matching files become the items. The directory tree's wake fails.
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptPaths.h"
#include "core/findMatch.h"
#include "gui/core/guiEventInfo.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <cstring>

// Turns a script path into a full path, checks it, stores it and lists that folder's matching
// files as list box items. Script calls and waking both go through setPath, which validates first,
// then commits path and filter, and puts the old pair back if refresh can't list the folder.
// refresh is the one place that rebuilds the items, and it reads only the stored path and filter.
DEFINE_SCRIPT_CLASS(GuiDirectoryFileListCtrl);
DEFINE_SCRIPT_CLASS(GuiDirectoryTreeCtrl);

namespace
{
// True when path is base itself or lies inside it, compared at '/' boundaries.
bool isWithin(const char* path, const char* base)
{
   // Trailing slashes of base are dropped, but a lone "/" stays, so the root remains a usable
   // base.
   size_t length = std::strlen(base);
   while (length > 1 && base[length - 1] == '/')
      --length;
   if (std::strncmp(path, base, length) != 0)
      return false;
   // A matching prefix isn't enough: with base "/game", "/game/data" passes and "/game2" fails,
   // because the character after the prefix is '2'. The root has no further slash to look for,
   // hence its own case.
   return path[length] == '\0' || path[length] == '/' || (length == 1 && base[0] == '/');
}
} // namespace

void GuiDirectoryFileListCtrl::declareFields()
{
   Parent::declareFields();
   registerField("path", TypeString, fieldOffset(&GuiDirectoryFileListCtrl::mPath));
   registerField("filter", TypeString, fieldOffset(&GuiDirectoryFileListCtrl::mFilter));
}

bool GuiDirectoryFileListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The result is ignored, so a folder that can't be listed doesn't stop the control from waking.
   setPath("/", "*.*");
   return true;
}

void GuiDirectoryFileListCtrl::onMouseDown(const GuiEventInfo& event)
{
   Parent::onMouseDown(event);
   // The parent's click handling runs script that may unregister the control, so this is checked
   // before calling script again.
   if (isRegistered() && event.mouseClickCount == 2)
      callIfDefined("onDoubleClick");
}

bool GuiDirectoryFileListCtrl::setPath(const char* path, const char* filter)
{
   if (!path)
      return false;
   char expanded[PathCapacity];
   if (!Con::expandRelativeFilename(expanded, sizeof(expanded), path))
      return false;
   const char* workingDirectory = Platform::getWorkingDirectory();
   char joined[PathCapacity];
   // A leading '/' means the working folder, not the root of the disk: with "/game", both "data"
   // and "/data" become "/game/data".
   const S32 joinedLength = formatString(joined, sizeof(joined), expanded[0] == '/' ? "%s%s" : "%s/%s",
                                         workingDirectory, expanded);
   // A path that doesn't fit is refused rather than used cut short, since the shortened text could
   // name another folder.
   if (joinedLength < 0 || U32(joinedLength) >= sizeof(joined))
      return false;
   char full[PathCapacity];
   Platform::resolveFullPath(joined, full, sizeof(full));
   size_t length = std::strlen(full);
   while (length > 1 && full[length - 1] == '/')
      full[--length] = '\0';
   // The check has to follow the normalising: "/game/../other" starts with "/game" as text but
   // resolves to "/other".
   if (!*full || !isWithin(full, workingDirectory))
      return false;
   if (!Platform::isExistingDirectory(full) && !Platform::hasChildDirectories(full))
      return false;

   const StringEntry oldPath = mPath;
   const StringEntry oldFilter = mFilter;
   mPath = StringTable::intern(full, true);
   // A null or empty filter keeps the present one.
   if (filter && *filter)
      mFilter = StringTable::intern(filter, true);
   if (!refresh())
   {
      mPath = oldPath;
      mFilter = oldFilter;
      return false;
   }
   return true;
}

// Unlike setPath, this stores an empty filter too, and the new filter stays even when the listing
// fails.
void GuiDirectoryFileListCtrl::setFilter(const char* filter)
{
   if (!filter)
      return;
   mFilter = StringTable::intern(filter, true);
   refresh();
}

bool GuiDirectoryFileListCtrl::refresh()
{
   if (!mPath || !*mPath)
      return false;
   Vector<Platform::FileInfo> files;
   if (!Platform::listFiles(Platform::getOnDiskSpelling(mPath).c_str(), files, 0))
      return false;
   // Cleared only after the listing has succeeded, so a failure leaves the old items and selection
   // for setPath to keep.
   clearItems();
   const char* filter = getFilter();
   for (const Platform::FileInfo& file : files)
      if (FindMatch::wildcardMatchAny(filter, file.fileName, false))
         addItem(file.fileName);
   return true;
}

std::string GuiDirectoryFileListCtrl::getSelectedFile() const
{
   const S32 index = getSelectedItem();
   return index < 0 ? std::string() : mItems[index]->text;
}

std::string GuiDirectoryFileListCtrl::getSelectedFiles() const
{
   std::string names;
   for (const auto& item : mItems)
      if (item->isSelected)
      {
         if (!names.empty())
            names += ' ';
         names += item->text;
      }
   return names;
}
