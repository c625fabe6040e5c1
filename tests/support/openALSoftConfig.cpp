// Writing the test's OpenAL Soft configuration and naming it to the library.
#include "support/openALSoftConfig.h"

OpenALSoftConfig::OpenALSoftConfig(const std::string& text)
{
   mFolder.writeFile("alsoft.conf", text);
   mEnvironment.set("ALSOFT_CONF", mFolder / "alsoft.conf");
   mEnvironment.unset("ALSOFT_DRIVERS");
}
