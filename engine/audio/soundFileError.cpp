// The error line of a sound file that doesn't play.
#include "audio/soundFileError.h"

#include "platform/logSink.h"

bool refuseSoundFile(const char* operation, const char* fileName, const char* reason)
{
   Log::error("%s - Could not load '%s': %s.", operation, fileName ? fileName : "", reason);
   return false;
}
