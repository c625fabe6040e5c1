// DisplayDevice: what the video layer asks of a display device (start, stop,
// mode switches, presenting a frame, gamma, vertical sync) and what every
// device shares: its name, its list of modes and stepping through it, and the
// driver strings. Devices are owned by the video layer's list and destroyed
// through it.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

struct Resolution
{
   U32 width = 0;
   U32 height = 0;
   U32 bpp = 0;

   bool operator==(const Resolution& other) const
   {
      return width == other.width && height == other.height && bpp == other.bpp;
   }
   // "%d %d %d".
   std::string text() const;
};

class DisplayDevice
{
public:
   virtual ~DisplayDevice() = default;

   // Sets the device's name and fills its list of modes.
   virtual void enumerateModes() = 0;
   virtual bool startDevice(U32 width, U32 height, U32 bpp, bool fullScreen) = 0;
   virtual void stopDevice() = 0;
   virtual bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint) = 0;
   // The video layer's full-screen flag kept.
   virtual bool setRes(U32 width, U32 height, U32 bpp);
   // The current mode in the other window state.
   virtual bool toggleFullScreen();
   virtual void presentFrame() = 0;
   // The GL vendor, renderer, version and extensions joined by tabs.
   virtual std::string getVideoDriverInfo();
   virtual bool readGammaCorrection(F32& gamma) = 0;
   virtual bool applyGammaCorrection(F32 gamma) = 0;
   virtual bool setVerticalSync(bool on) = 0;

   // The neighbour of the current mode in the list at the current depth,
   // through Video::setResolution; false without one.
   bool prevResolution();
   bool nextResolution();
   // The modes as "%d %d %d" joined by tabs, after removing for good what
   // "$pref::Video::clipHigh" and "$pref::Video::only16" exclude; "" when none
   // are left.
   std::string getResolutionList();

   const char* name() const { return mName; }
   bool isFullScreenOnly() const { return mFullScreenOnly; }
   const std::vector<Resolution>& resolutions() const { return mResolutions; }

protected:
   const char* mName = nullptr;
   std::vector<Resolution> mResolutions;
   bool mFullScreenOnly = false;
};
