// What a korval process under test shows of itself in /proc: its memory
// figures and the libraries it maps.
#pragma once

#include <string>

#include <sys/types.h>

// A "Vm...:" figure of the process's status ("VmRSS:", "VmHWM:"), in KiB;
// -1 when the process is gone.
long statusKiB(pid_t pid, const std::string& field);
// Whether the process maps a library whose path holds the name.
bool mapsLibrary(pid_t pid, const char* name);
