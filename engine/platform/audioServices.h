// What the platform and the frame loop ask of the audio layer: the per-frame
// update of playing sounds and the CD-audio devices.
#pragma once

// Listener, looping and streaming sources, distance volumes and culling.
void updateAudio();
// One CD-audio device for every CD-ROM drive.
void registerCdRomDrives();
// Closes the open CD-audio device and deletes every installed one.
void removeAllRedBookDevices();
