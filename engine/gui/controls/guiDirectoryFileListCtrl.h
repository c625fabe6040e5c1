// GuiDirectoryFileListCtrl: a list box of the files of one folder of the game
// that match tab-separated wildcard patterns, in name order. Paths stay inside
// the working folder. GuiDirectoryTreeCtrl is a registered control whose wake
// always fails, so a woken one removes itself.
#pragma once

#include "gui/controls/guiListBoxCtrl.h"

#include <string>

class GuiDirectoryFileListCtrl : public GuiListBoxCtrl
{
   DECLARE_SCRIPT_CLASS(GuiDirectoryFileListCtrl, GuiListBoxCtrl);

public:
   // Bytes a joined path may take, terminator included; a longer one is refused.
   static const U32 PathCapacity = 512;

   static void declareFields();

   bool onWake() override;
   void onMouseDown(const GuiEventInfo& event) override;

   // False, with path, filter and items kept, for a folder outside the working
   // folder, one that doesn't exist or one that can't be listed.
   bool setPath(const char* path, const char* filter);
   void setFilter(const char* filter);
   // The lowest selected name, "" for none.
   std::string getSelectedFile() const;
   // Every selected name in item order, separated by one blank.
   std::string getSelectedFiles() const;
   const char* getPath() const { return mPath ? mPath : ""; }
   const char* getFilter() const { return mFilter ? mFilter : ""; }

private:
   // Lists the folder into the items; false (items kept) when it can't be read.
   bool refresh();

   StringEntry mPath = nullptr;
   StringEntry mFilter = nullptr;
};

class GuiDirectoryTreeCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiDirectoryTreeCtrl, GuiControl);

public:
   bool onWake() override { return false; }
};
