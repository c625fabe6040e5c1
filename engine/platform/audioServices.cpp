// The audio services of a program without an audio layer.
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
}

void AudioServices::removeAllRedBookDevices()
{
}
