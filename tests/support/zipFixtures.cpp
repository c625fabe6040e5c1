// Generated zip fixtures.
#include "support/zipFixtures.h"
#include "support/buildPaths.h"

#include "support/scratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

// Generates the archives on first use and reads them back as bytes. The static pointer keeps the
// folder until the process exits, so later calls, including those from zipFixturePath and
// expectedEntry, reuse it without running the script again.
const std::string& zipFixtureFolder()
{
   static std::unique_ptr<ScratchFolder> folder;
   if (!folder)
   {
      folder.reset(new ScratchFolder);
      const std::string command = "python3 \"" + buildPaths::sourceDir() + "/tests/support/makeZipFixtures.py\" \"" +
                                  folder->path() + "\"";
      // A non-zero status, such as from a missing python3, ends in an exception here.
      if (std::system(command.c_str()) != 0)
         throw std::runtime_error("makeZipFixtures.py failed");
   }
   return folder->path();
}

std::string zipFixturePath(const std::string& archiveName)
{
   return zipFixtureFolder() + "/" + archiveName;
}

std::string expectedEntry(const std::string& archiveStem, const std::string& entryName)
{
   return readFileBytes(zipFixtureFolder() + "/expected/" + archiveStem + "/" + entryName);
}

std::string readFileBytes(const std::string& path)
{
   // Binary mode keeps every byte as it is; a file that can't be opened gives an empty string.
   std::ifstream in(path, std::ios::binary);
   std::ostringstream contents;
   contents << in.rdbuf();
   return contents.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes)
{
   std::ofstream out(path, std::ios::binary | std::ios::trunc);
   out << bytes;
}
