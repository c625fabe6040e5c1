// Finding the shared buffer of a sound file and decoding it into OpenAL.
#include "audio/audioBuffer.h"

#include "audio/decodedSound.h"
#include "audio/vorbisReader.h"
#include "audio/wavReader.h"
#include "core/resManager.h"
#include "platform/openAL.h"
#include "platform/platformString.h"

#include <climits>
#include <string>

namespace
{
ResourceInstance* createNothing(Stream&)
{
   return nullptr;
}
} // namespace

AudioBuffer::AudioBuffer(StringEntry fileName) : mFileName(fileName)
{
}

AudioBuffer::~AudioBuffer()
{
   if (mALBuffer == 0 || mGeneration != OpenAL::generation())
      return;
   const OpenALFunctions& al = OpenAL::api();
   al.alGetError();
   al.alDeleteBuffers(1, &mALBuffer);
   al.alGetError();
}

ResourceRef AudioBuffer::find(const char* fileName)
{
   ResourceRef result(ResManager::loadResource(fileName));
   if (result.isValid())
      return result;

   std::string oggName;
   if (stringLength(fileName) > 3 && nameHasExtension(fileName, ".wav"))
   {
      oggName.assign(fileName, stringLength(fileName) - 3);
      oggName += "ogg";
      result = ResManager::loadResource(oggName.c_str());
      if (result.isValid())
         return result;
   }

   // The first request for a known file makes its buffer.
   const char* known = nullptr;
   if (ResManager::lookupResource(fileName))
      known = fileName;
   else if (!oggName.empty() && ResManager::lookupResource(oggName.c_str()))
      known = oggName.c_str();
   if (!known)
      return result;
   const StringEntry name = StringTable::intern(known, true);
   AudioBuffer* buffer = new AudioBuffer(name);
   if (!ResManager::addInstance(name, buffer, false))
   {
      delete buffer;
      return result;
   }
   result = ResManager::loadResource(name);
   return result;
}

U32 AudioBuffer::getALBuffer()
{
   const OpenALFunctions& al = OpenAL::api();
   if (!al.alcGetCurrentContext())
      return 0;
   al.alGetError();
   if (mALBuffer != 0)
   {
      if (mGeneration == OpenAL::generation() && al.alIsBuffer(mALBuffer))
         return mALBuffer;
      // Deleted, or a number of an older device that may name another
      // file's buffer now: never passed on, never deleted.
      mALBuffer = 0;
   }
   ALuint buffer = 0;
   al.alGenBuffers(1, &buffer);
   if (al.alGetError() != AL_NO_ERROR)
      return 0;
   if (!loadInto(buffer))
   {
      al.alDeleteBuffers(1, &buffer);
      return 0;
   }
   mALBuffer = buffer;
   mGeneration = OpenAL::generation();
   return mALBuffer;
}

bool AudioBuffer::loadInto(U32 buffer)
{
   ResourceObject* object = ResManager::lookupResource(mFileName);
   const bool isWav = nameHasExtension(mFileName, ".wav");
   if (!object || (!isWav && !nameHasExtension(mFileName, ".ogg")))
      return false;
   Stream* stream = ResManager::openObjectStream(object);
   if (!stream)
      return false;
   DecodedSound sound;
   const bool decoded = isWav ? readWavSound(*stream, sound) : readVorbisSound(*stream, sound);
   ResManager::disposeStream(stream);
   if (!decoded || sound.size > U32(INT_MAX) || sound.frequency > U32(INT_MAX))
      return false;
   const OpenALFunctions& al = OpenAL::api();
   al.alBufferData(buffer, sound.format, sound.samples.get(), ALsizei(sound.size), ALsizei(sound.frequency));
   return al.alGetError() == AL_NO_ERROR;
}

void registerAudioResourceTypes()
{
   ResManager::registerResourceType(".wav", &createNothing);
   ResManager::registerResourceType(".ogg", &createNothing);
}
