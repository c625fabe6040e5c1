// Copying example/ for the cases that run the sample game.
#include "sampleGameCopy.h"
#include "support/buildPaths.h"

#include <filesystem>

// Fills a scratch folder from the source tree's example/, then points a run's user data and sound
// settings into that same folder through environment variables.
void copyExample(const ScratchFolder& folder)
{
   namespace fs = std::filesystem;
   const fs::path source = fs::path(buildPaths::sourceDir()) / "example";
   for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
   {
      const fs::path relative = fs::relative(entry.path(), source);
      // Only the first path component is tested, so screenshots/shot1.png is skipped along with
      // its directory, while media/screenshots would be copied.
      if (*relative.begin() == "screenshots" || entry.path().extension() == ".dso")
         continue;
      const fs::path target = fs::path(folder.path()) / relative;
      if (entry.is_directory())
         fs::create_directories(target);
      else
         fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
   }
}

void useSampleGameFolders(const ScratchFolder& folder, ScopedEnvironment& environment)
{
   environment.set("XDG_DATA_HOME", folder / "user");
   folder.writeFile("alsoft.conf", "[general]\ndrivers = null\n");
   environment.set("ALSOFT_CONF", folder / "alsoft.conf");
}
