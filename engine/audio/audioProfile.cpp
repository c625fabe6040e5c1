// The fields of an AudioProfile, its preloading and its network form.
#include "audio/audioProfile.h"

#include "audio/audioBuffer.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/downloadFlag.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "platform/openAL.h"

DEFINE_SCRIPT_CLASS_IN_GROUPS(AudioProfile, 1, AbstractClassRep::DataBlockClass);

namespace
{
const U32 dataBlockIdBits = 10;

template <class T>
void writeDataBlockId(BitStream* stream, T* block)
{
   if (stream->putFlag(block != nullptr))
      stream->writeUnsigned(block->getId() - SimDataBlock::FirstId, dataBlockIdBits);
}

// Null when the id names nothing or an object of another class.
template <class T>
T* readDataBlockId(BitStream* stream)
{
   if (!stream->getFlag())
      return nullptr;
   return dynamic_cast<T*>(Sim::findObjectById(stream->readUnsigned(dataBlockIdBits) + SimDataBlock::FirstId));
}
} // namespace

void AudioProfile::declareFields()
{
   Parent::declareFields();
   registerField("filename", TypeFilename, fieldOffset(&AudioProfile::mFileName));
   registerField("description", TypeAudioDescriptionPtr, fieldOffset(&AudioProfile::mDescription));
   registerField("environment", TypeAudioSampleEnvironmentPtr, fieldOffset(&AudioProfile::mSampleEnvironment));
   registerField("preload", TypeBool, fieldOffset(&AudioProfile::mPreload));
}

bool AudioProfile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A profile sent to clients names its description by id: that must be a
   // datablock's.
   if (isDataBlockId(getId()) && mDescription && !isDataBlockId(mDescription->getId()))
   {
      Con::printError("AudioProfile: data dataBlock not networkable (use datablock to create).");
      return false;
   }
   if (mPreload && mFileName && *mFileName && OpenAL::api().alcGetCurrentContext())
   {
      mBuffer = AudioBuffer::find(mFileName);
      if (AudioBuffer* buffer = mBuffer.as<AudioBuffer>())
         buffer->getALBuffer();
   }
   return true;
}

void AudioProfile::onUnregister()
{
   if (mBuffer.isValid())
      mBuffer.release(true);
   Parent::onUnregister();
}

bool AudioProfile::preload(bool isServer, char* errorText)
{
   if (isServer || !gFilesWereJustDownloaded)
      return true;
   // Right after a download the file must be there.
   return mFileName && *mFileName && AudioBuffer::find(mFileName).isValid();
}

void AudioProfile::packToBitStream(BitStream* stream)
{
   writeDataBlockId(stream, mDescription.get());
   writeDataBlockId(stream, mSampleEnvironment.get());
   stream->writeString8(mFileName ? mFileName : "");
}

void AudioProfile::unpackFromBitStream(BitStream* stream)
{
   mDescription = readDataBlockId<AudioDescription>(stream);
   mSampleEnvironment = readDataBlockId<AudioSampleEnvironment>(stream);
   // Paths keep their spelling.
   mFileName = stream->readTableString(true);
   mPreload = true;
}
