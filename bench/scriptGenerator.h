// A generated game script for the script benchmarks: functions with loops,
// switches and calls, and GUI-style object declarations with many fields and
// thousands of distinct string literals.
#pragma once

#include "platform/types.h"

#include <string>

// At least lineCount lines of script text; the same count gives the same text.
std::string generateBenchmarkScript(U32 lineCount);
