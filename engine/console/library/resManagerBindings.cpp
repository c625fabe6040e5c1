// The resource manager's script functions: search paths, mod paths, purging.
#include "console/scriptBinding.h"
#include "core/resManager.h"
#include "core/separatedList.h"

#include <string>
#include <vector>

// Passes search path, mod path and purge requests from scripts to the static ResManager,
// converting the arguments on the way.
SCRIPT_FUNCTION(addResPath, void, 2, 3, "(path, [ignoreZips=false]) Add a path to the resource manager")
{
   // An omitted second argument has to read as false to give the documented default of
   // ignoreZips=false.
   ResManager::addSearchPath(args.text(0), args.getBool(1));
}

SCRIPT_FUNCTION(removeResPath, void, 2, 2,
                "(pathExpression) Remove a path from the resource manager. Path is an expression as in "
                "findFirstFile()")
{
   ResManager::removeMatchingPaths(args.text(0));
}

SCRIPT_FUNCTION(setModPaths, void, 2, 2,
                "( path ) Use the setModPaths function to set the current mod path to the value specified in path.\n"
                "@param path A ';'-separated list of folders (or zips) of the game folder; files outside them are "
                "forgotten unless loaded.")
{
   // The pieces are owned by this vector; "base;extra" gives "base" and "extra", in that order.
   const std::vector<std::string> parts = splitSeparatedList(args.text(0), ';');
   std::vector<const char*> paths;
   // The pointers lead into the strings of parts, so parts must stay alive and unchanged until
   // setModPaths returns. The loop takes a reference because a pointer into a per-pass copy would
   // dangle after that pass.
   for (const std::string& part : parts)
      paths.push_back(part.c_str());
   ResManager::setModPaths(U32(paths.size()), paths.data());
}

SCRIPT_FUNCTION(getModPaths, const char*, 1, 1,
                "() Use the getModPaths function to get the current mod path information.\n"
                "@return The mod paths joined with ';', or \"\" when none are set.")
{
   return Con::copyResultText(ResManager::getModPaths());
}

SCRIPT_FUNCTION(purgeResources, void, 1, 1,
                "() Use the purgeResources function to purge all game resources.\n"
                "Every loaded resource nothing holds any more is freed.")
{
   ResManager::purgeUnlocked();
}

SCRIPT_FUNCTION(isUsingVFS, bool, 1, 1,
                "()\n"
                "@return Whether files come from a virtual file system: never, files come from the disk and its zip "
                "archives.")
{
   // A constant answer; no state of the resource manager is consulted.
   return false;
}
