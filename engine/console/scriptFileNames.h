// File names that scripts hand to the file objects: "./" and "~/" expanded
// against the running script whatever their length, relative names made
// absolute for the writing rules, which check the path as the script gave it,
// and the per-user copy that reading prefers.
#pragma once

#include "core/stringTable.h"

#include <string>

// The name with "./" or "~/" expanded (Con::expandRelativeFilename); "" after
// that function's error when it can't be.
std::string expandScriptFileName(const char* name);
// A relative name joined to the working folder; an absolute one as it is.
// Nothing is normalised: a ".." in the name stays for the writing rules to see.
std::string absoluteFileName(const char* name);

// The per-user path of an expanded name; null when it has none (an empty
// name, or one that would leave the per-user folder).
StringEntry perUserPath(const std::string& expanded);

// The per-user copy of a file that reading prefers over the file itself: the
// resource manager knows it, or it lies on disk (the per-user folder is never
// scanned, so files written there in an earlier run are found on disk).
struct PerUserCopy
{
   enum Kind
   {
      None,
      Known,
      OnDisk
   };
   Kind kind;
   StringEntry path;
};
PerUserCopy findPerUserCopy(const std::string& expanded);
