// The plain form of every fuzz target, built when the fuzzer isn't: runs each
// file named on the command line, and each file below each folder named, once
// through the target, in name order. A crash or a sanitizer report fails the
// run, so every input kept in a corpus stays a regression test.
#include "fuzzEngine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
   std::vector<fs::path> inputs;
   for (int i = 1; i < argc; ++i)
   {
      // The targets work in a scratch folder of their own.
      const fs::path named = fs::absolute(argv[i]);
      if (fs::is_directory(named))
      {
         for (const fs::directory_entry& entry : fs::recursive_directory_iterator(named))
            if (entry.is_regular_file())
               inputs.push_back(entry.path());
      }
      else if (fs::is_regular_file(named))
         inputs.push_back(named);
      else
      {
         std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
         return 1;
      }
   }
   std::sort(inputs.begin(), inputs.end());
   if (inputs.empty())
   {
      std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n(no input found)\n", argv[0]);
      return 1;
   }

   for (const fs::path& input : inputs)
   {
      std::ifstream in(input, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::printf("%s (%zu bytes)\n", input.c_str(), bytes.size());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
   }
   std::printf("%zu inputs ran\n", inputs.size());
   return 0;
}
