// k2dImageMapDatablock: a source bitmap cut into numbered frames (FULL, KEY,
// CELL, or LINK, which joins other maps), checked against the texture-size
// limit and packed into power-of-two texture pages that exist while the map
// is used. Compiling runs the global script callbacks "onImageMapPackStart",
// "onImageMapPackEnd" and, on failure, "onImageMapError".
#pragma once

#include "K2D/imageMaps/k2dImageMapPacker.h"
#include "K2D/physics/k2dBaseDatablock.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "math/rect.h"

#include <memory>
#include <string>
#include <vector>

// One texture page of a map. A LINK map's pages are copies of its linked
// maps' pages and share their textures.
struct k2dTexturePage
{
   TextureRef texture;
   S32 index = 0;
   S32 frameCount = 0;
   S32 width = 0;
   S32 height = 0;
};

struct k2dFrameTexCoords
{
   F32 left = 0;
   F32 top = 0;
   F32 right = 0;
   F32 bottom = 0;
};

class k2dImageMapDatablock : public k2dBaseDatablock
{
   DECLARE_SCRIPT_CLASS(k2dImageMapDatablock, k2dBaseDatablock);

public:
   enum ImageMode : S32
   {
      FullMode = 0,
      KeyMode = 1,
      CellMode = 2,
      LinkMode = 3,
   };
   enum FilterMode : S32
   {
      FilterNone = 0,
      FilterSmooth = 1,
   };

   k2dImageMapDatablock();
   ~k2dImageMapDatablock() override;
   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;

   // The whole compile with its callbacks; true when the map is usable.
   bool compile();
   // One user more: the first builds the pages.
   void acquire();
   // One user less: the last frees the pages when the map allows unloading.
   void release();

   // Frame numbers at or past the count mean the last frame (0 with none).
   void bindFrameTexture(U32 frame) const;
   RectI getFrameArea(U32 frame) const;
   k2dFrameTexCoords getFrameTexCoords(U32 frame) const;
   const k2dPackedFrame& getFrameRecord(U32 frame) const { return mFrames[frame]; }
   const k2dTexturePage& getTexturePage(U32 page) const { return mPages[page]; }
   // The texture of the page a frame lies on.
   const TextureRef& getFrameTexture(U32 frame) const { return getTexturePage(U32(getFrameRecord(frame).page)).texture; }
   // Wrap modes of every page; GL state, so only with a current context.
   void setTextureWrap(bool clampX, bool clampY) const;
   // Nearest filtering for NONE (kept on the entries for later uploads),
   // linear otherwise; GL state only with a current context.
   void applyFilterMode(S32 mode);

   U32 getFrameCount() const { return U32(mFrames.size()); }
   U32 getTexturePageCount() const { return U32(mPages.size()); }
   S32 getImageMode() const { return mImageMode; }
   S32 getFilterMode() const { return mFilterMode; }
   bool getForce16Bit() const { return mForce16Bit; }
   StringEntry getImageName() const { return mImageName; }
   S32 getSourceWidth() const { return mSourceWidth; }
   S32 getSourceHeight() const { return mSourceHeight; }
   S32 getUseCount() const { return mUseCount; }
   bool getPagesLoaded() const { return mPagesLoaded; }
   S32 getLastErrorCode() const { return mErrorCode; }
   S64 getIterationCount() const { return mIterations; }
   S64 getTotalTexels() const { return mTotalTexels; }
   S64 getUnusedTexels() const { return mUnusedTexels; }

   static const char* errorText(S32 code);
   static const char* imageModeName(S32 mode);
   static const char* filterModeName(S32 mode);
   // The filter-mode value of a name (any letter case), or -1.
   static S32 filterModeFromName(const char* name);
   // The size limit while no display device has reported one.
   static constexpr S32 HeadlessMaxTextureSize = 16384;

   // Fields.
   StringEntry mImageName;
   S32 mImageMode = CellMode;
   S32 mExpectedFrameCount = -1;
   S32 mFilterMode = FilterSmooth;
   bool mFilterPad = true;
   bool mPreferPerf = true;
   bool mCellRowOrder = true;
   S32 mCellOffsetX = 0;
   S32 mCellOffsetY = 0;
   S32 mCellStrideX = 0;
   S32 mCellStrideY = 0;
   S32 mCellCountX = -1;
   S32 mCellCountY = -1;
   S32 mCellWidth = 0;
   S32 mCellHeight = 0;
   StringEntry mLinkImageMaps;
   bool mPreload = true;
   bool mAllowUnload = false;
   bool mForce16Bit = false;

private:
   // Whether this map may go on after a script callback.
   bool stillAlive() const;
   void callGlobal(const char* function, S32 argc, const char* a = nullptr, const char* b = nullptr,
                   const char* c = nullptr);
   S32 compileFrames();
   void clearMap();
   bool loadSourceBitmap();
   S32 acquireFrames();
   S32 calculateFullImageMap();
   S32 calculateKeyImageMap();
   S32 calculateCellImageMap();
   S32 calculateLinkImageMap();
   S32 validateFrames();
   void printPackingInput() const;
   void printPackingReport() const;
   bool buildTexturePages();
   void unloadTexturePages();
   void dumpPage(const GBitmap& page, S32 index) const;
   void releaseLinkedMaps();
   void recompileLinkingMaps();
   static void onTextureEvent(U32 event, void* userData);

   std::unique_ptr<GBitmap> mSourceBitmap;
   S32 mSourceWidth = 0;
   S32 mSourceHeight = 0;
   S32 mMaxTextureSize = 0;
   std::vector<SimId> mLinkedIds;
   // The linked maps this LINK map holds a use of.
   std::vector<SimId> mHeldLinks;
   // The LINK maps that joined this one.
   std::vector<SimId> mLinkingMaps;
   S32 mUseCount = 0;
   bool mPagesLoaded = false;
   bool mPagesBuiltOnce = false;
   bool mAdding = false;
   bool mRemoving = false;
   bool mCompiling = false;
   std::vector<k2dAcquiredFrame> mAcquiredFrames;
   std::vector<k2dPackedFrame> mFrames;
   std::vector<k2dTexturePage> mPages;
   S64 mIterations = 0;
   S64 mTotalTexels = 0;
   S64 mUnusedTexels = 0;
   F32 mCompileTime = 0;
   U32 mCompileStart = 0;
   S32 mListenerKey = -1;
   S32 mErrorCode = 0;
   // The path of a source picture that isn't there, for the error line; ""
   // when the last compile found it (or didn't look).
   std::string mMissingSource;
};

// The holder through which an object uses an image map: it counts one use of
// the map it holds and is cleared when that map is deleted.
class k2dImageMapRef
{
public:
   k2dImageMapRef() = default;
   ~k2dImageMapRef();
   k2dImageMapRef(const k2dImageMapRef&) = delete;
   k2dImageMapRef& operator=(const k2dImageMapRef&) = delete;

   void set(k2dImageMapDatablock* map);
   k2dImageMapDatablock* get() const { return static_cast<k2dImageMapDatablock*>(mMap); }
   // The held map when it is valid, else null.
   k2dImageMapDatablock* validMap() const;

private:
   SimObject* mMap = nullptr;
};

// The storage of a Typek2dImageMapDatablockPtr field.
using k2dImageMapDatablockPtr = SimDataBlockPtr<k2dImageMapDatablock>;
