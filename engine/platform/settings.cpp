// The slot of the installed settings reader.
#include "platform/settings.h"

#include <utility>

namespace
{
// Constant-initialised: empty for any static initialiser that reads a setting
// before the console installs its reader.
SettingsReader* gReader = nullptr;
} // namespace

namespace Settings
{
SettingsReader* install(SettingsReader* reader)
{
   return std::exchange(gReader, reader);
}

const char* readText(const char* name)
{
   return gReader ? gReader->readText(name) : "";
}

bool readBool(const char* name, bool fallback)
{
   return gReader ? gReader->readBool(name, fallback) : fallback;
}

void writeText(const char* name, const char* value)
{
   if (gReader)
      gReader->writeText(name, value);
}
} // namespace Settings
