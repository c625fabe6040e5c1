// Filling the excluded-folder list from the game's preference belongs to the
// resource manager, which replaces this file; until it does, callers add the
// names themselves before a walk.
#include "platform/platformPaths.h"

namespace Platform
{
void loadExcludedDirectories()
{
}
} // namespace Platform
