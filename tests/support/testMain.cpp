// Common main of every unit-test binary. It pins the fonts to the tests'
// fontconfig configuration unless the caller chose one, gives the process a
// per-user folder of its own (scripts' bare file names are written there, and
// no test may write into the user's own), and keeps Mesa's software renderer
// on the drawing thread: worker threads still being torn down by the driver
// at exit would race the leak check of sanitized runs.
#include <gtest/gtest.h>
#include "support/buildPaths.h"
#include "support/scratchFolder.h"

#include <cstdlib>

int main(int argc, char** argv)
{
   const ScratchFolder userData;
   setenv("XDG_DATA_HOME", userData.path().c_str(), 0);
   setenv("FONTCONFIG_FILE", buildPaths::fontconfigFile().c_str(), 0);
   setenv("LP_NUM_THREADS", "0", 0);
   setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
   ::testing::InitGoogleTest(&argc, argv);
   return RUN_ALL_TESTS();
}
