// Loudness of a wave back end's output file, in 10 ms windows.
#include "support/waveLevels.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Reduces a wave file to one loudness figure per 441 frames and groups the loud figures into runs.
// Both results count in windows, so a run of (20, 5) covers 200 ms to 250 ms.
const U32 windowFrames = 44100 / 100;

U32 readU32(const std::string& bytes, size_t at)
{
   return U32(U8(bytes[at])) | U32(U8(bytes[at + 1])) << 8 | U32(U8(bytes[at + 2])) << 16 | U32(U8(bytes[at + 3])) << 24;
}
} // namespace

std::vector<double> windowLevels(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   std::vector<double> levels;
   size_t at = 12;
   while (at + 8 <= bytes.size())
   {
      const U32 size = readU32(bytes, at + 4);
      if (std::memcmp(bytes.data() + at, "data", 4) != 0)
      {
         // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
         at += 8 + size + (size & 1);
         continue;
      }
      // A data size that claims more than the file holds is cut to the bytes present.
      const size_t end = std::min(bytes.size(), at + 8 + size_t(size));
      const size_t frames = (end - at - 8) / 4;
      // An unfilled last window is dropped: 1000 frames give 2 windows and leave 118 out.
      for (size_t first = 0; first + windowFrames <= frames; first += windowFrames)
      {
         double sum = 0;
         for (size_t frame = first; frame < first + windowFrames; ++frame)
         {
            const size_t offset = at + 8 + frame * 4;
            const double sample = S16(U16(U8(bytes[offset]) | U8(bytes[offset + 1]) << 8));
            sum += sample * sample;
         }
         levels.push_back(std::sqrt(sum / windowFrames));
      }
      break;
   }
   return levels;
}

std::vector<std::pair<size_t, size_t>> loudRuns(const std::vector<double>& levels, double threshold)
{
   std::vector<std::pair<size_t, size_t>> runs;
   for (size_t i = 0; i < levels.size(); ++i)
   {
      if (levels[i] <= threshold)
         continue;
      // Loud windows 3, 4 and 6 give (3, 2) and (6, 1): 3 + 2 is 5, not 6, so a new run starts.
      if (!runs.empty() && runs.back().first + runs.back().second == i)
         ++runs.back().second;
      else
         runs.emplace_back(i, 1);
   }
   return runs;
}
