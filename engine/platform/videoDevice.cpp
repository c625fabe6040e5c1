// The parts of a display device every device shares: the base mode switches,
// stepping through the list, the list's text and the driver strings.
#include "platform/videoDevice.h"

#include "platform/glBinding.h"
#include "platform/platformVideo.h"
#include "platform/settings.h"

#include <algorithm>

std::string Resolution::text() const
{
   // The casts give the signed "%d" form, so a value above 0x7fffffff prints as negative.
   return std::to_string(S32(width)) + " " + std::to_string(S32(height)) + " " + std::to_string(S32(bpp));
}

bool DisplayDevice::setRes(U32 width, U32 height, U32 bpp)
{
   // Only the size and depth change: the switch isn't forced, and a repaint is asked for.
   return setScreenMode(width, height, bpp, Video::isFullScreen(), false, true);
}

bool DisplayDevice::toggleFullScreen()
{
   const Resolution current = Video::getResolution();
   return setScreenMode(current.width, current.height, current.bpp, !Video::isFullScreen(), false, true);
}

std::string DisplayDevice::getVideoDriverInfo()
{
   auto text = [](GLenum name) {
      const char* value = reinterpret_cast<const char*>(glGetString(name));
      // glGetString returns null on failure, for instance without a current context, and a
      // std::string must not be built from null.
      return std::string(value ? value : "");
   };
   return text(GL_VENDOR) + "\t" + text(GL_RENDERER) + "\t" + text(GL_VERSION) + "\t" + text(GL_EXTENSIONS);
}

bool DisplayDevice::prevResolution()
{
   // Also guards the loop's start, since size() - 1 would wrap on an empty list.
   if (mResolutions.empty())
      return false;
   const Resolution current = Video::getResolution();
   // The first entry is the fallback, so the loop stops at index 1. With 640x480, 800x600 and
   // 1024x768 at one depth and 800x600 current, 1024 is too wide and 800x600 has the same height,
   // which leaves 640x480.
   Resolution chosen = mResolutions.front();
   for (size_t i = mResolutions.size() - 1; i >= 1; --i)
   {
      const Resolution& mode = mResolutions[i];
      if (mode.bpp == current.bpp && mode.width <= current.width && mode.height != current.height)
      {
         chosen = mode;
         break;
      }
   }
   // The fallback was picked without looking at its depth, so it is tested here before the switch.
   return chosen.bpp == current.bpp && Video::setResolution(chosen.width, chosen.height, chosen.bpp);
}

bool DisplayDevice::nextResolution()
{
   if (mResolutions.empty())
      return false;
   const Resolution current = Video::getResolution();
   Resolution chosen = mResolutions.back();
   // The mirror of prevResolution: it walks up from the front and leaves out the last entry, which
   // is already the fallback.
   for (size_t i = 0; i + 1 < mResolutions.size(); ++i)
   {
      const Resolution& mode = mResolutions[i];
      if (mode.bpp == current.bpp && mode.width >= current.width && mode.height != current.height)
      {
         chosen = mode;
         break;
      }
   }
   return chosen.bpp == current.bpp && Video::setResolution(chosen.width, chosen.height, chosen.bpp);
}

std::string DisplayDevice::getResolutionList()
{
   // Either limit is enough to drop a mode: 1152x864 stays, 1280x720 goes for its width. The
   // shared list itself shrinks, so prevResolution and nextResolution no longer offer the mode
   // either.
   if (Settings::readBool("$pref::Video::clipHigh", false))
      mResolutions.erase(std::remove_if(mResolutions.begin(), mResolutions.end(),
                                        [](const Resolution& mode) { return mode.width > 1152 || mode.height > 864; }),
                         mResolutions.end());
   if (Settings::readBool("$pref::Video::only16", false))
      mResolutions.erase(std::remove_if(mResolutions.begin(), mResolutions.end(),
                                        [](const Resolution& mode) { return mode.bpp == 32; }),
                         mResolutions.end());
   // The tab goes in front of each mode but the first, as in "640 480 16", tab, "800 600 16".
   std::string list;
   for (const Resolution& mode : mResolutions)
      list += (list.empty() ? "" : "\t") + mode.text();
   return list;
}
