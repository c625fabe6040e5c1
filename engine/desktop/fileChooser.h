// The outside file choosers behind the file dialogs: the argument vectors of
// zenity and kdialog for a dialog's settings, and the reading of a chooser's
// answer. Free text (title, paths, filters) only ever goes as one argument,
// and no shell is involved.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

// What the dialog asks of a chooser.
struct FileChooserRequest
{
   enum Kind
   {
      Open,
      Save,
      Folder
   };
   Kind kind = Open;
   bool multiple = false;
   bool overwritePrompt = false;
   std::string title;
   // The folder to start in and, when not empty, the absolute path of the
   // file to show at start.
   std::string defaultPath;
   std::string defaultFile;
   // Description and patterns alternating, '|' between: "Images|*.png;*.jpg|All|*.*".
   std::string filters;
};

std::vector<std::string> zenityArguments(const FileChooserRequest& request);
std::vector<std::string> kdialogArguments(const FileChooserRequest& request);

// The chosen paths, or none when the dialog counts as cancelled: a chooser
// that failed or answered nothing; a path that is not absolute; for open and
// folder dialogs a path that does not exist (or is no folder in folder mode);
// several paths where one was asked for; a folder without the file that must
// be in it (fileMustExist, folder mode).
std::vector<std::string> readChooserAnswer(const FileChooserRequest& request, S32 exitStatus,
                                           const std::string& output, const std::string& fileMustExist);
