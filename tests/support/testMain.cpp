// Common main of every unit-test binary. It pins the fonts to the tests'
// fontconfig configuration unless the caller chose one.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
   setenv("FONTCONFIG_FILE", KORVAL_TEST_FONTCONFIG_FILE, 0);
   ::testing::InitGoogleTest(&argc, argv);
   return RUN_ALL_TESTS();
}
