// The audio layer as the program has it so far: no sounds to update and no
// CD-audio devices.
#include "platform/audioServices.h"

void updateAudio()
{
}

void registerCdRomDrives()
{
}

void removeAllRedBookDevices()
{
}
