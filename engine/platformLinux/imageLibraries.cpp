// The PNG, JPEG and GIF coders opened at run time
// (platformLinux/runTimeLibrary.h): a run that reads and writes no picture
// maps none of them. Every function of theirs the bitmap readers and writers
// call is defined here.
#include "platformLinux/runTimeLibrary.h"

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

// The file names below are those of the interfaces compiled against.
static_assert(PNG_LIBPNG_VER_SONUM == 16, "libpng's file name follows its interface number");
// The callers own the jpeg_decompress_struct and jpeg_compress_struct and read and write their
// fields directly, and the layout of both depends on this version. Headers with another number
// would compile calls that libjpeg.so.62 answers with a different layout, so the build stops here
// instead. The number checked, 62, is the one in the file name, and the two change together.
static_assert(JPEG_LIB_VERSION == 62, "libjpeg's file name follows its interface version");
// Here the two numbers differ: 5 is the release the header states, 7 the interface number in the
// file name, so neither can be worked out from the other. A move to another major release means
// looking up its file name and changing both places.
static_assert(GIFLIB_MAJOR == 5, "giflib 5 is the library numbered 7");

namespace
{
// The interface number stands twice in this name, and both places belong to the 16 asserted above.
// libpng keeps its structures opaque, which is why even the width, height and bit depth of a
// picture are fetched through forwarded functions below.
RunTimeLibrary gPng("libpng16.so.16");
// One object serves both the reading and the writing functions, as both come from the same
// library. The version and structure size handed to jpeg_CreateDecompress and jpeg_CreateCompress
// are compared by the library with its own, a second check, at run time, of what the assertion
// above settles at build time.
RunTimeLibrary gJpeg("libjpeg.so.62");
// DGifOpen allocates the GifFileType inside this library and DGifCloseFile frees it there, so both
// must go through the same object.
RunTimeLibrary gGif("libgif.so.7");
} // namespace

// Arguments must follow the order of the parameters, and the compiler cannot tell when two of the
// same type are swapped: onError and onWarning of png_create_read_struct_2 are both png_error_ptr,
// so exchanging them would compile and send errors to the warning handler. The two functions that
// do not come back, png_error and png_longjmp, bypass this macro and name gPng themselves.
#define KORVAL_PNG_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gPng, result, name, parameters, arguments)
// A JPEG error handler set by the caller may leave the library with longjmp, and libpng's errors
// can leave the same way. Such a jump passes over the frame of the forwarding function, so no
// object with a destructor that matters may be alive in that frame during the call.
#define KORVAL_JPEG_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gJpeg, result, name, parameters, arguments)
// The GIF functions report failure through their results and error codes rather than by a jump, so
// these forwards return normally. The code that DGifOpen or DGifCloseFile stores through its error
// pointer is what GifErrorString turns into text.
#define KORVAL_GIF_FORWARD(result, name, parameters, arguments) \
   KORVAL_FORWARD_TO(gGif, result, name, parameters, arguments)

// Each entry must be the function the library exports, which is not always the name a caller
// writes: jpeg_create_decompress is a macro in jpeglib.h that calls jpeg_CreateDecompress, and
// png_jmpbuf in png.h calls png_set_longjmp_fn. When a new call in a reader or writer fails to
// link, look up what its name expands to and add that. As these are real functions, their
// addresses can be taken too, as a JPEG source manager does with jpeg_resync_to_restart.
extern "C"
{
// PNG: the coders' structures and their error jumps.
KORVAL_PNG_FORWARD(png_structp, png_create_read_struct_2,
                   (png_const_charp version, png_voidp errorPointer, png_error_ptr onError, png_error_ptr onWarning,
                    png_voidp memoryPointer, png_malloc_ptr allocate, png_free_ptr release),
                   (version, errorPointer, onError, onWarning, memoryPointer, allocate, release))
KORVAL_PNG_FORWARD(png_structp, png_create_write_struct_2,
                   (png_const_charp version, png_voidp errorPointer, png_error_ptr onError, png_error_ptr onWarning,
                    png_voidp memoryPointer, png_malloc_ptr allocate, png_free_ptr release),
                   (version, errorPointer, onError, onWarning, memoryPointer, allocate, release))
KORVAL_PNG_FORWARD(png_infop, png_create_info_struct, (png_const_structrp png), (png))
KORVAL_PNG_FORWARD(void, png_destroy_read_struct, (png_structpp png, png_infopp info, png_infopp endInfo),
                   (png, info, endInfo))
KORVAL_PNG_FORWARD(void, png_destroy_write_struct, (png_structpp png, png_infopp info), (png, info))
KORVAL_PNG_FORWARD(jmp_buf*, png_set_longjmp_fn, (png_structrp png, png_longjmp_ptr jump, size_t jumpBufferSize),
                   (png, jump, jumpBufferSize))
KORVAL_FORWARD_NEVER_RETURNING(gPng, png_error, (png_const_structrp png, png_const_charp message), (png, message))
KORVAL_FORWARD_NEVER_RETURNING(gPng, png_longjmp, (png_const_structrp png, int value), (png, value))
KORVAL_PNG_FORWARD(png_voidp, png_get_error_ptr, (png_const_structrp png), (png))
KORVAL_PNG_FORWARD(png_voidp, png_get_io_ptr, (png_const_structrp png), (png))
KORVAL_PNG_FORWARD(void, png_set_user_limits, (png_structrp png, png_uint_32 widthMax, png_uint_32 heightMax),
                   (png, widthMax, heightMax))
KORVAL_PNG_FORWARD(void, png_set_chunk_malloc_max, (png_structrp png, png_alloc_size_t chunkMax), (png, chunkMax))

// PNG reading.
KORVAL_PNG_FORWARD(int, png_sig_cmp, (png_const_bytep signature, size_t start, size_t count),
                   (signature, start, count))
KORVAL_PNG_FORWARD(void, png_set_sig_bytes, (png_structrp png, int count), (png, count))
KORVAL_PNG_FORWARD(void, png_set_read_fn, (png_structrp png, png_voidp io, png_rw_ptr read), (png, io, read))
KORVAL_PNG_FORWARD(void, png_read_info, (png_structrp png, png_inforp info), (png, info))
KORVAL_PNG_FORWARD(png_uint_32, png_get_image_width, (png_const_structrp png, png_const_inforp info), (png, info))
KORVAL_PNG_FORWARD(png_uint_32, png_get_image_height, (png_const_structrp png, png_const_inforp info), (png, info))
KORVAL_PNG_FORWARD(png_byte, png_get_bit_depth, (png_const_structrp png, png_const_inforp info), (png, info))
KORVAL_PNG_FORWARD(png_byte, png_get_color_type, (png_const_structrp png, png_const_inforp info), (png, info))
KORVAL_PNG_FORWARD(png_uint_32, png_get_valid, (png_const_structrp png, png_const_inforp info, png_uint_32 flag),
                   (png, info, flag))
KORVAL_PNG_FORWARD(size_t, png_get_rowbytes, (png_const_structrp png, png_const_inforp info), (png, info))
KORVAL_PNG_FORWARD(void, png_set_expand, (png_structrp png), (png))
KORVAL_PNG_FORWARD(void, png_set_tRNS_to_alpha, (png_structrp png), (png))
KORVAL_PNG_FORWARD(void, png_set_gray_to_rgb, (png_structrp png), (png))
KORVAL_PNG_FORWARD(void, png_set_strip_16, (png_structrp png), (png))
KORVAL_PNG_FORWARD(int, png_set_interlace_handling, (png_structrp png), (png))
KORVAL_PNG_FORWARD(void, png_read_update_info, (png_structrp png, png_inforp info), (png, info))
KORVAL_PNG_FORWARD(void, png_read_image, (png_structrp png, png_bytepp rows), (png, rows))
KORVAL_PNG_FORWARD(void, png_read_end, (png_structrp png, png_inforp info), (png, info))

// PNG writing.
KORVAL_PNG_FORWARD(void, png_set_write_fn, (png_structrp png, png_voidp io, png_rw_ptr write, png_flush_ptr flush),
                   (png, io, write, flush))
KORVAL_PNG_FORWARD(void, png_set_IHDR,
                   (png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height, int bitDepth,
                    int colorType, int interlace, int compression, int filter),
                   (png, info, width, height, bitDepth, colorType, interlace, compression, filter))
KORVAL_PNG_FORWARD(void, png_set_compression_level, (png_structrp png, int level), (png, level))
KORVAL_PNG_FORWARD(void, png_set_compression_strategy, (png_structrp png, int strategy), (png, strategy))
KORVAL_PNG_FORWARD(void, png_set_compression_window_bits, (png_structrp png, int bits), (png, bits))
KORVAL_PNG_FORWARD(void, png_set_filter, (png_structrp png, int method, int filters), (png, method, filters))
KORVAL_PNG_FORWARD(void, png_write_info, (png_structrp png, png_const_inforp info), (png, info))
KORVAL_PNG_FORWARD(void, png_write_image, (png_structrp png, png_bytepp rows), (png, rows))
KORVAL_PNG_FORWARD(void, png_write_end, (png_structrp png, png_inforp info), (png, info))

// JPEG: errors, reading and writing.
KORVAL_JPEG_FORWARD(struct jpeg_error_mgr*, jpeg_std_error, (struct jpeg_error_mgr * errors), (errors))
KORVAL_JPEG_FORWARD(void, jpeg_CreateDecompress, (j_decompress_ptr info, int version, size_t size),
                    (info, version, size))
KORVAL_JPEG_FORWARD(void, jpeg_destroy_decompress, (j_decompress_ptr info), (info))
KORVAL_JPEG_FORWARD(int, jpeg_read_header, (j_decompress_ptr info, boolean requireImage), (info, requireImage))
KORVAL_JPEG_FORWARD(void, jpeg_calc_output_dimensions, (j_decompress_ptr info), (info))
KORVAL_JPEG_FORWARD(boolean, jpeg_start_decompress, (j_decompress_ptr info), (info))
KORVAL_JPEG_FORWARD(JDIMENSION, jpeg_read_scanlines, (j_decompress_ptr info, JSAMPARRAY lines, JDIMENSION count),
                    (info, lines, count))
KORVAL_JPEG_FORWARD(boolean, jpeg_finish_decompress, (j_decompress_ptr info), (info))
KORVAL_JPEG_FORWARD(boolean, jpeg_resync_to_restart, (j_decompress_ptr info, int desired), (info, desired))
KORVAL_JPEG_FORWARD(void, jpeg_CreateCompress, (j_compress_ptr info, int version, size_t size), (info, version, size))
KORVAL_JPEG_FORWARD(void, jpeg_destroy_compress, (j_compress_ptr info), (info))
KORVAL_JPEG_FORWARD(void, jpeg_set_defaults, (j_compress_ptr info), (info))
KORVAL_JPEG_FORWARD(void, jpeg_set_quality, (j_compress_ptr info, int quality, boolean forceBaseline),
                    (info, quality, forceBaseline))
KORVAL_JPEG_FORWARD(void, jpeg_start_compress, (j_compress_ptr info, boolean writeAllTables), (info, writeAllTables))
KORVAL_JPEG_FORWARD(JDIMENSION, jpeg_write_scanlines, (j_compress_ptr info, JSAMPARRAY lines, JDIMENSION count),
                    (info, lines, count))
KORVAL_JPEG_FORWARD(void, jpeg_finish_compress, (j_compress_ptr info), (info))

// GIF reading.
KORVAL_GIF_FORWARD(GifFileType*, DGifOpen, (void* user, InputFunc read, int* error), (user, read, error))
KORVAL_GIF_FORWARD(int, DGifCloseFile, (GifFileType * gif, int* error), (gif, error))
KORVAL_GIF_FORWARD(int, DGifGetRecordType, (GifFileType * gif, GifRecordType* type), (gif, type))
KORVAL_GIF_FORWARD(int, DGifGetImageDesc, (GifFileType * gif), (gif))
KORVAL_GIF_FORWARD(int, DGifGetLine, (GifFileType * gif, GifPixelType* line, int length), (gif, line, length))
KORVAL_GIF_FORWARD(int, DGifGetExtension, (GifFileType * gif, int* code, GifByteType** extension),
                   (gif, code, extension))
KORVAL_GIF_FORWARD(int, DGifGetExtensionNext, (GifFileType * gif, GifByteType** extension), (gif, extension))
KORVAL_GIF_FORWARD(const char*, GifErrorString, (int error), (error))
}
