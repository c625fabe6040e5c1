// The console's view of loading OpenAL: the platform loads, this reports.
#include "audio/openALLibrary.h"

#include "console/console.h"
#include "platform/openAL.h"

bool loadOpenAL()
{
   OpenAL::LoadReport report;
   const bool loaded = OpenAL::loadLibrary(report);
   for (const char* name : report.missingFunctions)
      Con::printError(" Missing OpenAL function '%s'", name);
   for (const char* name : report.missingExtensions)
      Con::printError(" Missing OpenAL Extension function '%s'", name);
   return loaded;
}

void unloadOpenAL()
{
   OpenAL::unloadLibrary();
}
