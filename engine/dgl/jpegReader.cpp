// JPEG files through libjpeg: grey images become Alpha bitmaps, colour ones
// RGB. The source reads the stream, and a stream with nothing left is an
// error, so a cut file fails instead of coming out grey; the output size is
// checked before anything is allocated.
#include "dgl/gBitmap.h"

#include "core/stream.h"
#include "dgl/bitmapReadError.h"
#include "dgl/jpegErrorTrap.h"

#include <cstring>

namespace
{
// Decodes a JPEG from a stream into the bitmap, feeding libjpeg through a source manager that
// reads blocks of up to 4096 bytes. readJpeg arms the error trap before its first library call,
// then wires up the source callbacks, checks the header and decodes row by row. The callbacks
// share the StreamSource and move its read window, and the stream is touched only when that window
// runs dry. Each failure exit destroys the decoder before refusing the file.
const char* const jpegReaderName = "readJpeg";

struct StreamSource
{
   // Must stay first: the callbacks cast decoder->src, which points here, back to the
   // StreamSource.
   jpeg_source_mgr manager;
   Stream* stream;
   JOCTET buffer[4096];
};

// Nothing to prepare: the zeroed state starts with no bytes buffered, so the library's first need
// for data calls refillSource.
void startSource(j_decompress_ptr)
{
}

boolean refillSource(j_decompress_ptr decoder)
{
   StreamSource* source = reinterpret_cast<StreamSource*>(decoder->src);
   source->stream->readRaw(sizeof(source->buffer), source->buffer);
   // A short block is fine, as only the delivered bytes are offered; just a count of 0 is the end.
   const U32 delivered = source->stream->getLastReadCount();
   if (delivered == 0)
      ERREXIT(decoder, JERR_INPUT_EOF);
   source->manager.next_input_byte = source->buffer;
   source->manager.bytes_in_buffer = delivered;
   return TRUE;
}

// Skips across refills. With 100 bytes buffered and a count of 5000, full blocks leave 4900, then
// 804 to skip, and the window ends 804 bytes into the second new block.
void skipSource(j_decompress_ptr decoder, long count)
{
   // A negative count would turn huge in the size_t comparison below.
   if (count <= 0)
      return;
   jpeg_source_mgr& manager = *decoder->src;
   while (size_t(count) > manager.bytes_in_buffer)
   {
      count -= long(manager.bytes_in_buffer);
      refillSource(decoder);
   }
   manager.next_input_byte += count;
   manager.bytes_in_buffer -= size_t(count);
}

// Nothing is given back: bytes buffered past the image stay consumed from the stream.
void endSource(j_decompress_ptr)
{
}

// Everything the decode needs, trivially destructible, so nothing is skipped
// when an error jumps back.
struct JpegDecode
{
   jpeg_decompress_struct decoder;
   JpegErrorTrap errors;
   StreamSource source;
};
} // namespace

bool GBitmap::readJpeg(Stream& stream)
{
   JpegDecode state;
   // Zeroing leaves the decoder's memory manager null, so the destroy call below also works if
   // creation itself fails.
   std::memset(&state, 0, sizeof(state));
   state.decoder.err = installJpegErrorTrap(state.errors);
   if (setjmp(state.errors.jump))
   {
      jpeg_destroy_decompress(&state.decoder);
      return refuseBitmapFile(jpegReaderName, "%s", state.errors.message);
   }
   jpeg_create_decompress(&state.decoder);
   state.source.stream = &stream;
   state.source.manager.init_source = &startSource;
   state.source.manager.fill_input_buffer = &refillSource;
   state.source.manager.skip_input_data = &skipSource;
   state.source.manager.resync_to_restart = &jpeg_resync_to_restart;
   state.source.manager.term_source = &endSource;
   // Set only after jpeg_create_decompress, which clears the structure apart from a few fields
   // such as err.
   state.decoder.src = &state.source.manager;

   if (jpeg_read_header(&state.decoder, TRUE) != JPEG_HEADER_OK)
   {
      jpeg_destroy_decompress(&state.decoder);
      return refuseBitmapFile(jpegReaderName, "there is no image");
   }
   BitmapFormat imageFormat;
   if (state.decoder.out_color_space == JCS_GRAYSCALE)
      imageFormat = Alpha;
   else if (state.decoder.out_color_space == JCS_RGB)
      imageFormat = RGB;
   else
   {
      jpeg_destroy_decompress(&state.decoder);
      return refuseBitmapFile(jpegReaderName, "colour space %d is not read", int(state.decoder.jpeg_color_space));
   }
   jpeg_calc_output_dimensions(&state.decoder);
   const U32 imageWidth = state.decoder.output_width;
   const U32 imageHeight = state.decoder.output_height;
   // A component count other than the bitmap's bytes per pixel would make the decoded rows a
   // different length from the bitmap's.
   if (!isReadableSize(imageWidth, imageHeight, bytesPerPixelOf(imageFormat)) ||
       U32(state.decoder.output_components) != bytesPerPixelOf(imageFormat))
   {
      jpeg_destroy_decompress(&state.decoder);
      return refuseBitmapFile(jpegReaderName, "a size of %u x %u is not read", imageWidth, imageHeight);
   }

   jpeg_start_decompress(&state.decoder);
   allocate(imageWidth, imageHeight, false, imageFormat);
   while (state.decoder.output_scanline < imageHeight)
   {
      JSAMPROW row = pixelAddress(0, state.decoder.output_scanline);
      jpeg_read_scanlines(&state.decoder, &row, 1);
   }
   // Reads on to the end marker, so a file cut after its last row can still fail here.
   jpeg_finish_decompress(&state.decoder);
   jpeg_destroy_decompress(&state.decoder);
   return true;
}
