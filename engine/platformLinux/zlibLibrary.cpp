// zlib opened at run time (platformLinux/runTimeLibrary.h): a run that opens
// no zip archive, computes no checksum and writes no compressed file maps
// none of it. Every zlib function the engine calls is defined here.
#include "platformLinux/runTimeLibrary.h"

#include <zlib.h>

static_assert(ZLIB_VER_MAJOR == 1, "zlib 1's interface is the library numbered 1");

namespace
{
RunTimeLibrary gZlib("libz.so.1");
} // namespace

#define KORVAL_ZLIB_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gZlib, result, name, parameters, arguments)

extern "C"
{
KORVAL_ZLIB_FORWARD(uLong, crc32, (uLong crc, const Bytef* bytes, uInt count), (crc, bytes, count))

// Inflating.
KORVAL_ZLIB_FORWARD(int, inflateInit2_, (z_streamp stream, int windowBits, const char* version, int streamSize),
                    (stream, windowBits, version, streamSize))
KORVAL_ZLIB_FORWARD(int, inflate, (z_streamp stream, int flush), (stream, flush))
KORVAL_ZLIB_FORWARD(int, inflateReset, (z_streamp stream), (stream))
KORVAL_ZLIB_FORWARD(int, inflateEnd, (z_streamp stream), (stream))
KORVAL_ZLIB_FORWARD(int, uncompress, (Bytef * target, uLongf* targetSize, const Bytef* source, uLong sourceSize),
                    (target, targetSize, source, sourceSize))

// Deflating.
KORVAL_ZLIB_FORWARD(int, deflateInit2_,
                    (z_streamp stream, int level, int method, int windowBits, int memoryLevel, int strategy,
                     const char* version, int streamSize),
                    (stream, level, method, windowBits, memoryLevel, strategy, version, streamSize))
KORVAL_ZLIB_FORWARD(int, deflate, (z_streamp stream, int flush), (stream, flush))
KORVAL_ZLIB_FORWARD(int, deflateReset, (z_streamp stream), (stream))
KORVAL_ZLIB_FORWARD(int, deflateEnd, (z_streamp stream), (stream))
KORVAL_ZLIB_FORWARD(uLong, compressBound, (uLong sourceSize), (sourceSize))
KORVAL_ZLIB_FORWARD(int, compress2,
                    (Bytef * target, uLongf* targetSize, const Bytef* source, uLong sourceSize, int level),
                    (target, targetSize, source, sourceSize, level))
}
