// FileDialog and its script classes OpenFileDialog, SaveFileDialog and
// OpenFolderDialog: the settings of a file chooser and its result. Execute
// runs an outside chooser (zenity, else kdialog) on the desktop; without one,
// it prints its title and start folder and counts as cancelled.
#pragma once

#include "console/objects/simObject.h"
#include "desktop/fileChooser.h"

class FileDialog : public SimObject
{
   DECLARE_SCRIPT_CLASS(FileDialog, SimObject);

public:
   enum Flags : U8
   {
      OpenDialog = 0x01,
      SaveDialog = 0x02,
      OverwritePrompt = 0x04,
      MustExist = 0x08,
      MultipleFiles = 0x10,
      ChangePath = 0x20,
      FolderChooser = 0x40
   };

   FileDialog();

   static void declareFields();

   // Shows the chooser; true when a choice was confirmed, whose paths then
   // fill "FileName", or "files<i>" and "fileCount" for several files.
   virtual bool execute();

   // Takes a chooser's answer: false (nothing changed) when it counts as
   // cancelled.
   bool takeAnswer(S32 exitStatus, const std::string& output);

   U8 flags() const { return mFlags; }
   // What the dialog asks of a chooser.
   FileChooserRequest request() const;

protected:
   // The fields of one flag bit, read as "true" or "false".
   template <U8 Bit>
   static bool setFlagField(ConsoleObject* object, const char* data);
   template <U8 Bit>
   static const char* readFlagField(ConsoleObject* object, const char* data);
   template <U8 Bit>
   static void registerFlagField(const char* name, const char* documentation);

   U8 mFlags;
   StringEntry mFileMustExist;

private:
   static bool setDefaultPathField(ConsoleObject* object, const char* data);
   static bool setDefaultFileField(ConsoleObject* object, const char* data);
   static bool refuseWrite(ConsoleObject* object, const char* data);

   StringEntry mFilters;
   StringEntry mFileName;
   StringEntry mDefaultPath;
   StringEntry mDefaultFile;
   StringEntry mTitle;
   // Where the flag fields point; never read.
   bool mFlagFieldSlot;
};

class OpenFileDialog : public FileDialog
{
   DECLARE_SCRIPT_CLASS(OpenFileDialog, FileDialog);

public:
   OpenFileDialog();
   static void declareFields();
};

class OpenFolderDialog : public OpenFileDialog
{
   DECLARE_SCRIPT_CLASS(OpenFolderDialog, OpenFileDialog);

public:
   OpenFolderDialog();
   static void declareFields();
};

class SaveFileDialog : public FileDialog
{
   DECLARE_SCRIPT_CLASS(SaveFileDialog, FileDialog);

public:
   SaveFileDialog();
   static void declareFields();
};
