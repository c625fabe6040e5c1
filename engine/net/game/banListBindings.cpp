// The "BanList" functions scripts keep the server's ban list with: add,
// addAbsolute, removeBan, isBanned and export, each working on the one list.
#include "net/game/banList.h"

#include "console/scriptBinding.h"
#include "platform/platform.h"

#include <cstdlib>

namespace
{
// Plain functions of the "BanList" namespace: the arguments start at argv[1].
void banListAddAbsolute(SimObject*, S32 argc, const char** argv)
{
   // The clock is read here and passed in, so the list itself never asks for the time; a banTime
   // already past adds nothing. Text that is no number reads as 0 through atoi, which as a banTime
   // means forever.
   BanList::global().addAbsolute(std::atoi(argv[1]), argv[2], std::atoi(argv[3]), Platform::currentEpochSeconds());
}

void banListAdd(SimObject*, S32 argc, const char** argv)
{
   // A length of -1 becomes expiry 0, the list's mark for a ban without end. Other lengths are
   // added to the clock: at 1000, a length of 60 gives expiry 1060, and the id stays banned
   // through second 1060, since an entry only lapses once its expiry is below the clock.
   const S32 length = std::atoi(argv[3]);
   const U32 now = Platform::currentEpochSeconds();
   BanList::global().addAbsolute(std::atoi(argv[1]), argv[2], length == -1 ? 0 : S32(now + U32(length)), now);
}

void banListRemoveBan(SimObject*, S32 argc, const char** argv)
{
   BanList::global().removeBan(std::atoi(argv[1]));
}

bool banListIsBanned(SimObject*, S32 argc, const char** argv)
{
   // Asking also changes the list: entries that have expired by this clock reading are erased on
   // the way.
   return BanList::global().isBanned(std::atoi(argv[1]), Platform::currentEpochSeconds());
}

void banListExport(SimObject*, S32 argc, const char** argv)
{
   BanList::global().exportTo(argv[1]);
}

// The counts include the function's own name in argv[0], so 4, 4 stands for exactly three script
// arguments, the last at argv[3]. A handler that reads further must have its counts raised with
// it.
ScriptBindingRecord gAddAbsolute("BanList", "addAbsolute", &banListAddAbsolute,
                                 "(ID, TA, banTime) Bans until banTime (seconds of the clock; 0 forever).", 4, 4,
                                 __FILE__);
ScriptBindingRecord gAdd("BanList", "add", &banListAdd,
                         "(ID, TA, banLength) Bans for banLength seconds from now; -1 forever.", 4, 4, __FILE__);
ScriptBindingRecord gRemoveBan("BanList", "removeBan", &banListRemoveBan, "(ID, TA) Lifts the ban of the id.", 3, 3,
                               __FILE__);
ScriptBindingRecord gIsBanned("BanList", "isBanned", &banListIsBanned, "(ID, TA) Whether the id is banned.", 3, 3,
                              __FILE__);
ScriptBindingRecord gExport("BanList", "export", &banListExport, "(filename) Writes the list as script text.", 2, 2,
                            __FILE__);
} // namespace
