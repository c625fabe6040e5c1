// File names that scripts hand to the file objects: "./" and "~/" expanded
// against the running script whatever their length, and relative names made
// absolute for the writing rules, which check the path as the script gave it.
#pragma once

#include <string>

// The name with "./" or "~/" expanded (Con::expandRelativeFilename); "" after
// that function's error when it can't be.
std::string expandScriptFileName(const char* name);
// A relative name joined to the working folder; an absolute one as it is.
// Nothing is normalised: a ".." in the name stays for the writing rules to see.
std::string absoluteFileName(const char* name);
