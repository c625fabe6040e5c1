// Where the file names that scripts give land, one rule for every reader and
// writer: "./x" beside the calling script and "~/x" in its top folder name
// the game's own files, an absolute name is itself, and any other name is the
// player's file: written in the per-user folder, read from there before the
// game's folder. Writes go only where the resource manager allows them, and a
// refused one prints one line naming the file and why.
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

// Opens the file a script names for writing through the resource manager,
// which makes its folders and registers it; false after one line naming the
// file and why.
bool openScriptFileToWrite(FileStream& stream, const char* name, const char* caller,
                           File::AccessMode mode = File::Write);

// The refusal line, for writers that find out late (a file that won't open).
void reportScriptWriteRefusal(const char* caller, const char* name, const char* why);
