// Every script of the sample game parses.
#include "console/compiler/scanner.h"
#include "support/buildPaths.h"
#include "scriptTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Parses every .cs and .gui file below the example folder, going on after a failure so that one
// run names each script that does not parse.
TEST(ExampleScripts, AllParse)
{
   namespace fs = std::filesystem;
   S32 scripts = 0;
   for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(buildPaths::sourceDir()) / "example"))
   {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cs" && extension != ".gui"))
         continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      const std::string source = text.str();
      const std::string name = entry.path().string();
      EXPECT_EQ(parseScript(source.c_str(), name.c_str()), 0) << name;
      // Checked besides the parser's result, so an error noted by the scanner also counts.
      EXPECT_FALSE(Scanner::hadSyntaxError()) << name;
      ++scripts;
   }
   // Without this, a folder holding no scripts would pass.
   EXPECT_GT(scripts, 0);
}
} // namespace
