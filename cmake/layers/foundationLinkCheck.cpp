// A program of the foundation and the Linux platform layer alone: that it links
// proves the two layers need nothing of the console or above. Run as a test
// (layers.foundationLinksAlone), it checks that without the console no log sink
// is installed and a foundation error goes to stderr; the line is printed only
// then.
#include "platform/logSink.h"

int main()
{
   if (Log::installed() || Log::isReady())
      return 1;
   Log::error("foundation link check: no console, so this line goes to stderr");
   return 0;
}
