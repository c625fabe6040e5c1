// File names that scripts hand to the file objects: "./" and "~/" expanded
// against the running script whatever their length, and the full path a
// name stands for, which the writing rules check.
#pragma once

#include <string>

// The name with "./" or "~/" expanded (Con::expandRelativeFilename); "" after
// that function's error when it can't be.
std::string expandScriptFileName(const char* name);
// The normalised full path of the name against the working folder; "" when
// there is none.
std::string fullPathOfFileName(const char* name);
