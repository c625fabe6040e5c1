// Animated materials: each one's list file, read once per shape, appends a
// material per frame and the time each frame ends.
#include "qs/qsShape.h"

#include "core/lineReader.h"
#include "core/resManager.h"
#include "qs/qsMaterialList.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// Durations in a list file count thirtieths of a second.
const F32 SecondsPerFrame = 0.033333335f;
const size_t LongestLine = 511;

// One line of a list file: the frame's picture and how many frames it
// shows; false for a line without a name.
bool parseIflLine(std::string line, std::string* name, S32* duration)
{
   // A longer line is cut, not refused; a duration beyond the cut is lost and counts as 1.
   if (line.size() > LongestLine)
      line.resize(LongestLine);
   std::replace(line.begin(), line.end(), '\t', ' ');
   const size_t start = line.find_first_not_of(' ');
   if (start == std::string::npos)
      return false;
   const size_t blank = line.find(' ', start);
   *name = line.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
   *duration = 0;
   // strtol skips further blanks and gives 0 for text that is no number, which then becomes 1.
   // "flame01.png 5" gives flame01 and 5; "flame01.png" alone gives 1.
   if (blank != std::string::npos)
      *duration = S32(std::strtol(line.c_str() + blank, nullptr, 10));
   if (*duration == 0)
      *duration = 1;
   // Cut at the first dot, so "a.b.png" becomes "a" and ".png" leaves nothing and is refused.
   const size_t dot = name->find('.');
   if (dot != std::string::npos)
      name->resize(dot);
   return !name->empty();
}
} // namespace

void QSShape::readIflMaterials(const char* folder)
{
   if ((mFlags & IflInit) || !mMaterialList)
      return;
   QSMaterialList& materials = *mMaterialList;
   for (S32 i = 0; i < mNumIflMaterials; ++i)
   {
      IflMaterial& ifl = mIflMaterials[i];
      // Both starts are taken before anything is appended, as this material's frames follow those
      // of the earlier ones.
      ifl.firstFrame = S32(materials.size());
      ifl.firstFrameOffTimeIndex = S32(mIflFrameOffTimes.count());
      ifl.numFrames = 0;
      std::string fileName = getName(ifl.nameIndex);
      std::replace(fileName.begin(), fileName.end(), '\\', '/');
      const std::string path = *folder ? std::string(folder) + "/" + fileName : fileName;
      Stream* stream = ResManager::openReadStream(path.c_str());
      LineReader reader;
      const bool loaded = stream && reader.load(*stream);
      if (stream)
         ResManager::disposeStream(stream);
      // Without a readable list the material keeps its own slot as first frame, with numFrames 0.
      if (!loaded)
      {
         ifl.firstFrame = ifl.materialSlot;
         continue;
      }
      // Restarts for each material, so its end times are running sums: durations 2, 1 and 3 end at
      // about 0.067, 0.1 and 0.2 seconds.
      S32 totalFrames = 0;
      while (!reader.atEnd())
      {
         std::string name;
         S32 duration;
         if (!parseIflLine(reader.readLine(), &name, &duration))
            continue;
         materials.appendMaterial(name.c_str(), QSMaterialList::IflFrame, -1, -1, -1, 1.0f, 1.0f);
         totalFrames += duration;
         mIflFrameOffTimes.pushBack(F32(totalFrames) * SecondsPerFrame);
         ++ifl.numFrames;
      }
   }
   initTranslucency();
   mFlags |= IflInit;
}
