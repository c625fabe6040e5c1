// Reading the back buffer row by row into an upright RGB bitmap and encoding it.
#include "dgl/screenShot.h"

#include "console/scriptFileNames.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "platform/glBinding.h"

#include <cstring>
#include <vector>

namespace ScreenShot
{
void write(const char* fileName, const char* format, Point2I extent)
{
   FileStream stream;
   if (!openScriptFileToWrite(stream, fileName, "screenShot"))
      return;
   const U32 width = U32(extent.x > 0 ? extent.x : 0);
   const U32 height = U32(extent.y > 0 ? extent.y : 0);
   const U32 rowBytes = width * 3;
   // The frame just drawn is in the back buffer (the front one may be gone
   // after the swap), and rows are packed without padding.
   std::vector<U8> pixels(size_t(rowBytes) * height);
   glReadBuffer(GL_BACK);
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

   GBitmap bitmap(width, height, false, GBitmap::RGB);
   // GL's first row is the bottom one.
   for (U32 row = 0; row < height; ++row)
      std::memcpy(bitmap.getBits() + size_t(height - 1 - row) * rowBytes, &pixels[size_t(row) * rowBytes], rowBytes);
   if (std::strcmp(format, "JPEG") == 0)
      bitmap.writeJpeg(stream);
   else
      bitmap.encodePng(stream);
   stream.closeFile();
}
} // namespace ScreenShot
