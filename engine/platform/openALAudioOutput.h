// OpenALAudioOutput: the audio output's OpenAL back-end, the one place an
// OpenAL device and its context are opened, made current and closed again.
// It holds both from the moment they exist (closing with the object, so
// installing another audio output closes them), and each open and close
// moves the audio generation on, so OpenAL names of an older device are
// never reused.
#pragma once

#include "platform/audioOutput.h"
#include "platform/openAL.h"

class OpenALAudioOutput : public AudioOutput
{
public:
   OpenALAudioOutput() = default;
   ~OpenALAudioOutput() override { close(); }
   OpenALAudioOutput(const OpenALAudioOutput&) = delete;
   OpenALAudioOutput& operator=(const OpenALAudioOutput&) = delete;

   // Closes what is open, then opens the default device with a context of
   // default attributes and makes it current (the error state cleared after).
   // False, with nothing left open, when either can't be made.
   bool open();
   // Releases and destroys the context and closes the device.
   void close();
   bool isOpen() const override { return mContext != nullptr; }

private:
   ALCdevice* mDevice = nullptr;
   ALCcontext* mContext = nullptr;
};
