// AudioOutput: the sound device the audio layer plays through.
// HeadlessAudioOutput is the answer when no device opens: nothing is open, so
// audio is silently off. Back-ends hold what they take from the system (SDL
// objects, GL names, AL buffers and sources, FreeType faces) in RAII wrappers
// from the moment it exists (backEnd.h).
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
