// Script functions of the profiler; each does nothing in a program without one.
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "platform/platformPaths.h"
#include "platform/profiler.h"

#include <string>

// Passes script calls on to the profiler, whose pointer is fetched and tested on each call because
// a program may have none. Enabling and dumping are handed over as requests, while marker switches
// and the reset are plain calls.
SCRIPT_GROUP_BEGIN(Profiler, "Profiler functionality.");

SCRIPT_FUNCTION(profilerMarkerEnable, void, 3, 3,
                "(string markerName, bool enable) Enables (or disables) a marker for the profiler")
{
   if (Profiler* profiler = Profiler::get())
      profiler->enableZonesByName(args.text(0), args.getBool(1));
}

SCRIPT_FUNCTION(profilerEnable, void, 2, 2,
                "( enable ) Use the profileEnable function to enable (or disable) engine profiling.")
{
   if (Profiler* profiler = Profiler::get())
      profiler->requestEnable(args.getBool(0));
}

SCRIPT_FUNCTION(profilerDump, void, 1, 1,
                "() Use the profilerDump function to dump engine profile statistics to the console.")
{
   if (Profiler* profiler = Profiler::get())
      profiler->requestDumpToConsole();
}

SCRIPT_FUNCTION(profilerDumpToFile, void, 2, 2, "(string filename) Dump profiling stats to a file.")
{
   Profiler* profiler = Profiler::get();
   // Without a profiler the path stays empty, so the script's file name isn't even resolved. An
   // empty path from scriptFileToWrite ends the call in the same way.
   const std::string path = profiler ? scriptFileToWrite(args.text(0), "profilerDumpToFile") : std::string();
   // The order matters: createPath runs on a non-empty path and has to succeed before the dump is
   // requested.
   if (!path.empty() && Platform::createPath(path.c_str()))
      profiler->requestDumpToFile(path.c_str());
}

SCRIPT_FUNCTION(profilerReset, void, 1, 1, "Resets the profiler, clearing all of its data.")
{
   if (Profiler* profiler = Profiler::get())
      profiler->reset();
}

SCRIPT_GROUP_END(Profiler);
