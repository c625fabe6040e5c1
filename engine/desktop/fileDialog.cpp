// File dialogs: their fields and defaults, the default path's checks, and
// running a chooser while the window keeps answering the window manager.
#include "desktop/fileDialog.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/childProcess.h"
#include "platform/displayConnection.h"
#include "platform/gameInterface.h"
#include "platform/nativeCursorWhileUp.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

// Holds a file chooser's settings as script fields, runs the chooser and stores its result.
// Scripts change the strings and the bits of mFlags through the fields; execute turns them into a
// request, tries zenity and then kdialog, and passes the output to takeAnswer, which has it
// checked before storing paths. The subclasses differ only in their starting flags and in the
// fields they add, so the kind of dialog follows from mFlags alone.
DEFINE_SCRIPT_CLASS(FileDialog);
DEFINE_SCRIPT_CLASS(OpenFileDialog);
DEFINE_SCRIPT_CLASS(OpenFolderDialog);
DEFINE_SCRIPT_CLASS(SaveFileDialog);

namespace
{
// A chooser's answer beyond this counts as cancelled.
const size_t answerLimit = 16u << 20;

const char* const defaultFileDocumentation = "Default File when Dialog is shown";

bool isDirectory(const char* path)
{
   struct stat status;
   return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// The absolute form of the path, whole; a final '/' is dropped, except
// from "/".
std::string absolutePath(const char* path)
{
   std::string buffer = Platform::fullPath(path);
   if (buffer.size() > 1 && buffer.back() == '/')
      buffer.pop_back();
   return buffer;
}

StringEntry intern(const std::string& text)
{
   return StringTable::intern(text.c_str(), true);
}

std::string folderOf(const std::string& path)
{
   // "/home/a.txt" gives "/home", while "/a.txt" has its slash at 0 and gives "/" instead of an
   // empty path. The caller passes paths already checked to be absolute, so a slash is there.
   const size_t slash = path.rfind('/');
   return slash == 0 ? "/" : path.substr(0, slash);
}

bool reachesDesktop()
{
   // Game is tested before its services are used, so a dialog run without a game object counts as
   // having no desktop.
   return !Platform::isHeadless() && Game && Game->services().display().reachesDesktop();
}
} // namespace

FileDialog::FileDialog() : mFlags(OpenDialog | MustExist), mFileMustExist(StringTable::intern("", true)), mFlagFieldSlot(false)
{
   mFilters = mFileName = mDefaultFile = mTitle = StringTable::intern("", true);
   const char* lastPath = Con::readVariable("Tools::FileDialogs::LastFilePath");
   // The remembered folder is used only if it still exists; otherwise the dialog starts in the
   // working directory.
   mDefaultPath = lastPath[0] && isDirectory(lastPath) ? intern(lastPath) : Platform::getWorkingDirectory();
}

template <U8 Bit>
bool FileDialog::setFlagField(ConsoleObject* object, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   // Changes one bit and keeps the rest: with flags 0x09, setting ChangePath (0x20) gives 0x29 and
   // clearing it gives 0x09 again. The cast is needed because the bit operations work in int.
   dialog->mFlags = parseBool(data) ? U8(dialog->mFlags | Bit) : U8(dialog->mFlags & ~Bit);
   // The value is already stored in mFlags, so this returns false, as the other field setters here
   // do.
   return false;
}

template <U8 Bit>
const char* FileDialog::readFlagField(ConsoleObject* object, const char*)
{
   return (static_cast<FileDialog*>(object)->mFlags & Bit) ? "true" : "false";
}

template <U8 Bit>
void FileDialog::registerFlagField(const char* name, const char* documentation)
{
   // A single bit has no address of its own, so all flag fields share the offset of mFlagFieldSlot
   // and the two callbacks do the real work on mFlags.
   registerGuardedField(name, TypeBool, fieldOffset(&FileDialog::mFlagFieldSlot), &setFlagField<Bit>,
                        &readFlagField<Bit>, documentation);
}

void FileDialog::declareFields()
{
   Parent::declareFields();
   registerGuardedField("DefaultPath", TypeString, fieldOffset(&FileDialog::mDefaultPath), &setDefaultPathField,
                        &valueUnchanged, "Default Path when Dialog is shown");
   registerGuardedField("DefaultFile", TypeString, fieldOffset(&FileDialog::mDefaultFile), &setDefaultFileField,
                        &valueUnchanged, defaultFileDocumentation);
   // Scripts can read the result but not set it; takeAnswer writes mFileName directly.
   registerGuardedField("FileName", TypeString, fieldOffset(&FileDialog::mFileName), &refuseWrite, &valueUnchanged,
                        defaultFileDocumentation);
   registerField("Filters", TypeString, fieldOffset(&FileDialog::mFilters), defaultFileDocumentation);
   registerField("Title", TypeString, fieldOffset(&FileDialog::mTitle), defaultFileDocumentation);
   registerFlagField<ChangePath>(
      "ChangePath", "True/False whether to set the working directory to the directory returned by the dialog");
}

bool FileDialog::refuseWrite(ConsoleObject*, const char*)
{
   return false;
}

bool FileDialog::setDefaultPathField(ConsoleObject* object, const char* data)
{
   // An empty value leaves the earlier default in place.
   if (!data || !data[0])
      return false;
   const std::string path = absolutePath(data);
   // The empty test must come first, since back() on an empty string is undefined.
   if (path.empty() || path.back() == ':')
   {
      Con::printErrorOfType(ConsoleMessageUserInterface, "FileDialog - Invalid Default Path Specified!");
      return false;
   }
   if (isDirectory(path.c_str()))
   {
      ResManager::addSearchPath(path.c_str(), true);
      static_cast<FileDialog*>(object)->mDefaultPath = intern(path);
   }
   return false;
}

bool FileDialog::setDefaultFileField(ConsoleObject* object, const char* data)
{
   // Unlike the default path, the file is not checked for existence, so a save dialog can propose
   // a new name.
   if (data && data[0])
      static_cast<FileDialog*>(object)->mDefaultFile = intern(absolutePath(data));
   return false;
}

FileChooserRequest FileDialog::request() const
{
   FileChooserRequest request;
   // Folder must be tested before open: OpenFolderDialog sets both bits and would otherwise ask
   // for a file.
   if (mFlags & FolderChooser)
      request.kind = FileChooserRequest::Folder;
   else if (mFlags & OpenDialog)
      request.kind = FileChooserRequest::Open;
   else
      request.kind = FileChooserRequest::Save;
   request.multiple = (mFlags & MultipleFiles) != 0;
   request.overwritePrompt = (mFlags & OverwritePrompt) != 0;
   request.title = mTitle;
   request.defaultPath = mDefaultPath;
   request.defaultFile = mDefaultFile;
   request.filters = mFilters;
   return request;
}

bool FileDialog::takeAnswer(S32 exitStatus, const std::string& output)
{
   const FileChooserRequest asked = request();
   const std::vector<std::string> paths = readChooserAnswer(asked, exitStatus, output, mFileMustExist);
   // Returning before any assignment leaves the previous result and the working directory
   // untouched on a cancel.
   if (paths.empty())
      return false;
   if (asked.kind == FileChooserRequest::Open && asked.multiple)
   {
      // Two paths set files0, files1 and a fileCount of 2. The form depends on the setting, not on
      // the number chosen, so a single path still goes to files0 with a count of 1, and mFileName
      // keeps its old value.
      for (size_t i = 0; i < paths.size(); ++i)
         assignFieldValue(StringTable::intern("files"), std::to_string(i).c_str(), paths[i].c_str());
      assignFieldValue(StringTable::intern("fileCount"), nullptr, std::to_string(paths.size()).c_str());
   }
   else
      mFileName = intern(paths[0]);
   // A chosen folder becomes the working directory itself; for files it is the folder holding the
   // first one.
   if (mFlags & ChangePath)
      Platform::setWorkingDirectory(asked.kind == FileChooserRequest::Folder ? paths[0].c_str()
                                                                             : folderOf(paths[0]).c_str());
   return true;
}

bool FileDialog::execute()
{
   // A folder chooser passes this test through its OpenDialog bit.
   if (!(mFlags & (OpenDialog | SaveDialog)))
      return false;
   if (!reachesDesktop())
   {
      std::fprintf(stderr, "%s\n%s\n", mTitle, mDefaultPath);
      std::fflush(stderr);
      return false;
   }
   const FileChooserRequest asked = request();
   // The window keeps answering the window manager while the chooser is up.
   const auto pump = [] {
      if (Game)
         Game->services().display().pumpEvents();
   };
   // Lives until execute returns, so it spans both chooser attempts.
   NativeCursorWhileUp nativeCursor;
   for (const std::vector<std::string>& arguments : {zenityArguments(asked), kdialogArguments(asked)})
   {
      Platform::ChildStart start;
      start.arguments = arguments;
      start.searchPath = true;
      std::string output;
      // Starts as a failure value, because readChooserAnswer takes anything but 0 as cancelled.
      S32 exitStatus = -1;
      // The first chooser whose run succeeds decides the result: a non-zero exit status from it is
      // a cancel and does not bring up the second one.
      if (Platform::runCollectingOutput(start, answerLimit, pump, output, exitStatus))
         return takeAnswer(exitStatus, output);
   }
   return false;
}

OpenFileDialog::OpenFileDialog()
{
   // Replaces the flags set by the base constructor, which has already run; the value is 0x09.
   mFlags = OpenDialog | MustExist;
}

void OpenFileDialog::declareFields()
{
   Parent::declareFields();
   registerFlagField<MustExist>("MustExist", "True/False whether the file returned must exist or not");
   registerFlagField<MultipleFiles>("MultipleFiles",
                                    "True/False whether multiple files may be selected and returned or not");
}

OpenFolderDialog::OpenFolderDialog()
{
   // Gives 0x45. The overwrite bit has no effect here, since zenityArguments reads it only for
   // save dialogs.
   mFlags = OpenDialog | OverwritePrompt | FolderChooser;
}

void OpenFolderDialog::declareFields()
{
   // The parent is OpenFileDialog, so MultipleFiles is a field here too, but the argument builders
   // and readChooserAnswer heed it only for the open kind.
   Parent::declareFields();
   registerField("fileMustExist", TypeString, fieldOffset(&OpenFolderDialog::mFileMustExist),
                 "File that must in selected folder for it to be valid");
}

SaveFileDialog::SaveFileDialog()
{
   // Gives 0x06. With neither FolderChooser nor OpenDialog set, request() falls through to the
   // save kind.
   mFlags = SaveDialog | OverwritePrompt;
}

void SaveFileDialog::declareFields()
{
   Parent::declareFields();
   registerFlagField<OverwritePrompt>("OverwritePrompt",
                                      "True/False whether the dialog should prompt before accepting an existing file name");
}
