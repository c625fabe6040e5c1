// The script side of image maps: the datablock's methods, the function that
// compiles every map again, and the console type of fields naming a map.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/core/k2dScriptProperty.h"
#include "K2D/imageMaps/k2dImageMapDatablock.h"
#include "console/console.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"

#include <vector>

namespace
{
// The text goes into storage reserved from the console, so it outlives this call. Two S32 values
// at their longest take 11 characters each, which with the space and the terminator makes 24 of
// the 32 bytes.
const char* formatPair(S32 a, S32 b)
{
   char* text = Con::reserveResultText(32);
   formatString(text, 32, "%d %d", a, b);
   return text;
}

// Whether index lies in 0 .. count - 1; otherwise the warning with its range.
bool inRange(S32 index, U32 count, const char* warning)
{
   if (index >= 0 && U32(index) < count)
      return true;
   // The warning text needs exactly one %d, which receives the last valid number: 4 for a count of
   // 5, and -1 when there is nothing to index.
   Con::printWarning(warning, S32(count) - 1);
   return false;
}
} // namespace

// The two numbers bound the argument count, which includes two entries ahead of the script's own
// arguments: a method without arguments has 2, 2, and one with a single argument has 3, 3 and
// reads it as index 0.
K2D_SCRIPT_METHOD(k2dImageMapDatablock, compile, bool, 2, 2,
                  "() Compile Image-Map.\n@return Returns true on success, false otherwise.")
{
   return object->compile();
}

K2D_SCRIPT_METHOD(k2dImageMapDatablock, setFilterMode, void, 3, 3,
                  "(mode) Set the filter mode of the texture pages.\n@param mode NONE or SMOOTH.\n"
                  "@return No return value.")
{
   // A negative value means the name is unknown. It stops here, because applyFilterMode treats
   // everything but NONE as linear; the map keeps the filter it has.
   const S32 mode = k2dImageMapDatablock::filterModeFromName(args.text(0));
   if (mode < 0)
   {
      Con::printWarning("k2dImageMapDatablock::setFilterMode() - Invalid Filter Mode Specified! (%s)", args.text(0));
      return;
   }
   object->applyFilterMode(mode);
}

K2D_SCRIPT_GETTER(k2dImageMapDatablock, getFilterMode, const char*,
                  "() Get the filter mode.\n@return The filter mode, NONE or SMOOTH.",
                  k2dImageMapDatablock::filterModeName(object->getFilterMode()))

K2D_SCRIPT_GETTER(k2dImageMapDatablock, getForce16Bit, bool,
                  "() Get whether the pages are uploaded in 16 bits.\n@return The force16Bit flag.",
                  object->getForce16Bit())

K2D_SCRIPT_GETTER(k2dImageMapDatablock, getImageMapMode, const char*,
                  "() Get the image-map mode.\n@return FULL, KEY, CELL or LINK.",
                  k2dImageMapDatablock::imageModeName(object->getImageMode()))

K2D_SCRIPT_METHOD(k2dImageMapDatablock, getSrcBitmapName, const char*, 2, 2,
                  "() Get the source bitmap's name.\n@return The imageName field.")
{
   const StringEntry name = object->getImageName();
   // A null name becomes an empty string, so the script gets text either way.
   return name ? name : "";
}

K2D_SCRIPT_GETTER(k2dImageMapDatablock, getSrcBitmapSize, const char*,
                  "() Get the source bitmap's size.\n@return \"width height\" as last loaded.",
                  formatPair(object->getSourceWidth(), object->getSourceHeight()))

K2D_SCRIPT_GETTER(k2dImageMapDatablock, getFrameCount, S32, "() Get the number of frames.\n@return The frame count.",
                  object->getFrameCount())

K2D_SCRIPT_METHOD(k2dImageMapDatablock, getFrameSize, const char*, 3, 3,
                  "(frame) Get the size of a frame.\n@param frame The frame number.\n"
                  "@return \"width height\" of the frame on its page.")
{
   const S32 frame = args.getInt(0);
   // getFrameRecord indexes its vector without a check, unlike getFrameArea and getFrameTexCoords,
   // which fall back to the last frame. A bad number therefore has to be stopped here, and the
   // script gets an empty string.
   if (!inRange(frame, object->getFrameCount(),
                "k2dImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 to %d"))
      return "";
   const k2dPackedFrame& record = object->getFrameRecord(U32(frame));
   // The placed size leaves out the filter border: a frame packed as 34 by 34 with padding answers
   // "32 32".
   return formatPair(record.placedWidth, record.placedHeight);
}

K2D_SCRIPT_METHOD(k2dImageMapDatablock, getFrameTexturePage, S32, 3, 3,
                  "(frame) Get the texture page of a frame.\n@param frame The frame number.\n"
                  "@return The index of the page holding the frame.")
{
   const S32 frame = args.getInt(0);
   // 0 is also the index of the first page, so after a bad frame number only the warning tells the
   // two answers apart.
   if (!inRange(frame, object->getFrameCount(),
                "k2dImageMapDatablock::getFrameTexturePage() - Invalid Frame; Allowed range is 0 to %d"))
      return 0;
   return object->getFrameRecord(U32(frame)).page;
}

K2D_SCRIPT_GETTER(k2dImageMapDatablock, getTexturePageCount, S32,
                  "() Get the number of texture pages.\n@return The page count.",
                  object->getTexturePageCount())

K2D_SCRIPT_METHOD(k2dImageMapDatablock, getTexturePageSize, const char*, 3, 3,
                  "(page) Get the size of a texture page.\n@param page The page index.\n"
                  "@return \"width height\" of the page.")
{
   const S32 page = args.getInt(0);
   // getTexturePage doesn't check its index either, so the range test has to come first.
   if (!inRange(page, object->getTexturePageCount(),
                "k2dImageMapDatablock::getImageMapTextureSize() - Invalid Texture Page; Allowed range is 0 to %d"))
      return "";
   const k2dTexturePage& record = object->getTexturePage(U32(page));
   return formatPair(record.width, record.height);
}

K2D_SCRIPT_METHOD(k2dImageMapDatablock, getTexturePageFrameCount, S32, 3, 3,
                  "(page) Get the number of frames on a texture page.\n@param page The page index.\n"
                  "@return The page's frame count.")
{
   const S32 page = args.getInt(0);
   if (!inRange(page, object->getTexturePageCount(),
                "k2dImageMapDatablock::getTexturePageFrameCount() - Invalid Texture Page; Allowed range is 0 to %d"))
      return 0;
   return object->getTexturePage(U32(page)).frameCount;
}

SCRIPT_FUNCTION(recompileAllImageMaps, void, 1, 1, "() Recompiles all image map datablocks\n@return No return value.")
{
   DeferredDestructionScope scope;
   // A callback may delete maps: walk a snapshot of ids.
   SimSet& set = k2dBaseDatablock::datablockSet();
   std::vector<SimId> ids;
   for (U32 i = 0; i < set.count(); ++i)
      if (dynamic_cast<k2dImageMapDatablock*>(set.at(i)))
         ids.push_back(set.at(i)->getId());
   // Each id is looked up again just before its map compiles, so a map deleted by an earlier
   // callback comes back as null and is skipped. The result of compile() is dropped: one failing
   // map doesn't stop the others. Maps added during the walk are not visited.
   for (SimId id : ids)
      if (auto* map = dynamic_cast<k2dImageMapDatablock*>(Sim::findObjectById(id)))
         if (map->isRegistered())
            map->compile();
}

namespace
{
class ConsoleTypeTypek2dImageMapDatablockPtr final : public SimDataBlockPtrType<k2dImageMapDatablock>
{
public:
   ConsoleTypeTypek2dImageMapDatablockPtr()
      : SimDataBlockPtrType(Typek2dImageMapDatablockPtr, "Typek2dImageMapDatablockPtr", "k2dImageMapDatablock")
   {
   }
};

// Being a namespace-scope object, it is constructed during static initialization, which hands the
// type's id and names to the base class without a call from elsewhere.
ConsoleTypeTypek2dImageMapDatablockPtr gTypek2dImageMapDatablockPtr;
} // namespace
