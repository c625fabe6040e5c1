// Theora's decoder opened at run time (platformLinux/runTimeLibrary.h): the
// library brings cairo and the X libraries with it, which a run that plays no
// clip never needs. Every Theora function the video player calls is defined
// here.
#include "platformLinux/runTimeLibrary.h"

#include <theora/theora.h>

namespace
{
RunTimeLibrary gTheora("libtheora.so.0");
} // namespace

#define KORVAL_THEORA_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gTheora, result, name, parameters, arguments)

extern "C"
{
KORVAL_THEORA_FORWARD(void, theora_info_init, (theora_info * info), (info))
KORVAL_THEORA_FORWARD(void, theora_info_clear, (theora_info * info), (info))
KORVAL_THEORA_FORWARD(void, theora_comment_init, (theora_comment * comment), (comment))
KORVAL_THEORA_FORWARD(void, theora_comment_clear, (theora_comment * comment), (comment))
KORVAL_THEORA_FORWARD(int, theora_decode_header, (theora_info * info, theora_comment* comment, ogg_packet* packet),
                      (info, comment, packet))
KORVAL_THEORA_FORWARD(int, theora_decode_init, (theora_state * state, theora_info* info), (state, info))
KORVAL_THEORA_FORWARD(int, theora_decode_packetin, (theora_state * state, ogg_packet* packet), (state, packet))
KORVAL_THEORA_FORWARD(int, theora_decode_YUVout, (theora_state * state, yuv_buffer* buffer), (state, buffer))
KORVAL_THEORA_FORWARD(double, theora_granule_time, (theora_state * state, ogg_int64_t position), (state, position))
KORVAL_THEORA_FORWARD(void, theora_clear, (theora_state * state), (state))
}
