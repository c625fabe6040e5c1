// RunTimeLibrary: a library opened only at the first look-up of one of its
// functions, and a run ended with the loader's reason and code 127 when the
// library or the function is missing, as the loader would end it at start-up.
#include "platformLinux/runTimeLibrary.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace
{
TEST(RunTimeLibrary, OpensItsLibraryAtTheFirstLookUpAndFindsItsOwnFunction)
{
   RunTimeLibrary zlib("libz.so.1");
   EXPECT_FALSE(zlib.isOpen());
   void* const entry = zlib.entryPoint("zlibVersion");
   EXPECT_TRUE(zlib.isOpen());
   // The test program links zlib, so the function found is the one it calls.
   EXPECT_EQ(reinterpret_cast<void*>(&zlibVersion), entry);
   EXPECT_EQ(entry, zlib.entryPoint("zlibVersion"));
}

TEST(RunTimeLibraryDeathTest, AMissingLibraryOrFunctionEndsTheRunWithTheReason)
{
   const struct
   {
      const char* library;
      const char* function;
      const char* message;
   } cases[] = {
      {"libkorvalNoSuchLibrary.so.0", "zlibVersion",
       "^korval: libkorvalNoSuchLibrary\\.so\\.0 could not be loaded: libkorvalNoSuchLibrary\\.so\\.0: cannot open "
       "shared object file"},
      {"libz.so.1", "korvalNoSuchFunction", "^korval: libz\\.so\\.1 could not be loaded: korvalNoSuchFunction\n$"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.function);
      EXPECT_EXIT(
         {
            RunTimeLibrary library(c.library);
            library.entryPoint(c.function);
         },
         testing::ExitedWithCode(127), c.message);
   }
}
} // namespace
