// AudioBuffer: one sound file decoded whole into one OpenAL buffer, held as a
// resource so every sound of the file shares it. The OpenAL buffer is made on
// first use, while a context is current, and is owned from then on: the
// AudioBuffer deletes it with itself. It belongs to the audio generation it was
// made in: a name from an older device is forgotten, never used nor deleted
// (that device's numbers name other buffers on the new one).
#pragma once

#include "core/resourceInstance.h"
#include "core/resourceRef.h"
#include "core/stringTable.h"
#include "platform/types.h"

class AudioBuffer : public ResourceInstance
{
public:
   explicit AudioBuffer(StringEntry fileName);
   ~AudioBuffer() override;

   // The shared buffer of the file; a ".wav" name whose file is missing gets
   // the ".ogg" file of the same name. Empty, with the file's error printed,
   // when neither is known.
   static ResourceRef find(const char* fileName);

   // The OpenAL buffer, decoding the file the first time; 0 without a
   // current context or for a file that doesn't decode (its error printed;
   // the next call tries again).
   U32 getALBuffer();

   StringEntry fileName() const { return mFileName; }

private:
   bool loadInto(U32 buffer);

   StringEntry mFileName;
   U32 mALBuffer = 0;
   U32 mGeneration = 0;
};

// Sound files are found through the resource manager and opened only as
// streams: ".wav" and ".ogg" register a create function that makes nothing.
void registerAudioResourceTypes();
