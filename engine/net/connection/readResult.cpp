// Error results of the packet readers.
#include "net/connection/readResult.h"

namespace
{
const size_t kMaxErrorLength = 255;
} // namespace

ReadResult ReadResult::error(const char* text)
{
   ReadResult result;
   result.mError = text;
   if (result.mError.size() > kMaxErrorLength)
      result.mError.resize(kMaxErrorLength);
   return result;
}
