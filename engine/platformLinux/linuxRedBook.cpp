// CD-audio devices on Linux: none. Current drives have no analogue path to
// a mixer, and the machines this runs on have no drive; the manager and the
// script functions are whole, so a device kind can join here later.
#include "platform/redBook.h"

namespace Platform
{
void registerCdRomDrives(RedBookManager&)
{
}
} // namespace Platform
