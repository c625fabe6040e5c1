// The script function that deletes every datablock.
#include "console/objects/simDatablock.h"

#include "console/scriptBinding.h"

// Leaves all the work to SimDataBlock::deleteAll, which empties the group from its last member
// back and restarts both counters even when no group exists.
SCRIPT_FUNCTION(deleteDataBlocks, void, 1, 1,
                "() Use the deleteDataBlocks function to cause a server to delete all datablocks that have thus "
                "far been loaded and defined. A server does this before it sends a new set of datablocks to its "
                "clients. Datablock ids and modification numbers then start over.")
{
   SimDataBlock::deleteAll();
}
