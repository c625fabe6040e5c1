// AudioServices: what the platform and the frame loop ask of the audio layer:
// the per-frame update of playing sounds, and the CD-audio manager with its
// devices. This class answers for a program without an audio layer: no
// sounds to update; the audio layer derives from it. What an implementation
// takes from the system (SDL objects, GL names, AL buffers and sources,
// FreeType faces) it holds in RAII wrappers from the moment it exists.
#pragma once

#include "platform/redBook.h"

class AudioServices
{
public:
   virtual ~AudioServices();

   // Listener, looping and streaming sources, distance volumes and culling.
   virtual void update();
   // Stops every sound and closes the sound device; runs first when the
   // libraries shut down, and does nothing when nothing plays.
   virtual void shutdown();
   // One CD-audio device for every CD-ROM drive.
   void registerCdRomDrives();
   // Closes the open CD-audio device and deletes every installed one.
   void removeAllRedBookDevices();
   RedBookManager& redBook() { return mRedBook; }

private:
   RedBookManager mRedBook;
};
