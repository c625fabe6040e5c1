// AudioServices: what the platform and the frame loop ask of the audio layer:
// the per-frame update of playing sounds and the CD-audio devices. This class
// answers for a program without an audio layer: no sounds to update and no
// CD-audio devices; the audio layer derives from it. AL buffers and sources
// are held by RAII wrappers from the moment they exist.
#pragma once

class AudioServices
{
public:
   virtual ~AudioServices();

   // Listener, looping and streaming sources, distance volumes and culling.
   virtual void update();
   // One CD-audio device for every CD-ROM drive.
   virtual void registerCdRomDrives();
   // Closes the open CD-audio device and deletes every installed one.
   virtual void removeAllRedBookDevices();
};
