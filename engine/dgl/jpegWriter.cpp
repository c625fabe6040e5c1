// JPEG writing through libjpeg: RGB and Alpha (as grey) bitmaps below 4096
// rows, at the process-wide quality; a write the stream refuses is an error.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/jpegErrorTrap.h"

#include <cstring>

namespace
{
// Encodes a bitmap as a JPEG into a stream, gathering the output in a 4096-byte buffer that is
// written whenever it fills and once more for the remainder. The callbacks cast the library's
// destination pointer back to StreamDestination, so manager must stay the first member. A library
// error or refused write jumps back into writeJpeg, which destroys the encoder and prints the
// message; bytes already written stay in the stream.
struct StreamDestination
{
   jpeg_destination_mgr manager;
   Stream* stream;
   JOCTET buffer[4096];
};

void startDestination(j_compress_ptr encoder)
{
   StreamDestination* destination = reinterpret_cast<StreamDestination*>(encoder->dest);
   destination->manager.next_output_byte = destination->buffer;
   destination->manager.free_in_buffer = sizeof(destination->buffer);
}

boolean writeBuffer(j_compress_ptr encoder)
{
   StreamDestination* destination = reinterpret_cast<StreamDestination*>(encoder->dest);
   // Writes the full buffer without consulting free_in_buffer, which libjpeg need not keep current
   // when it calls this.
   if (!destination->stream->writeRaw(sizeof(destination->buffer), destination->buffer))
      ERREXIT(encoder, JERR_FILE_WRITE);
   startDestination(encoder);
   return TRUE;
}

void finishDestination(j_compress_ptr encoder)
{
   StreamDestination* destination = reinterpret_cast<StreamDestination*>(encoder->dest);
   // With 1000 bytes still free, 3096 are written; an untouched buffer writes nothing.
   const U32 used = U32(sizeof(destination->buffer) - destination->manager.free_in_buffer);
   if (used && !destination->stream->writeRaw(used, destination->buffer))
      ERREXIT(encoder, JERR_FILE_WRITE);
}

struct JpegEncode
{
   jpeg_compress_struct encoder;
   JpegErrorTrap errors;
   StreamDestination destination;
};
} // namespace

bool GBitmap::writeJpeg(Stream& stream) const
{
   if ((format != RGB && format != Alpha) || height >= 4096 || width == 0 || height == 0 || !pixels)
      return false;

   JpegEncode state;
   std::memset(&state, 0, sizeof(state));
   state.encoder.err = installJpegErrorTrap(state.errors);
   if (setjmp(state.errors.jump))
   {
      jpeg_destroy_compress(&state.encoder);
      Con::printError("GBitmap::writeJpeg - %s.", state.errors.message);
      return false;
   }
   jpeg_create_compress(&state.encoder);
   state.destination.stream = &stream;
   state.destination.manager.init_destination = &startDestination;
   state.destination.manager.empty_output_buffer = &writeBuffer;
   state.destination.manager.term_destination = &finishDestination;
   // Follows jpeg_create_compress, which would clear it.
   state.encoder.dest = &state.destination.manager;

   state.encoder.image_width = width;
   state.encoder.image_height = height;
   state.encoder.input_components = int(bytesPerPixel);
   state.encoder.in_color_space = format == RGB ? JCS_RGB : JCS_GRAYSCALE;
   // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
   // jpeg_set_quality comes after.
   jpeg_set_defaults(&state.encoder);
   jpeg_set_quality(&state.encoder, jpegQuality, FALSE);
   jpeg_start_compress(&state.encoder, TRUE);
   while (state.encoder.next_scanline < height)
   {
      JSAMPROW row = pixelAddress(0, state.encoder.next_scanline);
      jpeg_write_scanlines(&state.encoder, &row, 1);
   }
   // Flushes the last bytes through finishDestination, so a refused write can still turn the
   // result into false.
   jpeg_finish_compress(&state.encoder);
   jpeg_destroy_compress(&state.encoder);
   return true;
}
