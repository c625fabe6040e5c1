// The audio services of a program without an audio layer, and the CD-audio
// devices every program has.
#include "platform/audioServices.h"

AudioServices::~AudioServices() = default;

void AudioServices::update()
{
}

void AudioServices::shutdown()
{
}

void AudioServices::registerCdRomDrives()
{
   Platform::registerCdRomDrives(mRedBook);
}

void AudioServices::removeAllRedBookDevices()
{
   mRedBook.removeAllRedBookDevices();
}
