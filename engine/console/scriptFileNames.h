// Where the file names that scripts give land, one rule for every reader and
// writer: "./x" beside the calling script and "~/x" in its top folder name
// the game's own files, an absolute name is itself, and any other name is the
// player's file: written in the per-user folder, read from there before the
// game's folder. A player's file changed in place (appended to, or opened to
// read and write) that only the game has yet starts as a copy of the game's.
// Writes go only where the resource manager allows them, and a refused one
// prints one line naming the file and why.
#pragma once

#include "core/fileStream.h"

#include <string>

// The name with "./" or "~/" expanded (Con::expandRelativeFilename), whatever
// its length; other names as they are.
std::string expandScriptFileName(const char* name);

// A relative path joined to the working folder, an absolute one as it is;
// nothing is normalised, so a ".." stays for the writing rules to see.
std::string absoluteFileName(const char* name);

// The path a script's name is read from: a relative result lies in the game's
// folder (the working folder); "" for an empty name.
std::string scriptFileToRead(const char* name);

// The full path a script's name is written to (or deleted, or made, as a
// folder when not isFile); "" after the refusal line "caller - can't write
// 'name': why." (caller as scripts call it; no line without one).
std::string scriptFileToWrite(const char* name, const char* caller, bool isFile = true);

// A file a script names, about to be changed in place: the path it is
// written at, where a player's file that only the game has yet holds a copy
// of the game's first, so that the change keeps what the file held. The copy
// goes again unless the open that follows succeeds (kept), so a refused open
// leaves both copies as they were.
class ScriptFileToChange
{
public:
   // caller as for scriptFileToWrite.
   ScriptFileToChange(const char* name, const char* caller);
   ~ScriptFileToChange();
   ScriptFileToChange(const ScriptFileToChange&) = delete;
   ScriptFileToChange& operator=(const ScriptFileToChange&) = delete;

   // The full path to open; "" after the refusal line.
   const std::string& path() const { return mPath; }
   // The file opened: a copy made for it stays.
   void keep() { mCopied = false; }

private:
   std::string mPath;
   bool mCopied = false;
};

// Opens the file a script names for writing through the resource manager,
// which makes its folders and registers it; false after one line naming the
// file and why. ReadWrite and WriteAppend change the file in place
// (ScriptFileToChange).
bool openScriptFileToWrite(FileStream& stream, const char* name, const char* caller,
                           File::AccessMode mode = File::Write);

// The refusal line, for writers that find out late (a file that won't open).
void reportScriptWriteRefusal(const char* caller, const char* name, const char* why);
