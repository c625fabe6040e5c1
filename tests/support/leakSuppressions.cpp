// LeakSanitizer's suppressions for every test binary built with it: the list
// of tests/support/lsan.supp (blocks the outside libraries keep or lose, not
// ours), built in so a test binary run by hand needs no LSAN_OPTIONS.
#include "leakSuppressionList.h"

extern "C" const char* __lsan_default_suppressions()
{
   return leakSuppressionList;
}
