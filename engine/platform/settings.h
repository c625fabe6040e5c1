// Settings: how the layers below the console read the preferences scripts set
// ("$Pref::Zip::Password", "$FP::DisableAsserts", ...) and write back those
// they keep for the game ("$pref::Video::windowedRes"). The console installs
// the reader, which looks the variable up at the moment it is asked, so a
// script's change is seen by the next read.
#pragma once

class SettingsReader
{
public:
   virtual ~SettingsReader() = default;
   // The text of the named setting ("$" in front or not); "" when it is unset.
   virtual const char* readText(const char* name) = 0;
   // The setting read as a flag; fallback when it is unset.
   virtual bool readBool(const char* name, bool fallback) = 0;
   // Sets the named setting; a reader that only reads drops it.
   virtual void writeText(const char* name, const char* value) {}
};

// Without a reader every setting is unset and writes are dropped.
namespace Settings
{
// Returns the reader installed before; null uninstalls.
SettingsReader* install(SettingsReader* reader);
const char* readText(const char* name);
bool readBool(const char* name, bool fallback);
void writeText(const char* name, const char* value);
} // namespace Settings
