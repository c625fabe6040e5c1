// The script side of the binding's debug modes: GLEnableOutline, GLEnableMetrics
// and the metrics' script variables, bound at the first GLEnableMetrics.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "platform/glBinding.h"
#include "platform/glDebugModes.h"

#include <string>

namespace
{
// Binds the script variables directly to the counters' addresses, so scripts read the live numbers
// and nothing has to be copied after a frame.
void bindMetricVariables()
{
   static bool bound = false;
   if (bound)
      return;
   // Later calls return early, so each variable is bound once however often metrics are switched.
   bound = true;
   for (S32 bucket = 0; bucket < 4; ++bucket)
   {
      // The bucket number ends the name: bucket 2 binds OpenGL::triCount2 to triCount[2].
      const std::string suffix = std::to_string(bucket);
      Con::bindVariable(("OpenGL::triCount" + suffix).c_str(), TypeS32, &gGLCapabilities.triCount[bucket]);
      Con::bindVariable(("OpenGL::primCount" + suffix).c_str(), TypeS32, &gGLCapabilities.primCount[bucket]);
   }
}
} // namespace

SCRIPT_FUNCTION(GLEnableOutline, void, 2, 2, "(bool enable) Draws filled primitives as their edges and clears the "
                                             "buffers after each swap.")
{
   GLDebugModes::enableOutline(args.getBool(0));
}

SCRIPT_FUNCTION(GLEnableMetrics, void, 2, 2, "(bool enable) Counts draw calls and triangles into "
                                             "$OpenGL::primCount0..3 and $OpenGL::triCount0..3.")
{
   // Done before the switch and whatever the argument, so the variables exist even after a first
   // call with false.
   bindMetricVariables();
   GLDebugModes::enableMetrics(args.getBool(0));
}
