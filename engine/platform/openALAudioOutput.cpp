// Opening and closing the OpenAL device and context through the binding.
#include "platform/openALAudioOutput.h"

// Opens and closes an OpenAL device together with its context, strictly nested: the context is
// made after the device and goes before it, and open() starts by undoing an earlier one.
bool OpenALAudioOutput::open()
{
   close();
   const OpenALFunctions& al = OpenAL::api();
   mDevice = al.alcOpenDevice(nullptr);
   if (!mDevice)
      return false;
   mContext = al.alcCreateContext(mDevice, nullptr);
   if (!mContext)
   {
      // No context was made, so only the device has to be undone here.
      al.alcCloseDevice(mDevice);
      mDevice = nullptr;
      return false;
   }
   OpenAL::advanceGeneration();
   al.alcMakeContextCurrent(mContext);
   al.alGetError();
   return true;
}

void OpenALAudioOutput::close()
{
   const OpenALFunctions& al = OpenAL::api();
   if (mContext)
   {
      OpenAL::advanceGeneration();
      al.alcMakeContextCurrent(nullptr);
      al.alcDestroyContext(mContext);
      mContext = nullptr;
   }
   if (mDevice)
   {
      al.alcCloseDevice(mDevice);
      mDevice = nullptr;
   }
}
