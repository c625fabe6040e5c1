// ScratchFolder: a fresh folder for one test, removed with everything in it
// when the test ends.
#pragma once

#include <string>

class ScratchFolder
{
public:
   ScratchFolder();
   ~ScratchFolder();

   ScratchFolder(const ScratchFolder&) = delete;
   ScratchFolder& operator=(const ScratchFolder&) = delete;

   const std::string& path() const { return mPath; }
   // The folder joined with a relative name.
   std::string operator/(const std::string& name) const { return mPath + "/" + name; }

   // Writes `contents` to the relative name, making its folders.
   void writeFile(const std::string& name, const std::string& contents) const;
   std::string readFile(const std::string& name) const;
   void makeFolder(const std::string& name) const;

private:
   std::string mPath;
};
