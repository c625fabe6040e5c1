// The vorbisfile callbacks: engine positions are 32-bit, so a seek outside
// 0..size is refused rather than wrapped.
#include "audio/vorbisDataSource.h"

#include "audio/decodedSound.h"
#include "core/stream.h"

#include <cstdio>
#include <limits>

namespace
{
Stream& streamOf(void* dataSource)
{
   return *static_cast<Stream*>(dataSource);
}

// Follows fread: the result counts whole elements, and 0 tells vorbisfile that the data has ended.
size_t readFromStream(void* destination, size_t size, size_t count, void* dataSource)
{
   if (size == 0 || count == 0)
      return 0;
   Stream& stream = streamOf(dataSource);
   // Dividing first avoids overflow in size * count. A request too large for 32 bits is cut to
   // whole elements: size 4 gives at most 4294967292 bytes.
   const size_t wanted = count > std::numeric_limits<U32>::max() / size ? std::numeric_limits<U32>::max() / size * size
                                                                        : size * count;
   const U32 before = stream.tell();
   stream.readRaw(U32(wanted), destination);
   const U32 after = stream.tell();
   // The distance moved is what was really read; 10 bytes in elements of 4 count as 2.
   return after > before ? (after - before) / size : 0;
}

int seekInStream(void* dataSource, ogg_int64_t offset, int whence)
{
   Stream& stream = streamOf(dataSource);
   // Far beyond any 32-bit position either way (and no overflow below).
   const ogg_int64_t limit = ogg_int64_t(1) << 40;
   if (offset > limit || offset < -limit)
      return -1;
   ogg_int64_t target;
   switch (whence)
   {
   case SEEK_SET: target = offset; break;
   case SEEK_CUR: target = ogg_int64_t(stream.tell()) + offset; break;
   case SEEK_END: target = ogg_int64_t(stream.totalSize()) + offset; break;
   default: return -1;
   }
   // The end itself is allowed, since vorbisfile seeks there to learn the file's length.
   if (target < 0 || target > ogg_int64_t(stream.totalSize()))
      return -1;
   return stream.seek(U32(target)) ? 0 : -1;
}

long tellStream(void* dataSource)
{
   return long(streamOf(dataSource).tell());
}
} // namespace

ov_callbacks vorbisCallbacksFor(Stream& stream)
{
   ov_callbacks callbacks;
   callbacks.read_func = &readFromStream;
   // Without a close function, ov_clear leaves the stream open for its owner to dispose of.
   callbacks.close_func = nullptr;
   const bool seekable = stream.supports(Stream::StreamPosition);
   // Without a seek function, vorbisfile treats the source as unseekable and can't give its total
   // length, so vorbisPlayableProblem then refuses it.
   callbacks.seek_func = seekable ? &seekInStream : nullptr;
   callbacks.tell_func = seekable ? &tellStream : nullptr;
   return callbacks;
}

int openVorbisFile(Stream& stream, OggVorbis_File& file)
{
   // The decoder keeps the stream's address, so the stream must outlive it.
   return ov_open_callbacks(&stream, &file, nullptr, 0, vorbisCallbacksFor(stream));
}

const char* vorbisOpenProblem(int error)
{
   switch (error)
   {
   case OV_ENOTVORBIS: return "not a Vorbis file";
   case OV_EVERSION: return "bad version";
   case OV_EBADHEADER: return "bad header";
   // Null means there is no wording for this error, not that the open succeeded.
   default: return nullptr;
   }
}

const char* vorbisPlayableProblem(OggVorbis_File& file)
{
   const vorbis_info* info = ov_info(&file, -1);
   if (!info || (info->channels != 1 && info->channels != 2))
      return "it has neither 1 nor 2 channels";
   if (info->rate <= 0 || ov_pcm_total(&file, -1) <= 0)
      return "it holds no samples";
   // The rate is known to be positive here, so the cast to unsigned keeps its value.
   if (U64(info->rate) > MaxSampleRate)
      return SampleRateTooHigh;
   return nullptr;
}
