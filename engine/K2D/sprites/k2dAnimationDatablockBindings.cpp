// The script method of animation datablocks.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/sprites/k2dAnimationDatablock.h"

// Lets a script rebuild the frame list by forwarding the call to the datablock's own
// calculateAnimation.
K2D_SCRIPT_METHOD(k2dAnimationDatablock, calculateAnimation, void, 2, 2,
                  "() - Rebuilds the animation's frame list from its image map.\n@return No return value.")
{
   object->calculateAnimation();
}
