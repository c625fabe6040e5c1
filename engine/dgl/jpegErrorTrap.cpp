// The error manager shared by the JPEG reader and writer.
#include "dgl/jpegErrorTrap.h"

#include <cstring>

namespace
{
[[noreturn]] void jumpBack(j_common_ptr coder)
{
   JpegErrorTrap* trap = reinterpret_cast<JpegErrorTrap*>(coder->err);
   coder->err->format_message(coder, trap->message);
   std::longjmp(trap->jump, 1);
}

void stayQuiet(j_common_ptr)
{
}
} // namespace

jpeg_error_mgr* installJpegErrorTrap(JpegErrorTrap& trap)
{
   jpeg_std_error(&trap.manager);
   trap.manager.error_exit = &jumpBack;
   trap.manager.output_message = &stayQuiet;
   std::strcpy(trap.message, "");
   return &trap.manager;
}
