// Script functions of the memory manager.
#include "console/scriptBinding.h"
#include "platform/platformMemory.h"

// Lets scripts print the platform layer's analysis of free memory chunks; the single function
// takes no arguments and returns nothing, so a script can't read the figures itself.
SCRIPT_GROUP_BEGIN(Memory, "Memory manager utility functions.");

SCRIPT_FUNCTION(FreeMemoryDump, void, 1, 1,
                "() Use the freeMemoryDump function to dump the current 'memory free' statistics to the console.\n"
                "This does not print how much memory is free, but rather an analysis of 'free chunks' of memory\n"
                "@return No return value.")
{
   FreeMemoryDump();
}

SCRIPT_GROUP_END(Memory);
