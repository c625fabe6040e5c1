// Ogg, Vorbis and vorbisfile opened at run time
// (platformLinux/runTimeLibrary.h): a run that plays no sound file and no
// clip maps none of them. Every function of theirs the sound decoder and the
// video player call is defined here.
#include "platformLinux/runTimeLibrary.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

namespace
{
// One object stands for each shared library, and the forwarding macros below name it to say where
// a function is found. The name carries the interface number, so the file that ordinary run-time
// packages install is enough and the unnumbered development link isn't needed. The number must
// stay the one the included headers describe.
RunTimeLibrary gOgg("libogg.so.0");
RunTimeLibrary gVorbis("libvorbis.so.0");
// vorbisfile's interface is numbered 3 while the other two are at 0, so the three numbers can't be
// changed together. It is itself built on libvorbis and libogg, which the dynamic loader brings in
// as its dependencies.
RunTimeLibrary gVorbisFile("libvorbisfile.so.3");
} // namespace

// The parameters come as one parenthesised list with types and the arguments as another with the
// bare names, because the parentheses keep their commas from splitting the macro's own arguments.
// The names must match and keep their order: ogg_sync_buffer takes (ogg_sync_state * sync, long
// size) and passes on (sync, size).
#define KORVAL_OGG_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gOgg, result, name, parameters, arguments)
#define KORVAL_VORBIS_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gVorbis, result, name, parameters, arguments)
// For the ov_ functions. ov_open_callbacks takes its ov_callbacks structure by value, so the
// forwarded type has to be the very one vorbisfile.h declares.
#define KORVAL_VORBISFILE_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gVorbisFile, result, name, parameters, arguments)

// C linkage gives these definitions the names the libraries' headers declare, so callers include
// the usual headers and call as if linked to the libraries. Each result and parameter list must
// agree with the header's, or the compiler reports a conflicting declaration. A further library
// function needs its own line here, under the macro of the library that exports it.
extern "C"
{
// Ogg pages and streams.
KORVAL_OGG_FORWARD(int, ogg_sync_init, (ogg_sync_state * sync), (sync))
KORVAL_OGG_FORWARD(int, ogg_sync_clear, (ogg_sync_state * sync), (sync))
KORVAL_OGG_FORWARD(char*, ogg_sync_buffer, (ogg_sync_state * sync, long size), (sync, size))
KORVAL_OGG_FORWARD(int, ogg_sync_wrote, (ogg_sync_state * sync, long count), (sync, count))
KORVAL_OGG_FORWARD(int, ogg_sync_pageout, (ogg_sync_state * sync, ogg_page* page), (sync, page))
KORVAL_OGG_FORWARD(int, ogg_page_bos, (const ogg_page* page), (page))
KORVAL_OGG_FORWARD(int, ogg_page_serialno, (const ogg_page* page), (page))
KORVAL_OGG_FORWARD(int, ogg_stream_init, (ogg_stream_state * stream, int serial), (stream, serial))
KORVAL_OGG_FORWARD(int, ogg_stream_clear, (ogg_stream_state * stream), (stream))
KORVAL_OGG_FORWARD(int, ogg_stream_pagein, (ogg_stream_state * stream, ogg_page* page), (stream, page))
KORVAL_OGG_FORWARD(int, ogg_stream_packetout, (ogg_stream_state * stream, ogg_packet* packet), (stream, packet))

// Vorbis decoding (a clip's sound track).
KORVAL_VORBIS_FORWARD(void, vorbis_info_init, (vorbis_info * info), (info))
KORVAL_VORBIS_FORWARD(void, vorbis_info_clear, (vorbis_info * info), (info))
KORVAL_VORBIS_FORWARD(void, vorbis_comment_init, (vorbis_comment * comment), (comment))
KORVAL_VORBIS_FORWARD(void, vorbis_comment_clear, (vorbis_comment * comment), (comment))
KORVAL_VORBIS_FORWARD(int, vorbis_synthesis_headerin, (vorbis_info * info, vorbis_comment* comment, ogg_packet* packet),
                      (info, comment, packet))
KORVAL_VORBIS_FORWARD(int, vorbis_synthesis_init, (vorbis_dsp_state * state, vorbis_info* info), (state, info))
KORVAL_VORBIS_FORWARD(void, vorbis_dsp_clear, (vorbis_dsp_state * state), (state))
KORVAL_VORBIS_FORWARD(int, vorbis_block_init, (vorbis_dsp_state * state, vorbis_block* block), (state, block))
KORVAL_VORBIS_FORWARD(int, vorbis_block_clear, (vorbis_block * block), (block))
KORVAL_VORBIS_FORWARD(int, vorbis_synthesis, (vorbis_block * block, ogg_packet* packet), (block, packet))
KORVAL_VORBIS_FORWARD(int, vorbis_synthesis_blockin, (vorbis_dsp_state * state, vorbis_block* block), (state, block))
KORVAL_VORBIS_FORWARD(int, vorbis_synthesis_pcmout, (vorbis_dsp_state * state, float*** pcm), (state, pcm))
KORVAL_VORBIS_FORWARD(int, vorbis_synthesis_read, (vorbis_dsp_state * state, int samples), (state, samples))

// Sound files.
KORVAL_VORBISFILE_FORWARD(int, ov_open_callbacks,
                          (void* source, OggVorbis_File* file, const char* initial, long initialSize,
                           ov_callbacks callbacks),
                          (source, file, initial, initialSize, callbacks))
KORVAL_VORBISFILE_FORWARD(int, ov_clear, (OggVorbis_File * file), (file))
KORVAL_VORBISFILE_FORWARD(vorbis_info*, ov_info, (OggVorbis_File * file, int link), (file, link))
KORVAL_VORBISFILE_FORWARD(ogg_int64_t, ov_pcm_total, (OggVorbis_File * file, int link), (file, link))
KORVAL_VORBISFILE_FORWARD(double, ov_time_total, (OggVorbis_File * file, int link), (file, link))
KORVAL_VORBISFILE_FORWARD(double, ov_time_tell, (OggVorbis_File * file), (file))
KORVAL_VORBISFILE_FORWARD(int, ov_pcm_seek, (OggVorbis_File * file, ogg_int64_t position), (file, position))
KORVAL_VORBISFILE_FORWARD(long, ov_read,
                          (OggVorbis_File * file, char* buffer, int length, int bigEndian, int wordSize, int isSigned,
                           int* bitstream),
                          (file, buffer, length, bigEndian, wordSize, isSigned, bitstream))
}
