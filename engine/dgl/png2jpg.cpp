// The PNG to JPEG conversion behind the script function png2jpg.
#include "dgl/png2jpg.h"

#include "console/console.h"
#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/gBitmap.h"

#include <algorithm>
#include <cstring>

namespace
{
// Reads a PNG and writes an RGB image as one JPEG, or splits an RGBA image and writes colour and
// alpha as two. The quality reaches writeJpeg through the shared GBitmap::jpegQuality, so it has
// to be set before the write it is meant for. The alpha is written last, at this fixed quality,
// and a failure there leaves the colour file in place.
const S32 alphaJpegQuality = 60;

// Opens the name for writing as scripts name files and writes the bitmap into it.
S32 writeJpegFile(const GBitmap& bitmap, const std::string& name, const char* what)
{
   FileStream stream;
   if (!openScriptFileToWrite(stream, name.c_str(), "png2jpg"))
      return -1;
   if (!bitmap.writeJpeg(stream))
   {
      Con::printError("Error: couldn't write %s as a jpg", what);
      return -1;
   }
   return 0;
}

// The colour and the alpha of an RGBA image as an RGB and an Alpha bitmap.
void splitAlpha(const GBitmap& image, GBitmap& color, GBitmap& alpha)
{
   // At least 1 x 1 is allocated, but the loop counts the image's own pixels, so an empty image
   // copies nothing.
   const U32 width = std::max(1u, image.width);
   const U32 height = std::max(1u, image.height);
   color.allocate(width, height, false, GBitmap::RGB);
   alpha.allocate(width, height, false, GBitmap::Alpha);
   const U8* in = image.getBits();
   U8* colorOut = color.getBits();
   U8* alphaOut = alpha.getBits();
   // Treats each bitmap as one run without padding between rows: pixel 2 is read at byte 8, its
   // colour goes to byte 6 and its alpha to byte 2. The size_t cast keeps the product from
   // wrapping at 32 bits.
   for (size_t i = 0, count = size_t(image.width) * image.height; i < count; ++i, in += 4, colorOut += 3)
   {
      colorOut[0] = in[0];
      colorOut[1] = in[1];
      colorOut[2] = in[2];
      alphaOut[i] = in[3];
   }
}
} // namespace

std::string jpegNameFor(const char* pngName, const char* suffix)
{
   // The search is case-sensitive: "rock.png" with ".alpha.jpg" gives "rock.alpha.jpg", but
   // "rock.PNG" with ".jpg" gives "rock.PNG.jpg".
   const char* extension = std::strstr(pngName, ".png");
   const size_t keep = extension ? size_t(extension - pngName) : std::strlen(pngName);
   return std::string(pngName, keep) + suffix;
}

S32 convertPngToJpeg(const char* pngName, S32 quality)
{
   // Set before the file is opened, so the new quality remains even when the conversion fails.
   GBitmap::jpegQuality = quality;
   Con::printNormal("Converting file: %s", pngName);
   const std::string colorName = jpegNameFor(pngName, ".jpg");
   const std::string alphaName = jpegNameFor(pngName, ".alpha.jpg");

   Stream* input = ResManager::openReadStream(scriptFileToRead(pngName).c_str());
   if (!input)
   {
      Con::printError("Error: unable to open file: %s for reading", pngName);
      return -1;
   }
   GBitmap image;
   const bool read = image.readPng(*input);
   // Disposed before the result is looked at, so both outcomes release the stream.
   ResManager::disposeStream(input);
   if (!read)
   {
      Con::printError("Error: unable to read %s as a .PNG", pngName);
      return -1;
   }
   if (image.format != GBitmap::RGB && image.format != GBitmap::RGBA)
   {
      Con::printError("Error: %s is not a 24 or 32-bit .PNG", pngName);
      return 0;
   }

   if (image.format == GBitmap::RGB)
      return writeJpegFile(image, colorName, "RGB");

   GBitmap color;
   GBitmap alpha;
   splitAlpha(image, color, alpha);
   Con::printNormal("texture: width=%i, height=%i", S32(color.width), S32(color.height));
   if (writeJpegFile(color, colorName, "RGB") != 0)
      return -1;
   // Changed only once the colour is written, or the colour would be coded at this quality too.
   GBitmap::jpegQuality = alphaJpegQuality;
   return writeJpegFile(alpha, alphaName, "alpha");
}
