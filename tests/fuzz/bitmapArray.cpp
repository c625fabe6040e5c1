// Fuzz target: GUI profile bitmap arrays (GuiControlProfile::buildBitmapArray).
// The operation bytes (Fuzz::splitInput) choose the pixel format and the width
// of a picture whose pixels are the rest of the bytes; a bordered profile
// takes it as its bitmap, as a control waking on it does, and cuts it into
// pieces. Every piece must lie inside the picture, be at least one pixel in
// each direction and begin on a pixel that isn't the separator colour.
#include "fuzzEngine.h"

#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/core/guiControlProfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Every format readPixel knows a pixel of without a palette, and RGB565,
// whose pixels it can't read.
const GBitmap::BitmapFormat Formats[] = {GBitmap::RGBA,   GBitmap::RGB,    GBitmap::Alpha,    GBitmap::Intensity,
                                         GBitmap::RGB565, GBitmap::RGB5551, GBitmap::Luminance};
const char* const PictureName = "fuzz/bitmapArray";

GBitmap* makePicture(const Fuzz::SplitInput& input)
{
   const GBitmap::BitmapFormat format =
      Formats[input.operationCount > 0 ? input.operations[0] % (sizeof(Formats) / sizeof(Formats[0])) : 0];
   const U32 width = input.operationCount > 1 ? U32(input.operations[1]) + 1 : 16;
   const U32 rowBytes = width * GBitmap::bytesPerPixelOf(format);
   const U32 height = U32(input.size / rowBytes);
   if (height == 0)
      return nullptr;
   GBitmap* picture = new GBitmap(width, height, false, format);
   std::memcpy(picture->getBits(), input.data, size_t(rowBytes) * height);
   return picture;
}

void checkPieces(const GuiControlProfile& profile, const GBitmap& picture)
{
   ColorI separator;
   picture.readPixel(0, 0, separator);
   for (const RectI& piece : profile.bitmapArrayRects())
   {
      ColorI corner;
      const bool inside = piece.point.x >= 0 && piece.point.y >= 0 && piece.extent.x > 0 && piece.extent.y > 0 &&
                          U32(piece.point.x + piece.extent.x) <= picture.getWidth() &&
                          U32(piece.point.y + piece.extent.y) <= picture.getHeight();
      if (!inside || !picture.readPixel(U32(piece.point.x), U32(piece.point.y), corner) || corner == separator)
      {
         std::fprintf(stderr, "piece (%d, %d, %d, %d) of a %u x %u picture\n", piece.point.x, piece.point.y,
                      piece.extent.x, piece.extent.y, picture.getWidth(), picture.getHeight());
         std::abort();
      }
   }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   const Fuzz::SplitInput input = Fuzz::splitInput(data, size);
   if (GBitmap* picture = makePicture(input))
   {
      TextureRef held(TextureManager::installBitmap(PictureName, picture, KeepBitmapTexture, false));
      GuiControlProfile* profile = new GuiControlProfile;
      if (profile->addToSimulation())
      {
         profile->mBorder = -1;
         profile->mBitmapName = StringTable::intern(PictureName, true);
         profile->addUser();
         const S32 pieces = profile->buildBitmapArray();
         if (held && held.entry()->bitmap)
         {
            if (U32(pieces) != profile->bitmapArrayRects().count())
               std::abort();
            checkPieces(*profile, *held.entry()->bitmap);
         }
         profile->removeUser();
      }
      else
         delete profile;
   }
   Fuzz::endInput();
   return 0;
}
