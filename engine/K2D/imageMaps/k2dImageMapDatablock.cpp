// The image map datablock: its fields, the compile with its callbacks and
// numbered errors, the four ways of cutting frames, validation, the page
// build and its use counting, and the holder objects use it through.
#include "K2D/core/k2dFiles.h"
#include "K2D/imageMaps/k2dImageMapDatablock.h"

#include "K2D/imageMaps/k2dImageMapPageBuild.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/objects/simManager.h"
#include "console/scriptPaths.h"
#include "core/bitHelpers.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "platform/applicationServices.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/glContext.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/platformVideo.h"

#include <algorithm>
#include <cstring>

DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dImageMapDatablock, 1, AbstractClassRep::DataBlockClass);

namespace
{
const EnumNameTable::Entry kImageModeEntries[] = {
   {k2dImageMapDatablock::FullMode, "FULL"},
   {k2dImageMapDatablock::KeyMode, "KEY"},
   {k2dImageMapDatablock::CellMode, "CELL"},
   {k2dImageMapDatablock::LinkMode, "LINK"},
};
// The count is written by hand and must follow the entries above; imageModeName walks the array
// itself and needs no count.
const EnumNameTable kImageModeTable = {4, kImageModeEntries};

const EnumNameTable::Entry kFilterModeEntries[] = {
   {k2dImageMapDatablock::FilterNone, "NONE"},
   {k2dImageMapDatablock::FilterSmooth, "SMOOTH"},
};
const EnumNameTable kFilterModeTable = {2, kFilterModeEntries};

// The position in this array is the error code, so the order must stay in step with ErrorCode and
// with the codes validateFrames computes.
const char* const kErrorTexts[] = {
   "OK",
   "Invalid Mode; must be FULL, KEY, CELL or LINK!",
   "Invalid Bitmap File!",
   "Frame Width Too Big; Unsupported by current hardware!",
   "Frame Height Too Big; Unsupported by current hardware!",
   "Filter-Padded Frame Width Too Big; Unsupported by current hardware!",
   "Filter-Padded Frame Height Too Big; Unsupported by current hardware!",
   "Frame Width Too Big; Larger than selected limit!",
   "Frame Height Too Big; Larger than selected limit!",
   "Filter-Padded Frame Width Too Big; Larger than selected limit!",
   "Filter-Padded Frame Height Too Big; Larger than selected limit!",
   "Reported Maximum Hardware Texture Size is invalid!",
   "Selected Maximum Texture-Size is larger than the current hardware limit!",
   "Invalid CELL Offset X!",
   "Invalid CELL Offset Y!",
   "Invalid CELL Dimension!",
   "Invalid CELL Quantity!",
   "Invalid CELL Capture!",
   "Failed to get separator color!",
   "No frames have been acquired!",
   "Number of frames acquired differs from that specified!",
   "No LINK mode image-maps selected!",
   "Not enough LINK mode image-maps selected; Must be at least two!",
   "Invalid LINK mode image-map selected!",
};
constexpr S32 kErrorCount = S32(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]));

enum ErrorCode : S32
{
   ErrorNone = 0,
   ErrorMode = 1,
   ErrorBitmap = 2,
   // First of four consecutive codes: width, height, padded width, padded height. validateFrames
   // adds 0 to 3 to this value, or to 7 for a limit chosen by preference, so codes 4 to 10 are in
   // use although they have no names here.
   ErrorHardwareWidth = 3,
   ErrorInvalidHardwareSize = 11,
   ErrorFixedAboveHardware = 12,
   ErrorCellOffsetX = 13,
   ErrorCellOffsetY = 14,
   ErrorCellDimension = 15,
   ErrorCellQuantity = 16,
   ErrorCellCapture = 17,
   ErrorSeparatorColor = 18,
   ErrorNoFrames = 19,
   ErrorFrameCount = 20,
   ErrorNoLinks = 21,
   ErrorTooFewLinks = 22,
   ErrorBadLink = 23,
};

const char* const kUndefinedName = "Undefined ImageMap Error; please report this problem!";

// Tested before GL calls, which need a current context; a missing Game counts as no context.
bool contextIsCurrent()
{
   return Game && Game->services().glContext().hasContext();
}

bool sameColour(const ColorI& a, const ColorI& b)
{
   return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Maps refer to each other by id and look the object up at each use, so a deleted map shows up as
// null here instead of a dangling pointer. An object of another class gives null too.
k2dImageMapDatablock* findImageMap(SimId id)
{
   return dynamic_cast<k2dImageMapDatablock*>(Sim::findObjectById(id));
}

// An unnamed object gives an empty text, so the result can go straight to a %s format.
const char* mapName(const SimObject* object)
{
   const StringEntry name = object->getName();
   return name ? name : "";
}
} // namespace

// Null for a code outside the table; compile() turns that into an empty text before passing it on.
const char* k2dImageMapDatablock::errorText(S32 code)
{
   return code >= 0 && code < kErrorCount ? kErrorTexts[code] : nullptr;
}

const char* k2dImageMapDatablock::imageModeName(S32 mode)
{
   for (const EnumNameTable::Entry& entry : kImageModeEntries)
      if (entry.value == mode)
         return entry.name;
   return kUndefinedName;
}

const char* k2dImageMapDatablock::filterModeName(S32 mode)
{
   for (const EnumNameTable::Entry& entry : kFilterModeEntries)
      if (entry.value == mode)
         return entry.name;
   return kUndefinedName;
}

// The case of the letters is ignored. A null or unknown name gives -1, which is no entry's value.
S32 k2dImageMapDatablock::filterModeFromName(const char* name)
{
   for (const EnumNameTable::Entry& entry : kFilterModeEntries)
      if (name && compareStringNoCase(entry.name, name) == 0)
         return entry.value;
   return -1;
}

k2dImageMapDatablock::k2dImageMapDatablock()
   : mImageName(StringTable::intern("", true)), mLinkImageMaps(StringTable::intern(""))
{
   // Padding starts out matching the initial filter mode, but the two are separate fields: setting
   // filterMode afterwards doesn't change filterPad.
   mFilterPad = mFilterMode == FilterSmooth;
   mPreload = Con::readBoolVariable("$pref::K2D::imageMapPreloadDefault", true);
   mAllowUnload = Con::readBoolVariable("$pref::K2D::imageMapAllowUnloadDefault", false);
}

// Covers a map destroyed with its listener still registered, since the listener holds a raw
// pointer to it. onUnregister sets the key to -1, so it isn't removed twice.
k2dImageMapDatablock::~k2dImageMapDatablock()
{
   if (mListenerKey >= 0)
      TextureManager::removeEventListener(mListenerKey);
}

void k2dImageMapDatablock::declareFields()
{
   Parent::declareFields();
   registerField("imageName", TypeFilename, fieldOffset(&k2dImageMapDatablock::mImageName));
   registerFieldArray("imageMode", TypeEnum, fieldOffset(&k2dImageMapDatablock::mImageMode), 1, &kImageModeTable);
   // The script's frameCount is an expectation and not a result: compiling fails when another
   // number of frames is found, and -1 switches the check off.
   registerField("frameCount", TypeS32, fieldOffset(&k2dImageMapDatablock::mExpectedFrameCount));
   registerFieldArray("filterMode", TypeEnum, fieldOffset(&k2dImageMapDatablock::mFilterMode), 1,
                      &kFilterModeTable);
   registerField("filterPad", TypeBool, fieldOffset(&k2dImageMapDatablock::mFilterPad));
   registerField("preferPerf", TypeBool, fieldOffset(&k2dImageMapDatablock::mPreferPerf));
   registerField("cellRowOrder", TypeBool, fieldOffset(&k2dImageMapDatablock::mCellRowOrder));
   registerField("cellOffsetX", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellOffsetX));
   registerField("cellOffsetY", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellOffsetY));
   // A stride of 0 stands for the cell's own size, and a negative one walks left or up from the
   // offset.
   registerField("cellStrideX", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellStrideX));
   registerField("cellStrideY", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellStrideY));
   // A count of -1 is worked out from the bitmap's size, the offset and the stride.
   registerField("cellCountX", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellCountX));
   registerField("cellCountY", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellCountY));
   registerField("cellWidth", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellWidth));
   registerField("cellHeight", TypeS32, fieldOffset(&k2dImageMapDatablock::mCellHeight));
   registerField("linkImageMaps", TypeString, fieldOffset(&k2dImageMapDatablock::mLinkImageMaps));
   registerField("preload", TypeBool, fieldOffset(&k2dImageMapDatablock::mPreload));
   registerField("allowUnload", TypeBool, fieldOffset(&k2dImageMapDatablock::mAllowUnload));
   registerField("force16Bit", TypeBool, fieldOffset(&k2dImageMapDatablock::mForce16Bit));
}

bool k2dImageMapDatablock::onAdd()
{
   // Preloading is a use held by the map itself. It must be counted before compile(), which builds
   // the texture pages only when the count is above 0.
   if (mPreload)
      mUseCount = 1;
   // The callbacks in compile() run before the map is registered; this flag lets stillAlive()
   // accept it meanwhile.
   mAdding = true;
   const bool compiled = compile();
   mAdding = false;
   // A callback may have deleted the map during the compile, and then it must not be registered.
   if (isDeleted())
      return false;
   if (!Parent::onAdd())
      return false;
   // A failed compile doesn't stop the map from being added: it is registered but marked invalid,
   // and validMap() then hides it from its users.
   setIsValid(compiled);
   // A link map has no textures of its own to rebuild; the maps it links listen for themselves.
   if (mImageMode != LinkMode)
      mListenerKey = TextureManager::addEventListener(&k2dImageMapDatablock::onTextureEvent, this);
   return true;
}

// The order matters. The listener goes first so that no texture event reaches a map being torn
// down. mRemoving is set before the linking maps recompile, so that they refuse this map as a bad
// link instead of copying its emptied pages.
void k2dImageMapDatablock::onUnregister()
{
   if (mListenerKey >= 0)
   {
      TextureManager::removeEventListener(mListenerKey);
      mListenerKey = -1;
   }
   mRemoving = true;
   clearMap();
   Parent::onUnregister();
   recompileLinkingMaps();
}

// Asked after each callback, since a script may delete the map. Being unregistered is acceptable
// only while onAdd is running.
bool k2dImageMapDatablock::stillAlive() const
{
   return !isDeleted() && !mRemoving && (isRegistered() || mAdding);
}

// argc counts the function name as well, so 2 passes only a and 4 passes all three. A script that
// doesn't define the callback is left alone.
void k2dImageMapDatablock::callGlobal(const char* function, S32 argc, const char* a, const char* b, const char* c)
{
   if (!Con::functionExists(function))
      return;
   Con::callScriptFunction(argc, function, a, b, c);
}

// Start callback, frame work, end callback, then either success or clean-up with an error report.
// It returns false both for a failed compile and for a map that a callback deleted. On success and
// on failure alike, the maps that link this one are compiled again, because they hold copies of
// its pages and frames.
bool k2dImageMapDatablock::compile()
{
   // Members are read after callbacks that may delete this map, so its destruction has to wait
   // until this scope ends.
   DeferredDestructionScope scope;
   // The map's own id: a callback may delete it, and its name with it.
   char name[256];
   formatString(name, sizeof(name), "%s", mapName(this));
   // Marked invalid before the first callback, so that scripts run during the compile don't take
   // the old result for a current one.
   setIsValid(false);
   callGlobal("onImageMapPackStart", 2, name);
   if (!stillAlive())
      return false;
   // Cleared so that an earlier compile's missing path isn't printed with a new error.
   mMissingSource.clear();
   const S32 code = compileFrames();
   callGlobal("onImageMapPackEnd", 2, name);
   if (!stillAlive())
      return false;
   if (code == ErrorNone)
   {
      setIsValid(true);
      recompileLinkingMaps();
      return true;
   }
   // Clears half-finished frames and pages and gives back the uses of linked maps. It also resets
   // mErrorCode, which is why the code is stored afterwards.
   clearMap();
   mErrorCode = code;
   char codeText[16];
   formatString(codeText, sizeof(codeText), "%d", code);
   const char* text = errorText(code);
   callGlobal("onImageMapError", 4, name, codeText, text ? text : "");
   if (!stillAlive())
      return false;
   // A picture that isn't there is said so, with the path looked for; the
   // callback keeps the error's own text.
   const std::string shown = mMissingSource.empty() ? std::string(text ? text : "") : "No such file: " + mMissingSource;
   if (Con::readBoolVariable("$pref::K2D::imageMapEchoErrors", true))
      Con::printError("ImageMap(%s)SrcBitmap(%s) Error: '%s' (%d)", name, mImageName ? mImageName : "",
                      shown.c_str(), code);
   // Maps linking this one still hold the pages of its last good compile and must drop them.
   recompileLinkingMaps();
   return false;
}

// Returns the map to its state before a compile. mUseCount is left as it is, because holders keep
// their uses across a recompile and compileFrames relies on the count to decide whether to build
// pages.
void k2dImageMapDatablock::clearMap()
{
   unloadTexturePages();
   mAcquiredFrames.clear();
   mFrames.clear();
   mPages.clear();
   mLinkedIds.clear();
   releaseLinkedMaps();
   mSourceWidth = mSourceHeight = 0;
   mSourceBitmap.reset();
   mIterations = mTotalTexels = mUnusedTexels = 0;
   mErrorCode = ErrorNone;
}

// The steps depend on each other: acquiring fills mAcquiredFrames, validating checks them and sets
// mMaxTextureSize, and packing turns them into mFrames and mPages. Any error code returned leaves
// partial state behind, which compile() clears.
S32 k2dImageMapDatablock::compileFrames()
{
   clearMap();
   if (mImageMode < FullMode || mImageMode > LinkMode)
      return ErrorMode;
   // A link map cuts and packs nothing; it joins the results of maps already compiled.
   if (mImageMode == LinkMode)
      return calculateLinkImageMap();

   mCompileStart = Platform::getRealMilliseconds();
   S32 code = acquireFrames();
   if (code != ErrorNone)
      return code;
   if (Con::readBoolVariable("$pref::K2D::imageMapShowPacking", false))
      printPackingInput();
   code = validateFrames();
   if (code != ErrorNone)
      return code;

   k2dImageMapPacker packer;
   k2dPackResult packed;
   packer.packFrames(std::move(mAcquiredFrames), mMaxTextureSize, mFilterPad, mPreferPerf, packed);
   // The vector was moved from, which leaves its contents unspecified; clearing makes it empty for
   // certain.
   mAcquiredFrames.clear();
   mFrames = std::move(packed.frames);
   mPages.resize(packed.pages.size());
   for (size_t i = 0; i < packed.pages.size(); ++i)
   {
      mPages[i].index = S32(i);
      mPages[i].width = packed.pages[i].width;
      mPages[i].height = packed.pages[i].height;
      mPages[i].frameCount = packed.pages[i].frameCount;
   }
   mIterations = packed.iterations;
   mTotalTexels = packed.totalTexels;
   mUnusedTexels = packed.unusedTexels;

   // With no users only the layout is kept, and the first acquire() builds the textures later.
   if (mUseCount > 0)
   {
      if (mPagesLoaded)
         unloadTexturePages();
      if (!buildTexturePages())
         return ErrorBitmap;
   }
   // The decoded picture is needed only for building; a later rebuild loads it again.
   mSourceBitmap.reset();
   mCompileTime = F32(Platform::getRealMilliseconds() - mCompileStart) / 1000.0f;
   if (Con::readBoolVariable("$pref::K2D::imageMapShowPacking", false))
      printPackingReport();
   return ErrorNone;
}

// On success the bitmap is owned by mSourceBitmap and its size is recorded, with each side at
// least 1. mMissingSource is set only when the file isn't there, so compile() can tell that from a
// picture no reader accepts.
bool k2dImageMapDatablock::loadSourceBitmap()
{
   char expanded[1024];
   if (!Con::expandRelativeFilename(expanded, sizeof(expanded), mImageName ? mImageName : ""))
      return false;
   bool refused = false;
   GBitmap* bitmap = TextureManager::searchBitmap(StringTable::intern(expanded, true), true, &refused);
   if (!bitmap)
   {
      // A file of the very name that no reader takes is there all the same.
      if (!refused && expanded[0] && !ResManager::hasResource(expanded))
         mMissingSource = expanded;
      return false;
   }
   bitmap->prefer16Bit = U8(mForce16Bit);
   mSourceBitmap.reset(bitmap);
   mSourceWidth = std::max<S32>(1, S32(bitmap->getWidth()));
   mSourceHeight = std::max<S32>(1, S32(bitmap->getHeight()));
   return true;
}

S32 k2dImageMapDatablock::acquireFrames()
{
   if (!mSourceBitmap && !loadSourceBitmap())
      return ErrorBitmap;
   S32 code = ErrorNone;
   if (mImageMode == FullMode)
      code = calculateFullImageMap();
   else if (mImageMode == KeyMode)
      code = calculateKeyImageMap();
   else
      code = calculateCellImageMap();
   if (code != ErrorNone)
      return code;
   // Cutting needed the pixels or the size, but without users no pages follow, so the memory is
   // given back now and buildTexturePages loads the picture again when needed.
   if (mUseCount == 0)
      mSourceBitmap.reset();
   // Read only after the frames are cut, because full mode may switch the padding off. Padding
   // adds 2 texels to each axis: a 32 x 32 frame is packed as 34 x 34.
   const S32 pad = mFilterPad ? 2 : 0;
   for (k2dAcquiredFrame& frame : mAcquiredFrames)
   {
      frame.packedWidth = frame.sourceWidth + pad;
      frame.packedHeight = frame.sourceHeight + pad;
   }
   return ErrorNone;
}

namespace
{
// The packed size isn't set here; acquireFrames fills it in once the padding is known.
k2dAcquiredFrame makeFrame(S32 number, S32 x, S32 y, S32 width, S32 height)
{
   k2dAcquiredFrame frame;
   frame.frame = number;
   frame.sourceX = frame.originalX = x;
   frame.sourceY = frame.originalY = y;
   frame.sourceWidth = width;
   frame.sourceHeight = height;
   return frame;
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64. Zero
// and negative values are ruled out first.
bool isPowerOfTwo(S32 value)
{
   return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

S32 k2dImageMapDatablock::calculateFullImageMap()
{
   mAcquiredFrames.push_back(makeFrame(0, 0, 0, mSourceWidth, mSourceHeight));
   // Pages have power-of-two sides, so a 256 x 256 picture fills one exactly, while its padded 258
   // x 258 would need 512 x 512. This changes the field itself, so later compiles find the padding
   // off as well.
   if (mFilterPad && isPowerOfTwo(mSourceWidth) && isPowerOfTwo(mSourceHeight))
   {
      mFilterPad = false;
      Con::printNormal("Nerra :: k2dImageMapDatablock - ImageMap (%s) disabled 'filter-padding' as it was unnecessary!",
                       mapName(this));
   }
   return ErrorNone;
}

// The top left pixel gives the separator colour. Column 0 decides where a band of frames starts
// and ends, so a row that begins with the separator is skipped whole. Within a band, frames are
// numbered from left to right.
S32 k2dImageMapDatablock::calculateKeyImageMap()
{
   const GBitmap& bitmap = *mSourceBitmap;
   ColorI key;
   if (!bitmap.readPixel(0, 0, key))
      return ErrorSeparatorColor;
   const S32 width = S32(bitmap.getWidth());
   const S32 height = S32(bitmap.getHeight());
   // A pixel that can't be read doesn't count as separator.
   auto isKey = [&](S32 x, S32 y) {
      ColorI colour;
      return bitmap.readPixel(U32(x), U32(y), colour) && sameColour(colour, key);
   };
   S32 row = 0;
   S32 number = 0;
   while (row < height)
   {
      if (isKey(0, row))
      {
         ++row;
         continue;
      }
      S32 x = 0;
      while (x < width)
      {
         if (isKey(x, row))
         {
            ++x;
            continue;
         }
         // The width is measured along the band's first row: with 10 columns and a separator only
         // at x = 4, the frames are x 0 to 3 and x 5 to 9, 4 and 5 wide.
         const S32 x0 = x;
         while (x < width && !isKey(x, row))
            ++x;
         // The height is measured down the frame's own left column, so frames of one band may
         // differ in height.
         S32 y1 = row;
         while (y1 < height && !isKey(x0, y1))
            ++y1;
         mAcquiredFrames.push_back(makeFrame(number++, x0, row, x - x0, y1 - row));
      }
      // The next band can begin only after column 0 has shown the separator again, however tall
      // the other frames were.
      while (row < height && !isKey(0, row))
         ++row;
   }
   // Finding nothing isn't an error here; validateFrames reports an empty list.
   return ErrorNone;
}

// Checks the cell size, the offset, the counts and the total reach, in that order, before any
// frame is made. Each refusal prints the value at fault, and the first one decides the error code.
S32 k2dImageMapDatablock::calculateCellImageMap()
{
   static const char* const prefix = "k2dImageMapDatablock::calculateCellImageMap() - ";
   if (mCellWidth < 1 || mCellWidth > mSourceWidth)
   {
      Con::printWarning("%sInvalid Cell Width of %d.", prefix, mCellWidth);
      return ErrorCellDimension;
   }
   if (mCellHeight < 1 || mCellHeight > mSourceHeight)
   {
      Con::printWarning("%sInvalid Cell Height of %d.", prefix, mCellHeight);
      return ErrorCellDimension;
   }
   if (mCellOffsetX < 0 || mCellOffsetX >= mSourceWidth)
   {
      Con::printWarning("%sInvalid Cell OffsetX of %d.", prefix, mCellOffsetX);
      return ErrorCellOffsetX;
   }
   if (mCellOffsetY < 0 || mCellOffsetY >= mSourceHeight)
   {
      Con::printWarning("%sInvalid Cell OffsetY of %d.", prefix, mCellOffsetY);
      return ErrorCellOffsetY;
   }
   // Held in 64 bits, because the products of stride and count below could overflow S32 with large
   // field values.
   const S64 strideX = mCellStrideX ? mCellStrideX : mCellWidth;
   const S64 strideY = mCellStrideY ? mCellStrideY : mCellHeight;
   // With -1 given, a positive stride counts the whole strides from the offset to the far side:
   // (256 - 0) / 64 = 4. A negative one counts the steps back to 0 plus the starting cell: 192 /
   // 64 + 1 = 4.
   auto count = [](S32 given, S64 stride, S64 size, S64 offset) -> S64 {
      if (given != -1)
         return given;
      return stride > 0 ? (size - offset) / stride : offset / -stride + 1;
   };
   const S64 countX = count(mCellCountX, strideX, mSourceWidth, mCellOffsetX);
   const S64 countY = count(mCellCountY, strideY, mSourceHeight, mCellOffsetY);
   // Catches a given count of 0 or below -1, and a computed 0 when the stride is longer than the
   // room left.
   if (countX <= 0 || countY <= 0)
   {
      Con::printWarning("%sInvalid Cell CountX/Y of (%d,%d).", prefix, S32(countX), S32(countY));
      return ErrorCellQuantity;
   }
   // For a positive stride this is the end of the last stride: 4 * 64 + 0 = 256. For a negative
   // one it is the start of the last cell: -64 * 3 + 192 = 0.
   const S64 endX = strideX * (strideX < 0 ? countX - 1 : countX) + mCellOffsetX;
   if (endX < 0 || endX > mSourceWidth)
   {
      Con::printWarning("%sInvalid Cell OffsetX(%d)/Width(%d)/CountX(%d); off bitmap %s.", prefix, mCellOffsetX,
                        mCellWidth, S32(countX), endX < 0 ? "left-hand-side" : "right-hand-side");
      return ErrorCellCapture;
   }
   const S64 endY = strideY * (strideY < 0 ? countY - 1 : countY) + mCellOffsetY;
   if (endY < 0 || endY > mSourceHeight)
   {
      Con::printWarning("%sInvalid Cell OffsetY(%d)/Height(%d)/CountY(%d); off bitmap %s.", prefix, mCellOffsetY,
                        mCellHeight, S32(countY), endY < 0 ? "top-side" : "bottom-side");
      return ErrorCellCapture;
   }
   // Both counts are now bounded by the bitmap's sides.
   S32 number = 0;
   // The inner loop runs along a row in row order, so frame 1 lies one column on from frame 0;
   // otherwise it runs down a column and frame 1 lies one row on.
   const S64 outer = mCellRowOrder ? countY : countX;
   const S64 inner = mCellRowOrder ? countX : countY;
   mAcquiredFrames.reserve(size_t(outer * inner));
   for (S64 o = 0; o < outer; ++o)
      for (S64 i = 0; i < inner; ++i)
      {
         const S64 column = mCellRowOrder ? i : o;
         const S64 row = mCellRowOrder ? o : i;
         mAcquiredFrames.push_back(makeFrame(number++, S32(mCellOffsetX + column * strideX),
                                             S32(mCellOffsetY + row * strideY), mCellWidth, mCellHeight));
      }
   return ErrorNone;
}

// Resolves the listed names to ids, takes a use of each linked map, then appends their pages and
// frames in list order. When it fails after taking uses, compile() gives them back through
// clearMap().
S32 k2dImageMapDatablock::calculateLinkImageMap()
{
   static const char* const separators = " \t\n";
   const char* names = mLinkImageMaps ? mLinkImageMaps : "";
   std::vector<std::string> words;
   for (const char* cursor = names; *cursor;)
   {
      cursor += std::strspn(cursor, separators);
      const size_t length = std::strcspn(cursor, separators);
      // Blanks at the end of the text leave a word of length 0, which is not a name.
      if (length)
         words.emplace_back(cursor, length);
      cursor += length;
   }
   if (words.empty())
      return ErrorNoLinks;
   if (words.size() < 2)
      return ErrorTooFewLinks;

   for (size_t index = 0; index < words.size(); ++index)
   {
      auto* linked = dynamic_cast<k2dImageMapDatablock*>(Sim::lookupObject(words[index].c_str()));
      // A map being removed may still be found by name, so its flags are checked too. This is what
      // makes a link map fail when one of its parts goes away.
      if (!linked || linked->mRemoving || linked->isDeleted())
         return ErrorBadLink;
      mLinkedIds.erase(std::remove_if(mLinkedIds.begin(), mLinkedIds.end(),
                                      [](SimId id) { return findImageMap(id) == nullptr; }),
                       mLinkedIds.end());
      // Compared by id, so the same map listed under its name and its number also counts as a
      // duplicate. It is skipped with a warning and not refused.
      if (std::find(mLinkedIds.begin(), mLinkedIds.end(), linked->getId()) != mLinkedIds.end())
      {
         Con::printWarning("k2dImageMapDatablock::calculateLinkImageMap() - Duplicate Linked ImageMap '%s' (index "
                           "%d) in imageMap '%s'.",
                           words[index].c_str(), S32(index), mapName(this));
         continue;
      }
      mLinkedIds.push_back(linked->getId());
   }
   // Counted again without duplicates: "a a" has two words but only one map.
   if (mLinkedIds.size() < 2)
      return ErrorTooFewLinks;

   // Each linked map's pages stay built while this map holds a use of it.
   for (SimId id : mLinkedIds)
   {
      k2dImageMapDatablock* linked = findImageMap(id);
      linked->acquire();
      // Recorded one by one as the uses are taken, so releaseLinkedMaps gives back exactly those.
      mHeldLinks.push_back(id);
      if (std::find(linked->mLinkingMaps.begin(), linked->mLinkingMaps.end(), getId()) == linked->mLinkingMaps.end())
         linked->mLinkingMaps.push_back(getId());
   }
   // Copying waits until each linked map has been acquired, since the first use may be what builds
   // its textures, and the copied pages must carry them.
   for (SimId id : mLinkedIds)
   {
      const k2dImageMapDatablock* linked = findImageMap(id);
      // Page numbers are shifted past the pages already copied: after a first map with 2 pages,
      // page 0 of the second becomes page 2, and its frames point there too.
      const S32 pageBase = S32(mPages.size());
      for (const k2dTexturePage& page : linked->mPages)
      {
         mPages.push_back(page);
         mPages.back().index += pageBase;
      }
      for (const k2dPackedFrame& frame : linked->mFrames)
      {
         mFrames.push_back(frame);
         mFrames.back().page += pageBase;
      }
   }
   if (mExpectedFrameCount != -1 && mExpectedFrameCount != S32(mFrames.size()))
   {
      Con::printWarning("k2dImageMapDatablock::calculateLinkImageMap() - Failed to find the specified number of "
                        "imageMap frames in LINK mode imageMap! (Expected:%d / Found:%d / ImageMaps:%d",
                        mExpectedFrameCount, S32(mFrames.size()), S32(mLinkedIds.size()));
      return ErrorFrameCount;
   }
   mPagesLoaded = mUseCount > 0;
   return ErrorNone;
}

// The list is swapped out first, so a nested call finds it empty and no use is given back twice.
// Maps deleted meanwhile are skipped. This map leaves the other's linking list before the release.
void k2dImageMapDatablock::releaseLinkedMaps()
{
   std::vector<SimId> held;
   held.swap(mHeldLinks);
   for (SimId id : held)
      if (k2dImageMapDatablock* linked = findImageMap(id))
      {
         auto& linking = linked->mLinkingMaps;
         linking.erase(std::remove(linking.begin(), linking.end(), getId()), linking.end());
         linked->release();
      }
}

// mCompiling marks the map whose linking maps are being compiled and so stops endless recursion
// when maps link each other in a ring.
void k2dImageMapDatablock::recompileLinkingMaps()
{
   if (mLinkingMaps.empty() || mCompiling)
      return;
   mCompiling = true;
   // A copy, because each compile below removes the linking map from mLinkingMaps and usually adds
   // it again while the loop runs.
   const std::vector<SimId> linking = mLinkingMaps;
   for (SimId id : linking)
   {
      k2dImageMapDatablock* map = findImageMap(id);
      if (map && map->isRegistered() && !map->mCompiling)
         map->compile();
   }
   mCompiling = false;
}

// Checks that there are frames and that their number is the expected one, then settles the page
// size limit and measures each frame against it. It must run before packing, which uses the
// mMaxTextureSize set here.
S32 k2dImageMapDatablock::validateFrames()
{
   if (mAcquiredFrames.empty())
      return ErrorNoFrames;
   if (mExpectedFrameCount != -1 && mExpectedFrameCount != S32(mAcquiredFrames.size()))
   {
      Con::printWarning("k2dImageMapDatablock::validateFrames() - Failed to find the specified number of imageMap "
                        "frames! (Expected:%d / Found:%d)",
                        mExpectedFrameCount, S32(mAcquiredFrames.size()));
      return ErrorFrameCount;
   }
   const S32 reported = S32(Video::queryMaxTextureSize());
   // A reported size of 0 means there is no display device yet, so a fixed headless limit lets the
   // map compile all the same.
   const S32 hardware = reported ? reported : HeadlessMaxTextureSize;
   const S32 fixed = Con::readIntVariable("$pref::K2D::imageMapFixedMaxTextureSize", 0);
   S32 limit = hardware;
   bool fixedChosen = false;
   // A preference of 0 means no limit of its own: the hardware's is used.
   if (fixed == 0)
   {
      if (hardware < 1)
         return ErrorInvalidHardwareSize;
   }
   else if (fixed > hardware)
   {
      // By default a preference above the hardware limit is an error. With the error switched off
      // it is a warning, and the hardware limit stays in force.
      if (Con::readBoolVariable("$pref::K2D::imageMapFixedMaxTextureError", true))
         return ErrorFixedAboveHardware;
      Con::printWarning("k2dImageMapDatablock::validateFrames() - Maximum Fixed Texture Size is greater than current "
                        "hardware limit! (%s)",
                        mapName(this));
      Con::printWarning("Using Hardware Size Limit of %d instead of specified size: %d", hardware, fixed);
   }
   else
   {
      limit = fixed;
      fixedChosen = true;
   }
   // Pages are powers of two: a limit between two of them allows the lower.
   mMaxTextureSize = limit > 0 ? S32(1u << floorLog2(U32(limit))) : limit;
   // Picks the group of four messages: those from 7 name the selected limit, those from 3 the
   // hardware.
   const S32 base = fixedChosen ? 7 : ErrorHardwareWidth;
   for (const k2dAcquiredFrame& frame : mAcquiredFrames)
   {
      // The bare size is tested before the padded one, so the error tells whether only the padding
      // is too much: at a limit of 256, a frame 256 wide passes here and fails below at 258.
      if (frame.sourceWidth > mMaxTextureSize)
         return base;
      if (frame.sourceHeight > mMaxTextureSize)
         return base + 1;
      if (frame.packedWidth > mMaxTextureSize)
         return base + 2;
      if (frame.packedHeight > mMaxTextureSize)
         return base + 3;
   }
   return ErrorNone;
}

void k2dImageMapDatablock::printPackingInput() const
{
   Con::printNormal("\n********* Packing ImageMap: '%s' *********", mapName(this));
   for (const k2dAcquiredFrame& frame : mAcquiredFrames)
   {
      if (mFilterPad)
         Con::printNormal("Frame Input: %.4d at (%.4d,%.4d) sized %.4d(w) x %.4d(h) padded to size %.4d(w) x "
                          "%.4d(h)",
                          frame.frame, frame.sourceX, frame.sourceY, frame.sourceWidth, frame.sourceHeight,
                          frame.packedWidth, frame.packedHeight);
      else
         Con::printNormal("Frame Input: %.4d is %.4d(w) x %.4d(h)", frame.frame, frame.sourceWidth,
                          frame.sourceHeight);
   }
}

void k2dImageMapDatablock::printPackingReport() const
{
   for (const k2dPackedFrame& frame : mFrames)
      Con::printNormal("Frame Output: %.4d is %.4d(w) x %.4d(h) - Relocated Src:(%.4d,%.4d) to "
                       "Dst:(%.4d,%.4d) on Page %.4d)",
                       frame.frame, frame.placedWidth, frame.placedHeight, frame.sourceX, frame.sourceY,
                       frame.placedX, frame.placedY, frame.page);
   for (const k2dTexturePage& page : mPages)
      Con::printNormal("Texture Page: %.4d is %.4d(w) x %.4d(h) and contains %.4d frames", page.index,
                       page.width, page.height, page.frameCount);
   Con::printNormal("Fitted in %.4d texture(s) in %.4lld iteration(s) occupying %lld texel(s) with %lld unused "
                    "texel(s).",
                    S32(mPages.size()), (long long)mIterations, (long long)mTotalTexels, (long long)mUnusedTexels);
   // The share of texels in use: with 65536 in total and 16384 unused, 100 - 25 = 75%.
   Con::printNormal("Fit Percentage is therefore %0.2f%%",
                    100.0f - (100.0f / F32(mTotalTexels)) * F32(mUnusedTexels));
   // The source is counted at the size it would need as a power-of-two texture of its own: 300 x
   // 200 counts as 512 x 256.
   const F32 sourceArea = F32(nextPowerOfTwo(U32(mSourceHeight))) * F32(nextPowerOfTwo(U32(mSourceWidth)));
   Con::printNormal("Percentage change from original is %0.2f%%", (100.0f / sourceArea) * F32(mTotalTexels));
   Con::printNormal("Total Time Taken: %0.3f sec(s)\n", mCompileTime);
}

// Draws the packed layout into bitmaps and installs one texture for each page. It runs from a
// compile, from the first use and after a lost device, so it loads the picture itself when it
// isn't in memory. The only failure is a picture that can't be loaded.
bool k2dImageMapDatablock::buildTexturePages()
{
   // The pages copied from the linked maps already carry their textures, so only the flag is set.
   if (mImageMode == LinkMode)
   {
      mPagesLoaded = !mPages.empty();
      return true;
   }
   if (mPages.empty())
      return true;
   if (!mSourceBitmap && !loadSourceBitmap())
      return false;
   std::vector<k2dPageLayout> layouts;
   for (const k2dTexturePage& page : mPages)
      layouts.push_back({page.width, page.height, page.frameCount});
   std::vector<std::unique_ptr<GBitmap>> bitmaps = k2dBuildPageBitmaps(*mSourceBitmap, layouts, mFrames, mFilterPad);
   mSourceBitmap.reset();

   // Dumped at the first build only, so rebuilding after an unload or a lost device writes no
   // files again.
   if (!mPagesBuiltOnce && Con::readBoolVariable("$pref::K2D::imageMapDumpTextures", false))
      for (size_t i = 0; i < bitmaps.size(); ++i)
         dumpPage(*bitmaps[i], S32(i));

   for (size_t i = 0; i < mPages.size(); ++i)
   {
      char textureName[64];
      // The map's id and the page number keep the names of different maps' pages apart, even for
      // unnamed maps: page 0 of map 1234 is "1234_0".
      formatString(textureName, sizeof(textureName), "%u_%d", U32(getId()), S32(i));
      // release() gives up ownership of the bitmap, so it must not be used after this call.
      mPages[i].texture = TextureManager::installBitmap(textureName, bitmaps[i].release(), OwnerRebuiltTexture, true);
   }
   if (contextIsCurrent())
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   // Filtering is a setting of each texture, so new textures need it applied again.
   applyFilterMode(mFilterMode);
   mPagesBuiltOnce = true;
   mPagesLoaded = true;
   return true;
}

void k2dImageMapDatablock::dumpPage(const GBitmap& page, S32 index) const
{
   // A developer's aid, named by the engine: it goes to the game's folder.
   char name[64];
   formatString(name, sizeof(name), "imageMapDump/%u_Page_%d.png", U32(getId()), index);
   char path[1024];
   FileStream stream;
   // When the file can't be opened the dump is skipped and the build carries on.
   if (!k2dOpenFileToWrite(stream, path, absoluteFileName(name).c_str(), "k2dImageMapDatablock::dumpPage"))
      return;
   page.encodePng(stream);
}

void k2dImageMapDatablock::unloadTexturePages()
{
   // A link map doesn't drop its copied textures here; they go when clearMap empties mPages.
   if (mImageMode != LinkMode)
      for (k2dTexturePage& page : mPages)
         page.texture = nullptr;
   mPagesLoaded = false;
}

// Only the step from 0 to 1 builds the pages. It does nothing more when they are still loaded, as
// after a release without unloading.
void k2dImageMapDatablock::acquire()
{
   ++mUseCount;
   if (!mPagesLoaded && mUseCount == 1)
      buildTexturePages();
}

void k2dImageMapDatablock::release()
{
   // A release without a matching acquire is ignored, so the count can't fall below 0.
   if (mUseCount <= 0)
      return;
   --mUseCount;
   // Without allowUnload the textures stay after the last use, and the next acquire() finds them
   // ready.
   if (mUseCount == 0 && mAllowUnload)
      unloadTexturePages();
}

// userData is the map that onAdd registered. Pages that still fit the new device keep their layout
// and only get their textures built again; a map with no loaded pages waits for its next use.
void k2dImageMapDatablock::onTextureEvent(U32 event, void* userData)
{
   if (event != TextureBeginResurrect)
      return;
   auto* map = static_cast<k2dImageMapDatablock*>(userData);
   const S32 reported = S32(Video::queryMaxTextureSize());
   // Packed for a larger limit than the new device takes: cut and pack again.
   if (reported > 0 && !map->mFrames.empty() && map->mMaxTextureSize > reported)
   {
      map->compile();
      return;
   }
   if (map->mPagesLoaded && !map->buildTexturePages())
      Con::printWarning("There was a problem loading the texture for %s during texture resurrection!", mapName(map));
}

namespace
{
// A frame past the end gives the last one: frame 9 of 4 becomes 3. With a count of 0 the result is
// no valid index, so callers test for an empty list first.
U32 clampFrame(U32 frame, size_t count)
{
   if (count == 0)
      return 0;
   return frame >= count ? U32(count - 1) : frame;
}
} // namespace

void k2dImageMapDatablock::bindFrameTexture(U32 frame) const
{
   if (mFrames.empty() || !contextIsCurrent())
      return;
   const k2dPackedFrame& record = mFrames[clampFrame(frame, mFrames.size())];
   // The page number is already shifted in a link map, so this index is right in all modes.
   glBindTexture(GL_TEXTURE_2D, mPages[size_t(record.page)].texture.glName());
}

// The area is in texels on the frame's page, not in the source picture; a map without frames gives
// an empty rectangle.
RectI k2dImageMapDatablock::getFrameArea(U32 frame) const
{
   if (mFrames.empty())
      return RectI(0, 0, 0, 0);
   const k2dPackedFrame& record = mFrames[clampFrame(frame, mFrames.size())];
   return RectI(record.placedX, record.placedY, record.placedWidth, record.placedHeight);
}

k2dFrameTexCoords k2dImageMapDatablock::getFrameTexCoords(U32 frame) const
{
   k2dFrameTexCoords coords;
   // A map without frames returns the coordinates as they are constructed.
   if (mFrames.empty())
      return coords;
   const k2dPackedFrame& record = mFrames[clampFrame(frame, mFrames.size())];
   coords.left = record.texLeft;
   coords.top = record.texTop;
   coords.right = record.texRight;
   coords.bottom = record.texBottom;
   return coords;
}

void k2dImageMapDatablock::setTextureWrap(bool clampX, bool clampY) const
{
   if (!contextIsCurrent())
      return;
   // Clamping to the edge is used where the driver has it. Plain GL_CLAMP may blend the border
   // colour into the outer texels under linear filtering.
   const GLint clamp = gGLCapabilities.textureEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
   for (const k2dTexturePage& page : mPages)
   {
      // Name 0 means that no GL texture exists; binding it would change the default texture
      // instead.
      if (!page.texture.glName())
         continue;
      glBindTexture(GL_TEXTURE_2D, page.texture.glName());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clampX ? clamp : GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clampY ? clamp : GL_REPEAT);
   }
}

// Sets the filter on the pages' textures without storing the mode in mFilterMode, so the next
// buildTexturePages goes back to the field's value.
void k2dImageMapDatablock::applyFilterMode(S32 mode)
{
   const bool context = contextIsCurrent();
   for (k2dTexturePage& page : mPages)
   {
      TextureEntry* entry = page.texture.entry();
      if (!entry)
         continue;
      if (mode == FilterNone)
      {
         page.texture.useNearestFiltering();
         continue;
      }
      // The entry's flag is cleared even without a context, so the choice is recorded although GL
      // can't be told yet.
      entry->nearest = 0;
      if (!context || !entry->glName)
         continue;
      glBindTexture(GL_TEXTURE_2D, entry->glName);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
   }
}

// Gives back the use and the reference through set(), so a holder that goes out of scope can't
// keep a map's count up.
k2dImageMapRef::~k2dImageMapRef()
{
   set(nullptr);
}

void k2dImageMapRef::set(k2dImageMapDatablock* map)
{
   // Setting the same map again must do nothing: releasing it first could drop its count to 0 and
   // unload textures that would be built again at once.
   if (map == get())
      return;
   if (k2dImageMapDatablock* old = get())
   {
      // The reference is dropped and the pointer cleared before the release, so this holder no
      // longer points to the old map while its pages may unload.
      old->dropReference(&mMap);
      mMap = nullptr;
      old->release();
   }
   mMap = map;
   if (map)
   {
      // The map is given the address of mMap, so the holder must stay at that address until
      // dropReference is called with the same one.
      map->addReference(&mMap);
      map->acquire();
   }
}

// A holder may keep a map whose compile failed; this gives null for it, while get() still returns
// it.
k2dImageMapDatablock* k2dImageMapRef::validMap() const
{
   k2dImageMapDatablock* map = get();
   return k2dIsDatablockValid(map) ? map : nullptr;
}
