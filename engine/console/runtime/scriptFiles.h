// Running and compiling script files: the road of exec and compile from a
// file name to code that runs, reusing a compiled file while it is current,
// and recording or replaying the script text of journaled runs.
#pragma once

#include "core/stringTable.h"
#include "platform/types.h"

#include <string>

namespace Con
{
// Runs the script file, through its compiled file when that is current (and
// compiling one first when allowed). noCalls runs assignments but neither
// calls nor declarations. journalScript makes the run record its script text
// into the journal, or take it from the journal during playback. False when
// the file is missing or unreadable or has a syntax error; errors inside the
// script don't count.
bool executeScriptFile(const char* fileName, bool noCalls, bool journalScript);
// Writes the compiled file of the script without running it; false when the
// script is missing, empty or has a syntax error, or the file can't be written.
bool compileScriptFile(const char* fileName);
// The absolute folder of the script (where its compiled file lives); null
// when the name can't be expanded.
StringEntry compiledFileFolder(const char* fileName);
} // namespace Con
