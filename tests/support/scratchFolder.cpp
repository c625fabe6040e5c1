// Scratch folders under the system temporary folder.
#include "support/scratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Makes a uniquely named folder, offers file access by names relative to it, and removes it with
// its contents at the end. mkdtemp() fills in the pattern's X characters in place, so the pattern
// becomes the path.
ScratchFolder::ScratchFolder()
{
   std::string pattern = (fs::temp_directory_path() / "korval-test-XXXXXX").string();
   if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a scratch folder");
   mPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
   // Taking an error code keeps remove_all() from throwing file system errors out of a destructor.
   std::error_code ignored;
   fs::remove_all(mPath, ignored);
}

void ScratchFolder::writeFile(const std::string& name, const std::string& contents) const
{
   const fs::path target = fs::path(mPath) / name;
   // Lets a name such as "a/b.txt" be written without makeFolder() first.
   fs::create_directories(target.parent_path());
   std::ofstream out(target, std::ios::binary | std::ios::trunc);
   out << contents;
}

std::string ScratchFolder::readFile(const std::string& name) const
{
   // A file that cannot be opened reads as an empty string.
   std::ifstream in(fs::path(mPath) / name, std::ios::binary);
   std::ostringstream contents;
   contents << in.rdbuf();
   return contents.str();
}

void ScratchFolder::makeFolder(const std::string& name) const
{
   fs::create_directories(fs::path(mPath) / name);
}
