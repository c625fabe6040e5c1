// Copies of a game's folder for whole runs.
#include "support/gameCopy.h"
#include "support/buildPaths.h"

#include <filesystem>

namespace fs = std::filesystem;

// Walks the game folder recursively and rebuilds it under the scratch folder, judging each entry
// by its path relative to the game folder.
void copyGame(const std::string& gameFolder, const ScratchFolder& folder)
{
   const fs::path source = fs::path(buildPaths::sourceDir()) / gameFolder;
   for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
   {
      const fs::path relative = fs::relative(entry.path(), source);
      // The screenshots test looks at the first path component and console.log must match whole,
      // so both are skipped at the top level only; .dso files are skipped at any depth.
      if (*relative.begin() == "screenshots" || entry.path().extension() == ".dso" ||
          relative == "console.log")
         continue;
      const fs::path target = fs::path(folder.path()) / relative;
      if (entry.is_directory())
         fs::create_directories(target);
      else
         fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
   }
}
