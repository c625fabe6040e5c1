// Screenshots as the program has them so far: without a display device there
// is no frame to read.
#include "platform/screenShot.h"

void writeScreenShot(const char*, const char*, Point2I)
{
}
