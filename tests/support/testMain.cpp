// Common main of every unit-test binary. It pins the fonts to the tests'
// fontconfig configuration unless the caller chose one, and keeps Mesa's
// software renderer on the drawing thread: worker threads still being torn
// down by the driver at exit would race the leak check of sanitized runs.
#include <gtest/gtest.h>
#include "support/buildPaths.h"

#include <cstdlib>

int main(int argc, char** argv)
{
   setenv("FONTCONFIG_FILE", buildPaths::fontconfigFile().c_str(), 0);
   setenv("LP_NUM_THREADS", "0", 0);
   setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
   ::testing::InitGoogleTest(&argc, argv);
   return RUN_ALL_TESTS();
}
