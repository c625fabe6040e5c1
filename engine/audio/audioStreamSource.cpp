// Streaming Vorbis and WAV files into a queue of OpenAL buffers, and the
// buffers the video player fills. Sound files come from outside: only the
// bytes really read or decoded are queued, in whole frames.
#include "audio/audioStreamSource.h"

#include "audio/soundFileError.h"
#include "audio/vorbisDataSource.h"
#include "audio/wavReader.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/logSink.h"
#include "platform/platformString.h"

#include <algorithm>

namespace
{
// The most asked of ov_read in one call. A full piece of 32768 bytes therefore takes at least 8
// calls, and usually more, since ov_read may deliver less than it was asked for.
const U32 vorbisRequestBytes = 4096;

// The decode area of every file stream: only the main thread streams files.
U8* pieceArea()
{
   // One area serves every buffer in turn because alBufferData copies the samples before it
   // returns.
   static U8 area[StreamPieceBytes];
   return area;
}

// Rewinding stops the source and puts it back in its initial state: OpenAL
// Soft counts every buffer queued on a stopped source as played, so a stream
// opened on the source a sound stopped on would take back its unplayed
// buffers at once.
void stopAndDetach(ALuint source)
{
   const OpenALFunctions& al = OpenAL::api();
   // The rewind comes first because OpenAL refuses to change AL_BUFFER on a playing or paused
   // source. Setting it to 0 then drops the whole queue, which leaves the buffers free to be
   // deleted.
   al.alSourceRewind(source);
   al.alSourcei(source, AL_BUFFER, 0);
}
} // namespace

F64 bufferSeconds(ALuint buffer)
{
   const OpenALFunctions& al = OpenAL::api();
   ALint size = 0, bits = 0, channels = 0, frequency = 0;
   al.alGetBufferi(buffer, AL_SIZE, &size);
   al.alGetBufferi(buffer, AL_BITS, &bits);
   al.alGetBufferi(buffer, AL_CHANNELS, &channels);
   al.alGetBufferi(buffer, AL_FREQUENCY, &frequency);
   // For example, 32768 bytes of 16-bit stereo at 44100 Hz give 2 * 2 * 44100 = 176400 bytes a
   // second, so about 0.186 seconds.
   const F64 bytesPerSecond = F64(bits) / 8.0 * F64(channels) * F64(frequency);
   return bytesPerSecond > 0 && size > 0 ? F64(size) / bytesPerSecond : 0.0;
}

// --- Files ------------------------------------------------------------------

FileStreamSource::~FileStreamSource()
{
   // A derived class has released its decoder already.
   if (mBuffersMade || mFile)
      FileStreamSource::closeStream();
}

bool FileStreamSource::beginOpen(const char* operation)
{
   // Opening again starts from nothing: the old decoder, file and buffers go before the new file
   // is looked for, so a failure here leaves the stream closed.
   closeStream();
   mEndReached = false;
   mQueued = 0;
   stopAndDetach(source);
   mFile = ResManager::openReadStream(mFileName.c_str());
   if (!mFile)
      return refuseSoundFile(operation, mFileName.c_str(), "no such file");
   return true;
}

// Returns true even when the file is too short for all 16 buffers. A non-looping WAV of 100000
// data bytes in 4-byte frames gives three pieces of 32768 and one of 1696; the other 12 buffers
// stay off the queue until closeStream deletes them.
bool FileStreamSource::makeAndQueueFirstPieces()
{
   const OpenALFunctions& al = OpenAL::api();
   // OpenAL keeps an error until it is read, so an older one is cleared here to keep it from being
   // blamed on alGenBuffers.
   al.alGetError();
   al.alGenBuffers(StreamBufferCount, mBuffers);
   if (al.alGetError() != AL_NO_ERROR)
   {
      std::fill(std::begin(mBuffers), std::end(mBuffers), 0);
      return false;
   }
   // Set before anything is queued, so that the closeStream a caller runs after a later failure
   // also deletes these buffers.
   mBuffersMade = true;
   for (ALuint buffer : mBuffers)
   {
      if (mEndReached)
         break;
      if (!fillAndQueue(buffer))
         break;
   }
   // Looping is done by rewinding the file. With AL_LOOPING set, the source would repeat its queue
   // and never report a buffer as played, and refillBuffers would have nothing to replace.
   al.alSourcei(source, AL_LOOPING, 0);
   if (al.alGetError() != AL_NO_ERROR)
      return false;
   mStreaming = true;
   mReady = true;
   return true;
}

bool FileStreamSource::fillAndQueue(ALuint buffer)
{
   U8* area = pieceArea();
   U32 bytes = readPiece(area);
   if (bytes == 0 && description.isLooping && mTotalBytes > 0)
   {
      // The end fell on a piece boundary: the start follows without a gap.
      rewind();
      // This read gets data only if rewind cleared mEndReached. If the seek failed, it returns 0
      // again and the stream ends below.
      bytes = readPiece(area);
   }
   if (bytes == 0)
   {
      mEndReached = true;
      return false;
   }
   const OpenALFunctions& al = OpenAL::api();
   al.alBufferData(buffer, mFormat, area, ALsizei(bytes), ALsizei(mFrequency));
   al.alSourceQueueBuffers(source, 1, &buffer);
   if (al.alGetError() != AL_NO_ERROR)
      return false;
   ++mQueued;
   // readPiece sets mEndReached along with the last piece, not after it. Rewinding now lets the
   // next buffer begin at the start of the file; otherwise refillBuffers would stop filling. A
   // looping file of four pieces thus goes into the 16 buffers four times.
   if (mEndReached && description.isLooping)
      rewind();
   return true;
}

// Each played buffer leaves the head of the queue, takes the next piece and joins the tail, so the
// sound stays in order. Once a file that doesn't loop has ended, buffers only leave, and the
// result turns false when the last one has been played.
bool FileStreamSource::refillBuffers()
{
   if (!mReady)
      return false;
   const OpenALFunctions& al = OpenAL::api();
   al.alGetError();
   ALint state = 0;
   // Read before the queue changes. A source that runs dry after this point is restarted by the
   // next call.
   al.alGetSourcei(source, AL_SOURCE_STATE, &state);
   ALint processed = 0;
   al.alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
   // A source that ran dry has played its whole queue: replaying it from its
   // first buffer would repeat what was heard, so the played pieces go first.
   for (ALint i = 0; i < processed; ++i)
   {
      ALuint buffer = 0;
      al.alSourceUnqueueBuffers(source, 1, &buffer);
      if (al.alGetError() != AL_NO_ERROR)
         return false;
      if (mQueued > 0)
         --mQueued;
      // After the end the buffer stays off the queue, but its name remains in mBuffers for
      // closeStream to delete.
      if (!mEndReached)
         fillAndQueue(buffer);
   }
   if (mQueued == 0)
      return false;
   // Only a source that ran dry is started again; one that is paused or was never played is left
   // as it is.
   if (state == AL_STOPPED)
      al.alSourcePlay(source);
   return al.alGetError() == AL_NO_ERROR;
}

void FileStreamSource::closeStream()
{
   mStreaming = false;
   mReady = false;
   // The decoder goes before the file, because it reads through that stream.
   releaseDecoder();
   if (mFile)
   {
      ResManager::disposeStream(mFile);
      mFile = nullptr;
   }
   // The source is touched only while this stream has buffers on it, so closing twice can't stop a
   // sound that has been lent the source since.
   if (mBuffersMade)
   {
      const OpenALFunctions& al = OpenAL::api();
      // OpenAL won't delete a buffer that is still attached to a source, so the queue is dropped
      // first.
      stopAndDetach(source);
      al.alDeleteBuffers(StreamBufferCount, mBuffers);
      al.alGetError();
      std::fill(std::begin(mBuffers), std::end(mBuffers), 0);
      mBuffersMade = false;
   }
   mQueued = 0;
}

// --- Vorbis -----------------------------------------------------------------

VorbisStreamSource::~VorbisStreamSource()
{
   // Must happen in this destructor: once the base destructor runs, the virtual releaseDecoder no
   // longer reaches this class and ov_clear would be skipped.
   closeStream();
}

void VorbisStreamSource::releaseDecoder()
{
   if (mDecoderOpen)
   {
      // The callbacks have no close function, so this frees the decoder's memory and leaves mFile
      // for closeStream to give back.
      ov_clear(&mDecoder);
      mDecoderOpen = false;
   }
}

bool VorbisStreamSource::openStream()
{
   const char* operation = "VorbisStreamSource::openStream";
   if (!beginOpen(operation))
      return false;
   const int opened = openVorbisFile(*mFile, mDecoder);
   if (opened < 0)
   {
      const char* problem = vorbisOpenProblem(opened);
      Log::error("Could not open '%s' for streaming%s%s", mFileName.c_str(), problem ? "; " : "",
                 problem ? problem : "");
      // mDecoderOpen is still false here, so ov_clear isn't called for a decoder that never
      // opened.
      closeStream();
      return false;
   }
   mDecoderOpen = true;
   // A file that claims no samples, or a form OpenAL can't take, has nothing
   // to stream.
   if (const char* problem = vorbisPlayableProblem(mDecoder))
   {
      // The problem text is a constant, so it can still be printed after the decoder is gone.
      closeStream();
      return refuseSoundFile(operation, mFileName.c_str(), problem);
   }
   const vorbis_info* info = ov_info(&mDecoder, -1);
   const ogg_int64_t frames = ov_pcm_total(&mDecoder, -1);
   mFormat = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
   mFrequency = U32(info->rate);
   mFrameBytes = U32(info->channels) * 2;
   // The cap of 2^40 frames keeps the product within 64 bits: at 4 bytes a frame it is at most
   // 2^42.
   mTotalBytes = mBytesLeft = U64(std::min<ogg_int64_t>(frames, ogg_int64_t(1) << 40)) * mFrameBytes;
   mBitstream = 0;
   if (!makeAndQueueFirstPieces())
   {
      closeStream();
      return false;
   }
   return true;
}

U32 VorbisStreamSource::readPiece(U8* area)
{
   if (!mDecoderOpen || mEndReached)
      return 0;
   // The claimed length marks this piece as the last before it is decoded, so fillAndQueue can
   // rewind a looping file right after queuing it.
   if (mBytesLeft <= StreamPieceBytes)
      mEndReached = true;
   U32 decoded = 0;
   while (decoded < StreamPieceBytes)
   {
      const U32 request = std::min(vorbisRequestBytes, StreamPieceBytes - decoded);
      // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which match mFormat
      // and the 2 bytes per channel in mFrameBytes.
      const long result = ov_read(&mDecoder, reinterpret_cast<char*>(area + decoded), int(request), 0, 2, 1, &mBitstream);
      // A hole is a gap in the data that decoding can go past. Any other negative result, or 0 at
      // the end, finishes the piece with what was decoded so far.
      if (result == OV_HOLE)
         continue;
      if (result <= 0)
         break;
      decoded += U32(result);
   }
   decoded -= decoded % mFrameBytes;
   // Less than a piece is the end of the data, whatever the file claimed.
   if (decoded < StreamPieceBytes)
      mEndReached = true;
   // A file may hold more than it claimed; the minimum keeps the unsigned count from wrapping
   // below zero.
   mBytesLeft -= std::min<U64>(mBytesLeft, decoded);
   return decoded;
}

void VorbisStreamSource::rewind()
{
   // When the seek fails, mEndReached stays set and the stream plays out instead of reading on
   // from an unknown place.
   if (mDecoderOpen && ov_pcm_seek(&mDecoder, 0) == 0)
   {
      mBytesLeft = mTotalBytes;
      mEndReached = false;
   }
}

F32 VorbisStreamSource::getPlayedSeconds()
{
   // This is the decoder's position, so it includes pieces that are decoded but still waiting in
   // the queue.
   return mDecoderOpen ? F32(ov_time_tell(&mDecoder)) : 0.0f;
}

F32 VorbisStreamSource::getTotalSeconds()
{
   return mDecoderOpen ? F32(ov_time_total(&mDecoder, -1)) : 0.0f;
}

// --- WAV --------------------------------------------------------------------

WavStreamSource::~WavStreamSource()
{
   closeStream();
}

bool WavStreamSource::openStream()
{
   const char* operation = "WavStreamSource::openStream";
   if (!beginOpen(operation))
      return false;
   WavFormat format;
   U32 dataBytes = 0;
   bool found = false;
   // The last data chunk plays, as it does for a whole buffer.
   const WavWalk walk = walkWavChunks(*mFile, [&](Stream& stream, const WavFormat& chunkFormat, U32 bytes) {
      format = chunkFormat;
      mDataOffset = stream.tell();
      dataBytes = bytes;
      found = true;
   });
   // The walk has moved past the data, so the file is put back at its first sample. Less than one
   // frame counts as no sound.
   if (!found || dataBytes < format.frameBytes || !mFile->seek(mDataOffset))
   {
      closeStream();
      return refuseSoundFile(operation, mFileName.c_str(), wavRefusal(walk));
   }
   mFormat = format.format;
   mFrequency = format.frequency;
   mFrameBytes = format.frameBytes;
   // An incomplete last frame is dropped: 1003 bytes in 4-byte frames count as 1000.
   mTotalBytes = mBytesLeft = dataBytes - dataBytes % mFrameBytes;
   if (!makeAndQueueFirstPieces())
   {
      closeStream();
      return false;
   }
   return true;
}

U32 WavStreamSource::readPiece(U8* area)
{
   if (!mFile || mEndReached)
      return 0;
   U32 piece = U32(std::min<U64>(mBytesLeft, StreamPieceBytes));
   piece -= piece % mFrameBytes;
   if (mBytesLeft <= StreamPieceBytes)
      mEndReached = true;
   if (piece == 0)
   {
      mEndReached = true;
      return 0;
   }
   mFile->readRaw(piece, area);
   // What was really read decides the size queued; the rest of the area may still hold an earlier
   // piece.
   U32 got = mFile->getLastReadCount();
   got -= got % mFrameBytes;
   // A file cut short ends where its bytes end.
   if (got < piece)
      mEndReached = true;
   mBytesLeft -= std::min<U64>(mBytesLeft, got);
   return got;
}

void WavStreamSource::rewind()
{
   // Back to the first sample, not to the start of the file, whose headers would be played as
   // sound.
   if (mFile && mFile->seek(mDataOffset))
   {
      mBytesLeft = mTotalBytes;
      mEndReached = false;
   }
}

F32 WavStreamSource::getPlayedSeconds()
{
   Log::warning("GetElapsedTime not implemented in WaveStreams yet");
   return -1.0f;
}

F32 WavStreamSource::getTotalSeconds()
{
   Log::warning("GetTotalTime not implemented in WaveStreams yet");
   return -1.0f;
}

// --- Video ------------------------------------------------------------------

OggMixedStreamSource::~OggMixedStreamSource()
{
   std::lock_guard<std::mutex> guard(mLock);
   // closeStream would take mLock a second time, and a std::mutex can't be locked twice by one
   // thread.
   closeLocked();
}

bool OggMixedStreamSource::openStream()
{
   std::lock_guard<std::mutex> guard(mLock);
   closeLocked();
   const OpenALFunctions& al = OpenAL::api();
   stopAndDetach(source);
   al.alGetError();
   al.alGenBuffers(BufferCount, mBuffers);
   if (al.alGetError() != AL_NO_ERROR)
   {
      std::fill(std::begin(mBuffers), std::end(mBuffers), 0);
      return false;
   }
   mBuffersMade = true;
   al.alSourcei(source, AL_LOOPING, 0);
   mReady = true;
   return true;
}

void OggMixedStreamSource::closeStream()
{
   std::lock_guard<std::mutex> guard(mLock);
   closeLocked();
}

// The caller must hold mLock. Clearing mHandedOut lets the next open give out all of its new
// buffers afresh.
void OggMixedStreamSource::closeLocked()
{
   mReady = false;
   if (!mBuffersMade)
      return;
   const OpenALFunctions& al = OpenAL::api();
   stopAndDetach(source);
   al.alDeleteBuffers(BufferCount, mBuffers);
   al.alGetError();
   std::fill(std::begin(mBuffers), std::end(mBuffers), 0);
   std::fill(std::begin(mHandedOut), std::end(mHandedOut), false);
   mBuffersMade = false;
}

// The first 128 calls after an open hand out the new buffers; later calls depend on what the
// source has played. A buffer that is taken but never queued can't be played, so it doesn't come
// round again until the stream is reopened.
ALuint OggMixedStreamSource::takeFreeBuffer()
{
   std::lock_guard<std::mutex> guard(mLock);
   if (!mReady || !mBuffersMade)
      return 0;
   for (U32 i = 0; i < BufferCount; ++i)
   {
      if (!mHandedOut[i])
      {
         mHandedOut[i] = true;
         return mBuffers[i];
      }
   }
   const OpenALFunctions& al = OpenAL::api();
   ALint processed = 0;
   al.alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
   if (processed <= 0)
      return 0;
   ALuint buffer = 0;
   al.alSourceUnqueueBuffers(source, 1, &buffer);
   // The name stays 0 when OpenAL refuses to unqueue, so the failure reads as no free buffer.
   if (buffer == 0)
      return 0;
   // In floating point: whole seconds of a small buffer are 0 and would
   // freeze the video's clock.
   mSecondsPlayed += F32(bufferSeconds(buffer));
   return buffer;
}

bool OggMixedStreamSource::queueBuffer(ALuint buffer)
{
   std::lock_guard<std::mutex> guard(mLock);
   if (!mReady)
      return false;
   OpenAL::api().alSourceQueueBuffers(source, 1, &buffer);
   return true;
}

bool OggMixedStreamSource::fillAndQueue(ALuint buffer, ALenum format, const void* data, ALsizei bytes, ALsizei rate)
{
   std::lock_guard<std::mutex> guard(mLock);
   if (!mReady)
      return false;
   const OpenALFunctions& al = OpenAL::api();
   al.alBufferData(buffer, format, data, bytes, rate);
   al.alSourceQueueBuffers(source, 1, &buffer);
   return true;
}

bool OggMixedStreamSource::isOpen()
{
   std::lock_guard<std::mutex> guard(mLock);
   return mReady;
}

bool OggMixedStreamSource::isPlaying()
{
   std::lock_guard<std::mutex> guard(mLock);
   // Once closed, the source may be playing another sound, so it isn't asked.
   if (!mReady)
      return false;
   ALint state = 0;
   OpenAL::api().alGetSourcei(source, AL_SOURCE_STATE, &state);
   return state == AL_PLAYING;
}

F32 OggMixedStreamSource::getPlayedSeconds()
{
   std::lock_guard<std::mutex> guard(mLock);
   ALfloat offset = 0.0f;
   if (mReady)
      OpenAL::api().alGetSourcef(source, AL_SEC_OFFSET, &offset);
   // The offset counts from the head of the queue, and buffers taken off it are already in
   // mSecondsPlayed. With three half-second buffers taken back and 0.2 seconds into the rest, the
   // answer is 1.7.
   return mSecondsPlayed + offset;
}

// --- Factory ----------------------------------------------------------------

AudioStreamSource* createStreamSource(const char* fileName)
{
   if (!fileName)
      return nullptr;
   // Tested before the extensions, because this name has none and would end as null.
   if (compareStringNoCase(fileName, "oggMixedStream") == 0)
      return new OggMixedStreamSource(fileName);
   if (stringLength(fileName) <= 3)
      return nullptr;
   if (nameHasExtension(fileName, ".ogg"))
      return new VorbisStreamSource(fileName);
   if (nameHasExtension(fileName, ".wav"))
      return new WavStreamSource(fileName);
   return nullptr;
}
