// The German locale comes from the system when it is generated there; else it
// is compiled once into the build folder with localedef (from the "locales"
// package) and found through LOCPATH, so no root rights are needed.
#include "support/commaLocale.h"
#include "support/buildPaths.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const localeName = "de_DE.UTF-8";

bool selectCommaLocale()
{
   if (!std::setlocale(LC_ALL, localeName))
      return false;
   const lconv* conventions = std::localeconv();
   return conventions && std::strcmp(conventions->decimal_point, ",") == 0;
}

bool buildLocaleInto(const std::string& folder)
{
   const std::string target = folder + "/" + localeName;
   struct stat info;
   if (stat(target.c_str(), &info) == 0)
      return true;
   mkdir(folder.c_str(), 0755);
   // Test processes run in parallel: each builds aside and the first rename wins.
   const std::string scratch = folder + "/build." + std::to_string(getpid());
   mkdir(scratch.c_str(), 0755);
   const std::string command = "localedef -c -i de_DE -f UTF-8 '" + scratch + "/" + localeName + "' >/dev/null 2>&1";
   std::system(command.c_str());
   std::rename((scratch + "/" + localeName).c_str(), target.c_str());
   std::system(("rm -rf '" + scratch + "'").c_str());
   return stat(target.c_str(), &info) == 0;
}
} // namespace

ScopedCommaLocale::ScopedCommaLocale() : mActive(selectCommaLocale())
{
   if (mActive)
      return;
   const std::string folder = buildPaths::binaryDir() + "/test-locales";
   if (buildLocaleInto(folder))
   {
      setenv("LOCPATH", folder.c_str(), 1);
      mActive = selectCommaLocale();
   }
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_ALL, "C"); }
