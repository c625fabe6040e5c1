// AudioOutput: the sound device the audio layer plays through.
// HeadlessAudioOutput is the answer when no device opens: nothing is open, so
// audio is silently off. Back-ends hold their AL buffers and sources in RAII
// wrappers (see backEnd.h).
#pragma once

#include "platform/backEnd.h"

class AudioOutput : public BackEnd
{
public:
   const char* deviceName() const override { return "audio output"; }

   // True while a device and its context are open.
   virtual bool isOpen() const = 0;
};

class HeadlessAudioOutput : public AudioOutput
{
public:
   bool isOpen() const override { return false; }
};
