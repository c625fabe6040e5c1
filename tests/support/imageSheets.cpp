// The image map tests' sheet writer.
#include "support/imageSheets.h"

#include "core/fileStream.h"

namespace ImageSheets
{
namespace
{
// Builds RGBA test pictures in memory, pixel by pixel, and writes them out as PNG files. The sheet
// builders choose a colour for each position and hand it to one painter, taking cell colours by
// row-by-row index so that a test can work out which cell a pixel came from. Separated sheets
// start out as the key colour, and the cells are painted over it.
void paint(GBitmap& bitmap, U32 x, U32 y, const ColorI& colour)
{
   U8* pixel = bitmap.pixelAddress(x, y, 0);
   pixel[0] = colour.red;
   pixel[1] = colour.green;
   pixel[2] = colour.blue;
   pixel[3] = colour.alpha;
}
} // namespace

ColorI keyColour()
{
   return ColorI(255, 0, 255, 255);
}

ColorI cellColour(U32 index)
{
   // The multipliers share no factor with 200, so each channel alone repeats only after 200 cells.
   // Index 4 gives red 40 + 212 % 200 = 52, green 218 and blue 136. Red stays at or below 239, so
   // no cell can equal the key colour.
   return ColorI(U8(40 + (index * 53) % 200), U8(30 + (index * 97) % 200), U8(20 + (index * 29) % 200), 255);
}

std::unique_ptr<GBitmap> grid(U32 width, U32 height, U32 cellWidth, U32 cellHeight)
{
   auto bitmap = std::make_unique<GBitmap>(width, height, false, GBitmap::RGBA);
   // Rounded up so that a cut column still has its own index: 100 pixels of 32-pixel cells make 4
   // columns.
   const U32 columns = (width + cellWidth - 1) / cellWidth;
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         paint(*bitmap, x, y, cellColour((y / cellHeight) * columns + x / cellWidth));
   return bitmap;
}

std::unique_ptr<GBitmap> keyed(U32 columns, U32 rows, U32 cellWidth, U32 cellHeight, U32 separator, Edge edge,
                               S32 notchedCell)
{
   // The side width also serves as the bottom line, so Top adds one separator to the height and
   // Border adds two.
   const U32 side = edge == Edge::Border ? separator : 0;
   const U32 top = edge == Edge::None ? 0 : separator;
   // Needs at least one column, since the unsigned subtraction wraps at 0. Four 32-pixel columns
   // with a separator of 1 and a border make 2 + 128 + 3 = 133.
   const U32 width = side * 2 + columns * cellWidth + (columns - 1) * separator;
   const U32 height = top + side + rows * cellHeight + (rows - 1) * separator;
   auto bitmap = std::make_unique<GBitmap>(width, height, false, GBitmap::RGBA);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         paint(*bitmap, x, y, keyColour());
   for (U32 row = 0; row < rows; ++row)
      for (U32 column = 0; column < columns; ++column)
      {
         // With a border and separator of 1, column 2 of 32-pixel cells starts at 1 + 2 * 33 = 67.
         const U32 left = side + column * (cellWidth + separator);
         const U32 upper = top + row * (cellHeight + separator);
         for (U32 y = 0; y < cellHeight; ++y)
            for (U32 x = 0; x < cellWidth; ++x)
               paint(*bitmap, left + x, upper + y, cellColour(row * columns + column));
         // Compared as signed, so that -1 matches no cell.
         if (S32(row * columns + column) == notchedCell)
         {
            paint(*bitmap, left, upper + cellHeight / 2, keyColour());
            paint(*bitmap, left + cellWidth - 1, upper + 1, keyColour());
         }
      }
   return bitmap;
}

std::unique_ptr<GBitmap> allKey(U32 width, U32 height)
{
   auto bitmap = std::make_unique<GBitmap>(width, height, false, GBitmap::RGBA);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
         paint(*bitmap, x, y, keyColour());
   return bitmap;
}

bool writePng(const GBitmap& bitmap, const std::string& path)
{
   FileStream out;
   return out.openFile(path.c_str(), File::Write) && bitmap.encodePng(out);
}
} // namespace ImageSheets
