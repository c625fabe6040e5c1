// Writing WAV and Ogg Vorbis test files, and decoding Vorbis the plain way.
#include "support/soundFixtures.h"

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Writes the low byte first whatever the host's own byte order, since RIFF numbers are
// little-endian: 0x1234 is appended as 34 12.
void appendU16(std::string& out, U16 value)
{
   out += char(value & 0xFF);
   out += char(value >> 8);
}

void appendU32(std::string& out, U32 value)
{
   for (int shift = 0; shift < 32; shift += 8)
      out += char((value >> shift) & 0xFF);
}

// Copies header and body at once, because both point into memory that libogg owns and reuses on
// later calls for the stream.
void appendPage(std::string& out, const ogg_page& page)
{
   out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
   out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// The memory source of the plain decoding.
struct MemorySource
{
   const std::string* bytes;
   // Stays between 0 and the size of the bytes; readMemory subtracts it from that size without a
   // check, so seekMemory must refuse targets beyond the end.
   size_t position;
};

// Has the form of fread, as vorbisfile expects: a short count near the end, then 0, which it takes
// as the end of the file.
size_t readMemory(void* destination, size_t size, size_t count, void* source)
{
   MemorySource& memory = *static_cast<MemorySource*>(source);
   const size_t wanted = std::min(size * count, memory.bytes->size() - memory.position);
   std::memcpy(destination, memory.bytes->data() + memory.position, wanted);
   memory.position += wanted;
   return wanted / size;
}

// A target exactly at the end is accepted, since vorbisfile seeks there and asks tellMemory for
// the position to learn the length. A refused seek leaves the position as it was.
int seekMemory(void* source, ogg_int64_t offset, int whence)
{
   MemorySource& memory = *static_cast<MemorySource*>(source);
   const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(memory.position)
                                                                          : ogg_int64_t(memory.bytes->size());
   const ogg_int64_t target = base + offset;
   if (target < 0 || target > ogg_int64_t(memory.bytes->size()))
      return -1;
   memory.position = size_t(target);
   return 0;
}

long tellMemory(void* source)
{
   return long(static_cast<MemorySource*>(source)->position);
}
} // namespace

std::string wavFormatBody(U16 tag, U16 channels, U32 rate, U16 bits)
{
   std::string body;
   // Bytes of one sample frame over all channels: 2 channels of 16 bits give 4, and at 44100 Hz a
   // byte rate of 176400.
   const U16 blockAlign = U16(channels * (bits / 8));
   appendU16(body, tag);
   appendU16(body, channels);
   appendU32(body, rate);
   appendU32(body, rate * blockAlign);
   appendU16(body, blockAlign);
   appendU16(body, bits);
   return body;
}

// The claimed size is written as given and never compared with the body, so the two may differ.
// The identifier must have at least four characters, hence the trailing space in "fmt ".
std::string wavChunk(const char* id, const std::string& body, U32 claimedSize, bool padded)
{
   std::string chunk(id, 4);
   appendU32(chunk, claimedSize);
   chunk += body;
   // RIFF chunks start at even offsets. The pad byte isn't part of the claimed size, so a 5-byte
   // body claims 5 and takes 6.
   if (padded && body.size() % 2 == 1)
      chunk += '\0';
   return chunk;
}

std::string wavChunk(const char* id, const std::string& body)
{
   return wavChunk(id, body, U32(body.size()));
}

std::string riffWave(const std::string& chunks, U32 riffSize)
{
   std::string file = "RIFF";
   appendU32(file, riffSize);
   file += "WAVE";
   return file + chunks;
}

std::string riffWave(const std::string& chunks)
{
   // The 4 is for "WAVE"; "RIFF" and the size field itself aren't counted, so the value is the
   // file's length less 8.
   return riffWave(chunks, U32(chunks.size() + 4));
}

std::string toneSamples(U32 frames, U16 channels, U16 bits, U32 rate)
{
   std::string samples;
   samples.reserve(size_t(frames) * channels * (bits / 8));
   for (U32 frame = 0; frame < frames; ++frame)
   {
      for (U16 channel = 0; channel < channels; ++channel)
      {
         const double value = 0.5 * std::sin(2 * M_PI * (440.0 + 110.0 * channel) * frame / rate);
         // 8-bit WAV samples are unsigned with silence at 128, so the half-loud tone runs from 65
         // to 191; 16-bit samples are signed around 0.
         if (bits == 8)
            samples += char(U8(128 + S32(value * 127)));
         else
            appendU16(samples, U16(S16(value * 32767)));
      }
   }
   return samples;
}

std::string makeWav(U16 channels, U16 bits, U32 rate, U32 frames)
{
   return riffWave(wavChunk("fmt ", wavFormatBody(1, channels, rate, bits)) +
                   wavChunk("data", toneSamples(frames, channels, bits, rate)));
}

std::string makeStaircaseWav(U32 rate, double seconds, double stepSeconds)
{
   const U32 frames = U32(seconds * rate);
   std::string samples;
   samples.reserve(size_t(frames) * 4);
   for (U32 frame = 0; frame < frames; ++frame)
   {
      // Whole steps gone by at this frame: at 44100 Hz with steps of 0.5 s, frame 44100 is in step
      // 2 and its amplitude is 400 x 3 = 1200. Amplitudes fit 16 bits up to step 80 (32400).
      const double step = std::floor(frame / (stepSeconds * rate));
      const double value = staircaseStepAmplitude * (step + 1) * std::sin(2 * M_PI * 440.0 * frame / rate);
      for (int channel = 0; channel < 2; ++channel)
         appendU16(samples, U16(S16(value)));
   }
   return riffWave(wavChunk("fmt ", wavFormatBody(1, 2, rate, 16)) + wavChunk("data", samples));
}

std::string makeVorbis(const VorbisTone& tone)
{
   vorbis_info info;
   vorbis_info_init(&info);
   // A refused combination of channels and rate gives an empty string; only the info exists by
   // then, so only it is cleared.
   if (vorbis_encode_init_vbr(&info, tone.channels, tone.rate, 0.3f) != 0)
   {
      vorbis_info_clear(&info);
      return std::string();
   }
   vorbis_comment comment;
   vorbis_comment_init(&comment);
   vorbis_dsp_state dsp;
   vorbis_analysis_init(&dsp, &info);
   vorbis_block block;
   vorbis_block_init(&dsp, &block);
   ogg_stream_state stream;
   ogg_stream_init(&stream, tone.serialNumber);

   std::string file;
   ogg_page page;
   ogg_packet header, commentHeader, codeHeader;
   vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
   ogg_stream_packetin(&stream, &header);
   ogg_stream_packetin(&stream, &commentHeader);
   ogg_stream_packetin(&stream, &codeHeader);
   // Flushing ends the header pages here, as Vorbis wants its audio to begin on a fresh page.
   // libogg puts the first packet on a page by itself.
   while (ogg_stream_flush(&stream, &page) != 0)
      appendPage(file, page);

   // The last page may claim another length than it holds.
   auto emit = [&](ogg_page& out) {
      if (ogg_page_eos(&out) && tone.lastGranule >= 0)
      {
         // The granule position is bytes 6 to 13 of the page header, low byte first. The page
         // checksum covers them, so it is computed again before the page is copied out.
         for (int i = 0; i < 8; ++i)
            out.header[6 + i] = (unsigned char)((U64(tone.lastGranule) >> (8 * i)) & 0xFF);
         ogg_page_checksum_set(&out);
      }
      appendPage(file, out);
   };
   // Takes out every block the encoder has ready. Packets come through the bitrate manager, which
   // may hold one back, so the inner loop asks until it has none.
   auto drain = [&]() {
      while (vorbis_analysis_blockout(&dsp, &block) == 1)
      {
         vorbis_analysis(&block, nullptr);
         vorbis_bitrate_addblock(&block);
         ogg_packet packet;
         while (vorbis_bitrate_flushpacket(&dsp, &packet))
         {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0)
               emit(page);
         }
      }
   };

   const long frames = long(tone.seconds * double(tone.rate));
   const long pieceFrames = 1024;
   for (long written = 0; written < frames; written += pieceFrames)
   {
      const long piece = std::min(pieceFrames, frames - written);
      float** buffers = vorbis_analysis_buffer(&dsp, int(piece));
      for (long i = 0; i < piece; ++i)
      {
         const double seconds = double(written + i) / double(tone.rate);
         for (int channel = 0; channel < tone.channels; ++channel)
            buffers[channel][i] = tone.sample ? tone.sample(channel, seconds)
                                              : float(0.5 * std::sin(2 * M_PI * (440.0 + 110.0 * channel) * seconds));
      }
      vorbis_analysis_wrote(&dsp, int(piece));
      drain();
   }
   // A count of 0 tells the encoder that the input is over; the drain after it yields the packet
   // marked as the stream's last, which emit recognises by its page.
   vorbis_analysis_wrote(&dsp, 0);
   drain();
   while (ogg_stream_flush(&stream, &page) != 0)
      emit(page);

   ogg_stream_clear(&stream);
   vorbis_block_clear(&block);
   vorbis_dsp_clear(&dsp);
   vorbis_comment_clear(&comment);
   vorbis_info_clear(&info);
   return file;
}

std::string decodeVorbisPlainly(const std::string& file)
{
   MemorySource source{&file, 0};
   // There is no close callback, as the source is a local that needs no closing.
   const ov_callbacks callbacks = {&readMemory, &seekMemory, nullptr, &tellMemory};
   OggVorbis_File vorbis;
   if (ov_open_callbacks(&source, &vorbis, nullptr, 0, callbacks) < 0)
      return std::string();
   std::string pcm;
   char piece[4096];
   int bitstream = 0;
   long decoded;
   // Arguments after the size: little-endian, 2-byte samples, signed. The loop ends at 0 (end of
   // file) or at a negative error code, keeping what was decoded so far.
   while ((decoded = ov_read(&vorbis, piece, int(sizeof(piece)), 0, 2, 1, &bitstream)) > 0)
      pcm.append(piece, size_t(decoded));
   ov_clear(&vorbis);
   return pcm;
}
