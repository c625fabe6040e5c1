// The sample game's scratch copy and its screenshots.
#include "sampleGameFolder.h"

#include "core/fileStream.h"
#include "support/buildPaths.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

// Copies the example tree into a scratch folder, loads a screenshot and counts its pixels close to
// a colour, so a test can judge drawing by amount.
void copyExample(const ScratchFolder& folder)
{
   const fs::path source = fs::path(buildPaths::sourceDir()) / "example";
   for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
   {
      const fs::path relative = fs::relative(entry.path(), source);
      if (*relative.begin() == "screenshots" || entry.path().extension() == ".dso")
         continue;
      const fs::path target = fs::path(folder.path()) / relative;
      // The iterator yields a directory before its contents, so a file's parent exists when it is
      // copied.
      if (entry.is_directory())
         fs::create_directories(target);
      else
         fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
   }
}

// The checks stop at the first failure; a picture of the wrong size is already loaded into shot
// when false comes back.
bool readShot(const std::string& path, GBitmap& shot)
{
   FileStream stream;
   return stream.openFile(path.c_str(), File::Read) && shot.readPng(stream) && shot.getWidth() == 800 &&
          shot.getHeight() == 600;
}

namespace
{
// The limit is included in each channel: at tolerance 30, 225 matches 255 and 224 does not.
bool near(const ColorI& a, const ColorI& b, S32 tolerance)
{
   return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
          std::abs(a.blue - b.blue) <= tolerance;
}
} // namespace

U32 countNear(const GBitmap& shot, const RectI& area, const ColorI& colour, S32 tolerance)
{
   U32 count = 0;
   // The far edges are excluded: x 300 with width 200 covers 300 to 499.
   for (S32 y = area.point.y; y < area.point.y + area.extent.y; ++y)
      for (S32 x = area.point.x; x < area.point.x + area.extent.x; ++x)
      {
         ColorI pixel;
         if (shot.readPixel(U32(x), U32(y), pixel) && near(pixel, colour, tolerance))
            ++count;
      }
   return count;
}
