// Fuzz target: png2jpg and the texture manager's merge of a ".jpg" with its
// ".alpha.jpg". The first operation byte (Fuzz::splitInput) chooses: even, the
// rest is a PNG that png2jpg converts, at a quality the second byte gives, and
// the pair it wrote is found by name as a texture is; odd, the rest is a
// colour JPEG and an alpha JPEG (the second and third bytes give the colour
// file's length) found by name and merged. A merged picture must have the
// colour picture's size, and a 32-bit PNG that converts must come back as one
// picture with alpha of its size.
#include "fuzzEngine.h"

#include "core/memStream.h"
#include "core/resManager.h"
#include "dgl/gBitmap.h"
#include "dgl/png2jpg.h"
#include "dgl/textureManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const ColourFile = "converted/picture.jpg";
const char* const AlphaFile = "converted/picture.alpha.jpg";
const char* const PngFile = "converted/picture.png";

U8 operation(const Fuzz::SplitInput& input, size_t index)
{
   return index < input.operationCount ? input.operations[index] : 0;
}

void fail(const char* what, const GBitmap& expected, const GBitmap& found)
{
   std::fprintf(stderr, "%s of %u x %u came back as %u x %u in format %u\n", what, expected.getWidth(),
                expected.getHeight(), found.getWidth(), found.getHeight(), U32(found.format));
   std::abort();
}

// The picture the texture manager finds; a merged one must have the size of
// the colour picture beside it.
std::unique_ptr<GBitmap> findPicture()
{
   std::unique_ptr<GBitmap> found(TextureManager::searchBitmap(Fuzz::scratchPath("converted/picture").c_str(), false));
   if (!found || found->format != GBitmap::RGBA)
      return found;
   std::unique_ptr<ResourceInstance> instance(ResManager::createInstance(Fuzz::scratchPath(ColourFile).c_str()));
   const GBitmap* colour = dynamic_cast<GBitmap*>(instance.get());
   if (colour && colour->format == GBitmap::RGB &&
       (found->getWidth() != colour->getWidth() || found->getHeight() != colour->getHeight()))
      fail("a colour picture merged with its alpha", *colour, *found);
   return found;
}

void convert(const Fuzz::SplitInput& input)
{
   Fuzz::writeScratchFile(PngFile, input.data, input.size);
   const S32 quality = 1 + operation(input, 1) % 100;
   if (convertPngToJpeg(Fuzz::scratchPath(PngFile).c_str(), quality) != 0)
      return;
   std::vector<U8> bytes(input.data, input.data + input.size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   GBitmap png;
   const std::unique_ptr<GBitmap> found = findPicture();
   if (png.readPng(stream) && png.format == GBitmap::RGBA &&
       (!found || found->format != GBitmap::RGBA || found->getWidth() != png.getWidth() ||
        found->getHeight() != png.getHeight()))
   {
      if (!found)
         std::abort();
      fail("a converted PNG with alpha", png, *found);
   }
}

void merge(const Fuzz::SplitInput& input)
{
   const size_t colourSize = std::min(input.size, size_t(operation(input, 1)) | size_t(operation(input, 2)) << 8);
   Fuzz::writeScratchFile(ColourFile, input.data, colourSize);
   Fuzz::writeScratchFile(AlphaFile, input.data + colourSize, input.size - colourSize);
   findPicture();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   if (operation(input, 0) & 1)
      merge(input);
   else
      convert(input);
   // Gone again, so that no later search meets them.
   for (const char* file : {ColourFile, AlphaFile, PngFile})
      Fuzz::removeScratchFile(file);
   Fuzz::endInput();
   return 0;
}
