// Image coding and mip chains against plain use of the same libraries.
// - PngRead* of a 2048 x 2048 RGBA file (gradients with noise) and a
//   1024 x 1024 palette + tRNS file (the expand path): readPng from a
//   FileStream and ResManager::createInstance against PlainLibpngDecode
//   (png_init_io on a FILE*, the same transformations, malloc'd rows);
//   target at most 1.15x.
// - JpegRead of a 2048 x 2048 RGB file against PlainLibjpegDecode (stdio
//   source); target at most 1.1x.
// - PngEncode of a 1024 x 1024 RGBA bitmap into memory against
//   PlainLibpngEncode with level 6, strategy 0 and every filter; target at
//   most 1.15x.
// - MipChain per format on a 2048 x 2048 level; bytes/s counts level 0's
//   bytes; target at least 500 MB/s for RGB and RGBA.
#include "core/fileStream.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "platform/frameAllocator.h"
#include "support/scratchFolder.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Times image decoding, encoding and mip building on generated pictures. The decoding benchmarks
// get their paths from benchFiles, whose first call writes the files and starts the engine
// services the readers use. Fixed seeds make the pixels the same on every run, so the engine and
// the plain library work on equal input. The encoders share the bitmap of encodeSource, while
// MipChain makes its own.
const U32 largeSide = 2048;
const U32 paletteSide = 1024;
const U32 encodeSide = 1024;

// The three paths lead into the folder, so the folder has to live as long as they are read.
struct BenchFiles
{
   ScratchFolder folder;
   std::string rgbaPng;
   std::string palettePng;
   std::string rgbJpeg;
};

// Gradients with a little noise, the same on every run.
std::unique_ptr<GBitmap> makeImage(U32 side, GBitmap::BitmapFormat format)
{
   std::unique_ptr<GBitmap> bitmap(new GBitmap(side, side, false, format));
   std::mt19937 random(2048);
   for (U32 y = 0; y < side; ++y)
      for (U32 x = 0; x < side; ++x)
      {
         // Each channel has its own slope, and the sum wraps at 256. At x = 160, y = 32 channel 0
         // is (160 + 96) / 16 = 16 plus noise of 0 to 7, and channel 3 is 640 / 16 = 40 plus
         // noise. The factor 3 - c is unsigned, so it holds for up to four channels.
         U8* pixel = bitmap->pixelAddress(x, y);
         for (U32 c = 0; c < bitmap->bytesPerPixel; ++c)
            pixel[c] = U8((x * (c + 1) + y * (3 - c)) / 16 + random() % 8);
      }
   return bitmap;
}

void writeFileOf(const std::string& path, const std::vector<U8>& bytes)
{
   FILE* file = std::fopen(path.c_str(), "wb");
   std::fwrite(bytes.data(), 1, bytes.size(), file);
   std::fclose(file);
}

// libpng's write callback: the io pointer is the vector handed to png_set_write_fn, which has to
// outlive the writing.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
   std::vector<U8>* out = static_cast<std::vector<U8>*>(png_get_io_ptr(png));
   out->insert(out->end(), data, data + length);
}

// The vector needs no flushing, but a null callback would make libpng fall back on its own, which
// takes the io pointer for a FILE*.
void flushNothing(png_structp)
{
}

std::vector<U8> palettePngBytes()
{
   std::vector<U8> out;
   png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   png_infop info = png_create_info_struct(png);
   png_set_write_fn(png, &out, &appendBytes, &flushNothing);
   png_set_IHDR(png, info, paletteSide, paletteSide, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
   std::vector<png_color> palette(256);
   std::vector<png_byte> alpha(256);
   for (U32 i = 0; i < 256; ++i)
   {
      // Entry 100, for example, is the colour (100, 155, 50) with alpha 100, so a reader has to
      // apply the tRNS chunk to get the right pixels.
      palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
      alpha[i] = png_byte(i);
   }
   png_set_PLTE(png, info, palette.data(), 256);
   png_set_tRNS(png, info, alpha.data(), 256, nullptr);
   // Writes the chunks that come before the image data, so the palette and its alphas must be set
   // by now.
   png_write_info(png, info);
   std::mt19937 random(1024);
   std::vector<png_byte> row(paletteSide);
   for (U32 y = 0; y < paletteSide; ++y)
   {
      // The index passes 255 only in the far corner: (1023 + 1023) / 8 + 3 is 258, which wraps to
      // entry 2.
      for (U32 x = 0; x < paletteSide; ++x)
         row[x] = png_byte((x + y) / 8 + random() % 4);
      png_write_row(png, row.data());
   }
   png_write_end(png, info);
   png_destroy_write_struct(&png, &info);
   return out;
}

BenchFiles& benchFiles()
{
   static BenchFiles* files = nullptr;
   if (files)
      return *files;
   files = new BenchFiles;
   // The guards leave alone what another benchmark in the same process has already started.
   if (!StringTable::isStarted())
      StringTable::startUp();
   if (FrameAllocator::getSize() == 0)
      FrameAllocator::init(0x300000);

   // One 64 MiB buffer serves the PNG and then the JPEG. The raw RGBA picture takes 2048 * 2048 *
   // 4 bytes, 16 MiB, so the encoded one fits with room to spare.
   std::vector<U8> bytes(64 << 20);
   MemStream png(U32(bytes.size()), bytes.data());
   makeImage(largeSide, GBitmap::RGBA)->encodePng(png);
   files->rgbaPng = files->folder / "large.png";
   // tell() is the encoded length; the rest of the buffer is left out of the file.
   writeFileOf(files->rgbaPng, std::vector<U8>(bytes.begin(), bytes.begin() + png.tell()));

   files->palettePng = files->folder / "palette.png";
   writeFileOf(files->palettePng, palettePngBytes());

   MemStream jpeg(U32(bytes.size()), bytes.data());
   // A static setting, so it outlasts this call and applies to later JPEG writes too.
   GBitmap::jpegQuality = 90;
   makeImage(largeSide, GBitmap::RGB)->writeJpeg(jpeg);
   files->rgbJpeg = files->folder / "large.jpg";
   writeFileOf(files->rgbJpeg, std::vector<U8>(bytes.begin(), bytes.begin() + jpeg.tell()));

   ResManager::startUp();
   registerBitmapResourceTypes();
   ResManager::addSearchPath(files->folder.path().c_str(), true);
   return *files;
}

// The first call builds the files, so callers fetch the path before their timed loop. Any value
// but 0 picks the palette file.
const std::string& pngPath(S64 which)
{
   return which == 0 ? benchFiles().rgbaPng : benchFiles().palettePng;
}

void setPngLabel(benchmark::State& state)
{
   state.SetLabel(state.range(0) == 0 ? "2048x2048 RGBA" : "1024x1024 palette+tRNS");
}

// One reader over a FileStream of the file, as the resource manager opens it.
template <bool (GBitmap::*Read)(Stream&)>
void readFromFileStream(benchmark::State& state, const std::string& path)
{
   for (auto _ : state)
   {
      // Stream and bitmap are made afresh in each pass, so opening, closing and freeing are timed,
      // as they are in the plain decoders.
      FileStream stream;
      stream.openFile(path.c_str(), File::Read);
      GBitmap bitmap;
      if (!(bitmap.*Read)(stream))
         state.SkipWithError("the reader failed");
      benchmark::DoNotOptimize(bitmap.pixels.get());
   }
}

void PngReadFromFileStream(benchmark::State& state)
{
   readFromFileStream<&GBitmap::readPng>(state, pngPath(state.range(0)));
   setPngLabel(state);
}
BENCHMARK(PngReadFromFileStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PngReadThroughCreateInstance(benchmark::State& state)
{
   const std::string path = pngPath(state.range(0));
   for (auto _ : state)
   {
      std::unique_ptr<ResourceInstance> bitmap(ResManager::createInstance(path.c_str()));
      if (!bitmap)
         state.SkipWithError("createInstance failed");
      benchmark::DoNotOptimize(bitmap.get());
   }
   setPngLabel(state);
}
BENCHMARK(PngReadThroughCreateInstance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PlainLibpngDecode(benchmark::State& state)
{
   const std::string path = pngPath(state.range(0));
   for (auto _ : state)
   {
      FILE* file = std::fopen(path.c_str(), "rb");
      png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
      png_infop info = png_create_info_struct(png);
      png_init_io(png, file);
      png_read_info(png, info);
      // Transformations have to be requested between png_read_info and png_read_update_info.
      if (png_get_bit_depth(png, info) == 16)
         png_set_strip_16(png);
      if (png_get_valid(png, info, PNG_INFO_tRNS))
         png_set_tRNS_to_alpha(png);
      png_set_expand(png);
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      const U32 height = png_get_image_height(png, info);
      // Asked for after the update, so it is the size of an expanded row: the 1024-wide palette
      // file goes from 1 byte a pixel to 4, which makes 4096.
      const size_t rowBytes = png_get_rowbytes(png, info);
      U8* block = static_cast<U8*>(std::malloc(rowBytes * height));
      // The rows point into one block, so the pixels lie together and a single free releases them.
      std::vector<png_bytep> rows(height);
      for (U32 y = 0; y < height; ++y)
         rows[y] = block + y * rowBytes;
      png_read_image(png, rows.data());
      png_read_end(png, nullptr);
      png_destroy_read_struct(&png, &info, nullptr);
      std::fclose(file);
      benchmark::DoNotOptimize(block);
      std::free(block);
   }
   setPngLabel(state);
}
BENCHMARK(PlainLibpngDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void JpegRead(benchmark::State& state)
{
   readFromFileStream<&GBitmap::readJpeg>(state, benchFiles().rgbJpeg);
}
BENCHMARK(JpegRead)->Unit(benchmark::kMillisecond);

void PlainLibjpegDecode(benchmark::State& state)
{
   const std::string& path = benchFiles().rgbJpeg;
   for (auto _ : state)
   {
      FILE* file = std::fopen(path.c_str(), "rb");
      jpeg_decompress_struct decoder;
      jpeg_error_mgr errors;
      // The error manager must be in place before jpeg_create_decompress, which may already report
      // through it.
      decoder.err = jpeg_std_error(&errors);
      jpeg_create_decompress(&decoder);
      jpeg_stdio_src(&decoder, file);
      jpeg_read_header(&decoder, TRUE);
      jpeg_start_decompress(&decoder);
      // The output dimensions are settled by jpeg_start_decompress. For the RGB file a row is 2048
      // * 3 = 6144 bytes.
      const size_t rowBytes = size_t(decoder.output_width) * decoder.output_components;
      U8* block = static_cast<U8*>(std::malloc(rowBytes * decoder.output_height));
      while (decoder.output_scanline < decoder.output_height)
      {
         // jpeg_read_scanlines advances output_scanline, which both moves the row address on and
         // ends the loop.
         JSAMPROW row = block + decoder.output_scanline * rowBytes;
         jpeg_read_scanlines(&decoder, &row, 1);
      }
      jpeg_finish_decompress(&decoder);
      jpeg_destroy_decompress(&decoder);
      std::fclose(file);
      benchmark::DoNotOptimize(block);
      std::free(block);
   }
}
BENCHMARK(PlainLibjpegDecode)->Unit(benchmark::kMillisecond);

const GBitmap& encodeSource()
{
   static const std::unique_ptr<GBitmap> bitmap = makeImage(encodeSide, GBitmap::RGBA);
   return *bitmap;
}

void PngEncode(benchmark::State& state)
{
   // Called for the services it starts; the files themselves are not used here.
   benchFiles();
   const GBitmap& bitmap = encodeSource();
   std::vector<U8> out(16 << 20);
   for (auto _ : state)
   {
      // A new stream each pass starts again at the front of the same buffer, so the buffer's
      // allocation stays out of the timing.
      MemStream stream(U32(out.size()), out.data());
      if (!bitmap.encodePng(stream))
         state.SkipWithError("encodePng failed");
      benchmark::DoNotOptimize(out.data());
   }
}
BENCHMARK(PngEncode)->Unit(benchmark::kMillisecond);

void PlainLibpngEncode(benchmark::State& state)
{
   const GBitmap& bitmap = encodeSource();
   std::vector<U8> out;
   out.reserve(16 << 20);
   for (auto _ : state)
   {
      // clear() keeps the reserved 16 MiB, so appendBytes does not spend timed work on regrowing
      // the vector as long as the output fits.
      out.clear();
      png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
      png_infop info = png_create_info_struct(png);
      png_set_write_fn(png, &out, &appendBytes, &flushNothing);
      png_set_compression_strategy(png, 0);
      png_set_compression_window_bits(png, 15);
      png_set_compression_level(png, 6);
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
      png_set_IHDR(png, info, bitmap.width, bitmap.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      std::vector<png_bytep> rows(bitmap.height);
      // The rows point straight into the bitmap, so libpng reads its pixels without a copy made
      // here.
      for (U32 y = 0; y < bitmap.height; ++y)
         rows[y] = bitmap.pixelAddress(0, y);
      png_write_image(png, rows.data());
      png_write_end(png, nullptr);
      png_destroy_write_struct(&png, &info);
      benchmark::DoNotOptimize(out.data());
   }
}
BENCHMARK(PlainLibpngEncode)->Unit(benchmark::kMillisecond);

void MipChain(benchmark::State& state)
{
   const GBitmap::BitmapFormat format = GBitmap::BitmapFormat(state.range(0));
   GBitmap bitmap(largeSide, largeSide, true, format);
   for (auto _ : state)
   {
      bitmap.buildMipChain(false);
      benchmark::DoNotOptimize(bitmap.pixels.get());
   }
   // The cast comes first so that the product is 64-bit: at 16 MiB a pass for RGBA, 256 passes
   // already reach 2^32.
   state.SetBytesProcessed(S64(state.iterations()) * largeSide * largeSide * bitmap.bytesPerPixel);
   // Indexed by the format's value, so the order must follow BitmapFormat and cover the range 0 to
   // 7 registered below.
   static const char* const names[] = {"Paletted", "Intensity", "RGB",     "RGBA",
                                       "Alpha",    "RGB565",    "RGB5551", "Luminance"};
   state.SetLabel(names[format]);
}
BENCHMARK(MipChain)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
} // namespace
