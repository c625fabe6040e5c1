// Marks every loaded GL library and DRI driver never to be unloaded.
#include "pinnedGLDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace
{
int pin(dl_phdr_info* info, size_t, void*)
{
   const char* name = info->dlpi_name;
   if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") || std::strstr(name, "libGL") ||
                std::strstr(name, "libglapi") || std::strstr(name, "libLLVM")))
      // The handle is left open on purpose: the library stays for good.
      dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
   return 0;
}
} // namespace

void pinLoadedGLDrivers()
{
   dl_iterate_phdr(pin, nullptr);
}
