// AudioProfile: the datablock that names a sound file with the description it
// plays by and the sample environment it carries. A profile marked "preload"
// decodes its file when it is added while an OpenAL context exists.
#pragma once

#include "audio/audioDataBlockPtr.h"
#include "audio/audioDescription.h"
#include "audio/audioEnvironment.h"
#include "console/objects/simDatablock.h"
#include "core/resourceRef.h"

class AudioProfile : public SimDataBlock
{
   DECLARE_SCRIPT_CLASS(AudioProfile, SimDataBlock);

public:
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;
   void packToBitStream(BitStream* stream) override;
   void unpackFromBitStream(BitStream* stream) override;
   bool preload(bool isServer, char* errorText) override;

   StringEntry fileName() const { return mFileName; }
   AudioDescription* description() const { return mDescription.get(); }
   AudioSampleEnvironment* sampleEnvironment() const { return mSampleEnvironment.get(); }
   bool preloads() const { return mPreload; }
   // The preloaded buffer; empty unless "preload" found the file.
   const ResourceRef& buffer() const { return mBuffer; }

   void setDescription(AudioDescription* description) { mDescription = description; }

private:
   ResourceRef mBuffer;
   AudioDataBlockPtr<AudioDescription> mDescription;
   AudioDataBlockPtr<AudioSampleEnvironment> mSampleEnvironment;
   StringEntry mFileName = nullptr;
   bool mPreload = false;
};
