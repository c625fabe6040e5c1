// CD audio (Red Book): the device-neutral manager of the CD-audio devices,
// the one open device and the text of the last error, which every operation
// sets. The manager owns its devices. Device kinds derive from RedBookDevice;
// Linux has none (engine/platformLinux/linuxRedBook.cpp).
#pragma once

#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class RedBookManager;

class RedBookDevice
{
public:
   explicit RedBookDevice(const char* name) : mName(name ? name : "") {}
   virtual ~RedBookDevice();

   virtual bool open() = 0;
   virtual bool close() = 0;
   virtual bool play(U32 track) = 0;
   virtual bool stop() = 0;
   virtual bool getTrackCount(U32* count) = 0;
   virtual bool getVolume(F32* volume) = 0;
   // 0..1; the manager clamps before it calls.
   virtual bool setVolume(F32 volume) = 0;

   const char* name() const { return mName.c_str(); }
   bool acquired = false;

private:
   std::string mName;
};

class RedBookManager
{
public:
   // Every stored error text is shorter than this.
   static constexpr U32 ErrorCapacity = 1024;
   // What handleCallback passes on: the script notification.
   typedef std::function<void(const char* type)> CallbackHandler;

   RedBookManager();
   ~RedBookManager();
   RedBookManager(const RedBookManager&) = delete;
   RedBookManager& operator=(const RedBookManager&) = delete;

   // Null, or a text of ErrorCapacity characters and more, stores "Invalid
   // error string passed".
   void setLastError(const char* text);
   const char* getLastError() const { return mLastError.c_str(); }

   void installDevice(std::unique_ptr<RedBookDevice> device);
   // Closes the open device, deletes every device and empties the list.
   void removeAllRedBookDevices();
   U32 getDeviceCount() const { return U32(mDevices.size()); }
   // "" (and the error "Invalid device index") out of range.
   const char* getDeviceName(U32 index);

   // The device becomes the open one even when its own open fails.
   bool open(RedBookDevice* device);
   // The first device of that name, letter case ignored.
   bool open(const char* name);
   bool close();
   bool play(U32 track);
   bool stop();
   bool getTrackCount(U32* count);
   bool getVolume(F32* volume);
   // Clamped to 0..1 (NaN gives 0) before the device sees it.
   bool setVolume(F32 volume);
   // Type 0: a track started by play finished.
   void handleCallback(U32 type);

   RedBookDevice* openDevice() const { return mOpenDevice; }
   void setCallbackHandler(CallbackHandler handler) { mCallback = std::move(handler); }

private:
   // The open device, or null with "No device is currently open" stored.
   RedBookDevice* requireOpenDevice();
   // A device operation's result; a success clears the last error.
   bool succeeded(bool result);

   std::vector<std::unique_ptr<RedBookDevice>> mDevices;
   RedBookDevice* mOpenDevice = nullptr;
   std::string mLastError;
   CallbackHandler mCallback;
};

namespace Platform
{
// Installs one device for every CD-audio drive the system has.
void registerCdRomDrives(RedBookManager& manager);
} // namespace Platform
