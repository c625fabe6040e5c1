// The display adapter's PCI ids, read from the kernel's DRM folders: the
// card that booted the display (or the last card), as "VEN_10DE" and
// "DEV_1C82"; "VEN_0000" and "DEV_0000" when there is no card.
#pragma once

#include <string>

struct DisplayDeviceIds
{
   std::string vendor;
   std::string device;
};

// drmRoot is the folder holding the card<N> entries (/sys/class/drm).
DisplayDeviceIds readDisplayDeviceIds(const char* drmRoot);
