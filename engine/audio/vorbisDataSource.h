// vorbisfile over engine streams: the read, seek and tell callbacks that let
// the decoder read a file the resource manager opened (for whole buffers and
// streams alike). There is no close callback: the stream goes back to the
// resource manager.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

class Stream;

// The callbacks for the stream; seek and tell only when it can seek.
ov_callbacks vorbisCallbacksFor(Stream& stream);
// ov_open_callbacks on the stream, from its current position: 0 or the
// decoder's error (OV_ENOTVORBIS, OV_EBADHEADER ...). After a failure the
// file is not to be cleared.
int openVorbisFile(Stream& stream, OggVorbis_File& file);
// What an open's error says of the file ("not a Vorbis file", "bad version",
// "bad header"); null for the errors that say nothing of it.
const char* vorbisOpenProblem(int error);
// Why an opened file has nothing OpenAL can play (its channel count, or no
// samples at all); null when it has.
const char* vorbisPlayableProblem(OggVorbis_File& file);
