// Finding the shared buffer of a sound file and decoding it into OpenAL.
#include "audio/audioBuffer.h"

#include "audio/decodedSound.h"
#include "audio/soundFileError.h"
#include "audio/vorbisReader.h"
#include "audio/wavReader.h"
#include "core/resManager.h"
#include "platform/openAL.h"
#include "platform/platformString.h"

#include <climits>
#include <string>

namespace
{
// The resource manager gets no instance from the stream itself. AudioBuffer::find() adds one by
// hand, and the file is decoded only when its OpenAL buffer is wanted.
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
   // Reading the error also clears it. A failed delete, such as one of a buffer still attached to
   // a source, then isn't blamed on a later call.
   al.alGetError();
}

ResourceRef AudioBuffer::find(const char* fileName)
{
   // Succeeds when the file already has its instance, which is how later requests share one
   // buffer.
   ResourceRef result(ResManager::loadResource(fileName));
   if (result.isValid())
      return result;

   std::string oggName;
   if (stringLength(fileName) > 3 && nameHasExtension(fileName, ".wav"))
   {
      // Cuts the last three characters and keeps the dot: "shot.wav" becomes "shot." and then
      // "shot.ogg". An .ogg instance that is already loaded is returned before a new one is made
      // for a known .wav.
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
   {
      const std::string reason = oggName.empty() ? "no such file" : "neither it nor '" + oggName + "' exists";
      refuseSoundFile("AudioBuffer::find", fileName, reason.c_str());
      return result;
   }
   const StringEntry name = StringTable::intern(known, true);
   AudioBuffer* buffer = new AudioBuffer(name);
   // On failure the buffer still belongs to this method and is deleted, and the caller gets an
   // empty reference. On success the resource manager holds it, and the load below takes the
   // reference by name.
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
   // Nothing is changed without a context, so a call made once one is current can still succeed.
   if (!al.alcGetCurrentContext())
      return 0;
   // Drops any older error, so that the check after alGenBuffers() sees only its own.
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
   // The name is stored only once the samples are in. After a failure mALBuffer stays 0 and the
   // next call decodes the file again.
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
   const char* operation = "AudioBuffer::getALBuffer";
   ResourceObject* object = ResManager::lookupResource(mFileName);
   if (!object)
      return refuseSoundFile(operation, mFileName, "no such file");
   const bool isWav = nameHasExtension(mFileName, ".wav");
   if (!isWav && !nameHasExtension(mFileName, ".ogg"))
      return refuseSoundFile(operation, mFileName, "only .wav and .ogg files play");
   Stream* stream = ResManager::openObjectStream(object);
   if (!stream)
      return refuseSoundFile(operation, mFileName, "it can't be opened");
   DecodedSound sound;
   const char* problem = nullptr;
   const bool decoded = isWav ? readWavSound(*stream, sound, &problem) : readVorbisSound(*stream, sound, &problem);
   // Disposed before the result is looked at, so that a failed decode releases the stream too.
   ResManager::disposeStream(stream);
   if (!decoded)
      return refuseSoundFile(operation, mFileName, problem);
   // Both values are cast to ALsizei, a signed type, where anything above INT_MAX could turn
   // negative.
   if (sound.size > U32(INT_MAX) || sound.frequency > U32(INT_MAX))
      return refuseSoundFile(operation, mFileName, "it is too large for OpenAL");
   const OpenALFunctions& al = OpenAL::api();
   // OpenAL copies the samples, so the decoded sound can be freed on return.
   al.alBufferData(buffer, sound.format, sound.samples.get(), ALsizei(sound.size), ALsizei(sound.frequency));
   if (al.alGetError() != AL_NO_ERROR)
      return refuseSoundFile(operation, mFileName, "OpenAL refused its samples");
   return true;
}

void registerAudioResourceTypes()
{
   ResManager::registerResourceType(".wav", &createNothing);
   ResManager::registerResourceType(".ogg", &createNothing);
}
