// The CD-audio manager: the device list, the open device, the last error and
// the play-finished notification.
#include "platform/redBook.h"

#include "platform/platformString.h"

#include <cmath>
#include <cstring>

RedBookDevice::~RedBookDevice() = default;

RedBookManager::RedBookManager() = default;

RedBookManager::~RedBookManager()
{
   // Closes the open device while the devices, the error text and the other members still exist.
   removeAllRedBookDevices();
}

void RedBookManager::setLastError(const char* text)
{
   // Null is tested first because strlen needs a string. The longest text kept has 1023
   // characters.
   if (!text || std::strlen(text) >= ErrorCapacity)
      mLastError = "Invalid error string passed";
   else
      mLastError = text;
}

void RedBookManager::installDevice(std::unique_ptr<RedBookDevice> device)
{
   if (device)
      mDevices.push_back(std::move(device));
}

void RedBookManager::removeAllRedBookDevices()
{
   // Must come before the clear: mOpenDevice points at a device the list may own and would be left
   // dangling.
   close();
   mDevices.clear();
}

const char* RedBookManager::getDeviceName(U32 index)
{
   if (index >= mDevices.size())
   {
      setLastError("Invalid device index");
      return "";
   }
   // The text belongs to the device, so the pointer is good until the devices are removed.
   return mDevices[index]->name();
}

bool RedBookManager::open(RedBookDevice* device)
{
   if (!device)
   {
      setLastError("Invalid device passed");
      return false;
   }
   // Closes whatever is open, even this same device. With nothing open it stores an error, which a
   // successful open clears again.
   close();
   mOpenDevice = device;
   return succeeded(device->open());
}

bool RedBookManager::open(const char* name)
{
   if (!name)
   {
      setLastError("Invalid device name");
      return false;
   }
   for (const auto& device : mDevices)
      if (compareStringNoCase(device->name(), name) == 0)
         return open(device.get());
   setLastError("Failed to find device");
   return false;
}

// A failure leaves the stored text as it is, so an error set during the operation survives.
bool RedBookManager::succeeded(bool result)
{
   if (result)
      mLastError.clear();
   return result;
}

RedBookDevice* RedBookManager::requireOpenDevice()
{
   if (!mOpenDevice)
      setLastError("No device is currently open");
   return mOpenDevice;
}

bool RedBookManager::close()
{
   RedBookDevice* device = requireOpenDevice();
   if (!device)
      return false;
   const bool closed = device->close();
   // Forgotten even when the device reports a failed close; later operations then find no open
   // device.
   mOpenDevice = nullptr;
   return succeeded(closed);
}

bool RedBookManager::play(U32 track)
{
   RedBookDevice* device = requireOpenDevice();
   return device && succeeded(device->play(track));
}

bool RedBookManager::stop()
{
   RedBookDevice* device = requireOpenDevice();
   return device && succeeded(device->stop());
}

bool RedBookManager::getTrackCount(U32* count)
{
   RedBookDevice* device = requireOpenDevice();
   return device && succeeded(device->getTrackCount(count));
}

bool RedBookManager::getVolume(F32* volume)
{
   RedBookDevice* device = requireOpenDevice();
   return device && succeeded(device->getVolume(volume));
}

// -0.5 becomes 0 and 1.5 becomes 1. NaN needs its own test, since both comparisons are false for
// it and it would pass through unchanged.
bool RedBookManager::setVolume(F32 volume)
{
   RedBookDevice* device = requireOpenDevice();
   if (!device)
      return false;
   // A device would turn a negative volume into full volume.
   const F32 clamped = std::isnan(volume) ? 0.0f : (volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume));
   return succeeded(device->setVolume(clamped));
}

void RedBookManager::handleCallback(U32 type)
{
   // Other types are ignored. The handler is tested because calling an empty std::function throws.
   if (type == 0 && mCallback)
      mCallback("PlayFinished");
}
