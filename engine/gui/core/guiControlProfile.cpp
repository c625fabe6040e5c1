// Control profiles: fields, the copy of "GuiDefaultProfile" at construction,
// user counting with the font and bitmap held only while used, the cut of the
// bitmap into pieces, and the built-in fallback profile.
#include "gui/core/guiControlProfile.h"

#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "dgl/gFont.h"

#include <algorithm>

// Keeps the look shared by many controls and loads its costly parts on demand. A new profile
// starts from the values of "GuiDefaultProfile", is opened to scripts through declareFields and
// joins the GUI data group in onAdd. From then on the user count drives everything: addUser loads
// font and bitmap when the count leaves zero, and removeUser drops them when it returns there.
// Calls must therefore come in pairs. The bitmap also feeds buildBitmapArray, whose rectangles are
// kept apart from the texture and survive its release.
DEFINE_SCRIPT_CLASS(GuiControlProfile);

namespace
{
const EnumNameTable::Entry charsetEntries[] = {
   {0, "ANSI"},      {1, "SYMBOL"},     {2, "SHIFTJIS"},    {3, "HANGEUL"}, {4, "HANGUL"},
   {5, "GB2312"},    {6, "CHINESEBIG5"}, {7, "OEM"},        {8, "JOHAB"},   {9, "HEBREW"},
   {10, "ARABIC"},   {11, "GREEK"},     {12, "TURKISH"},    {13, "VIETNAMESE"}, {14, "THAI"},
   {15, "EASTEUROPE"}, {16, "RUSSIAN"}, {17, "MAC"},        {18, "BALTIC"},
};
const EnumNameTable charsetTable = {S32(countOf(charsetEntries)), charsetEntries};

// Names pair with enum values, not with table positions: "center" is the second entry but stores
// 2, and "right" stores 1.
const EnumNameTable::Entry justifyEntries[] = {
   {GuiControlProfile::LeftJustify, "left"},
   {GuiControlProfile::CenterJustify, "center"},
   {GuiControlProfile::RightJustify, "right"},
};
const EnumNameTable justifyTable = {S32(countOf(justifyEntries)), justifyEntries};

const ColorI transparentBlack(0, 0, 0, 0);
} // namespace

// ---------------------------------------------------------------------------
// GuiProfilePtr

GuiControlProfile* GuiProfilePtr::get() const
{
   // The cast does no class check. operator= accepts only a GuiControlProfile, and whatever else
   // writes this storage must keep to that class.
   return static_cast<GuiControlProfile*>(mObject.get());
}

GuiProfilePtr& GuiProfilePtr::operator=(GuiControlProfile* profile)
{
   mObject.set(profile);
   return *this;
}

// ---------------------------------------------------------------------------
// Construction

GuiControlProfile::GuiControlProfile(FallbackTag)
   : mFillColor(transparentBlack), mFillColorHL(transparentBlack), mFillColorNA(transparentBlack),
     mBorderColor(transparentBlack), mBorderColorHL(transparentBlack), mBorderColorNA(transparentBlack),
     mBevelColorHL(transparentBlack), mBevelColorLL(transparentBlack), mFontColor(mFontColors[0]),
     mFontColorHL(mFontColors[1]), mFontColorNA(mFontColors[2]), mFontColorSEL(mFontColors[3]),
     mCursorColor(transparentBlack)
{
   // Copied whole: GCC's store merging otherwise takes the four channel
   // stores for a write past the first channel and warns.
   for (ColorI& colour : mFontColors)
      std::memcpy(&colour, &transparentBlack, sizeof colour);
}

// Delegating first binds the colour references and sets plain values, so the profile is complete
// even when no default profile is found. The copy is made once: later changes to the default do
// not reach profiles that already exist.
GuiControlProfile::GuiControlProfile() : GuiControlProfile(FallbackTag())
{
   GuiControlProfile* source = dynamic_cast<GuiControlProfile*>(Sim::lookupObject("GuiDefaultProfile"));
   if (source)
      copyFromDefault(*source);
}

GuiControlProfile::~GuiControlProfile()
{
   // Runs whatever the user count is, so a profile deleted while in use still gives up its font
   // and texture.
   releaseResources();
}

// Copies settings only. The user count, font, texture and rectangles belong to one profile and
// must not be carried over, or the count would no longer match the users.
void GuiControlProfile::copyFromDefault(const GuiControlProfile& source)
{
   mTab = source.mTab;
   mCanKeyFocus = source.mCanKeyFocus;
   mOpaque = source.mOpaque;
   mFillColor = source.mFillColor;
   mFillColorHL = source.mFillColorHL;
   mFillColorNA = source.mFillColorNA;
   mBorder = source.mBorder;
   mBorderThickness = source.mBorderThickness;
   mBorderColor = source.mBorderColor;
   mBorderColorHL = source.mBorderColorHL;
   mBorderColorNA = source.mBorderColorNA;
   mBevelColorHL = source.mBevelColorHL;
   mBevelColorLL = source.mBevelColorLL;
   mFontType = source.mFontType;
   mFontSize = source.mFontSize;
   mFontCharset = source.mFontCharset;
   // Filling the table also updates the named references, which stay bound to this object's own
   // elements: element 2 is what mFontColorNA reads.
   for (U32 i = 0; i < FontColorCount; ++i)
      mFontColors[i] = source.mFontColors[i];
   mBitmapName = source.mBitmapName;
   mTextOffset = source.mTextOffset;
   mSoundButtonDown = source.mSoundButtonDown.get();
   mSoundButtonOver = source.mSoundButtonOver.get();
   mModal = source.mModal;
   mJustify = source.mJustify;
   mAutoSizeWidth = source.mAutoSizeWidth;
   mAutoSizeHeight = source.mAutoSizeHeight;
   mReturnTab = source.mReturnTab;
   mNumbersOnly = source.mNumbersOnly;
   mCursorColor = source.mCursorColor;
   mProfileForChildren = source.mProfileForChildren;
}

GuiControlProfile* GuiControlProfile::fallback()
{
   // Built on the first call and shared from then on. The tag constructor skips the lookup of
   // "GuiDefaultProfile", so the fallback does not depend on any registered object.
   static GuiControlProfile profile{FallbackTag()};
   return &profile;
}

void GuiControlProfile::declareFields()
{
   Parent::declareFields();
   registerField("tab", TypeBool, fieldOffset(&GuiControlProfile::mTab));
   registerField("canKeyFocus", TypeBool, fieldOffset(&GuiControlProfile::mCanKeyFocus));
   registerField("mouseOverSelected", TypeBool, fieldOffset(&GuiControlProfile::mMouseOverSelected));
   registerField("modal", TypeBool, fieldOffset(&GuiControlProfile::mModal));
   registerField("opaque", TypeBool, fieldOffset(&GuiControlProfile::mOpaque));
   registerField("fillColor", TypeColorI, fieldOffset(&GuiControlProfile::mFillColor));
   registerField("fillColorHL", TypeColorI, fieldOffset(&GuiControlProfile::mFillColorHL));
   registerField("fillColorNA", TypeColorI, fieldOffset(&GuiControlProfile::mFillColorNA));
   registerField("border", TypeS32, fieldOffset(&GuiControlProfile::mBorder));
   registerField("borderThickness", TypeS32, fieldOffset(&GuiControlProfile::mBorderThickness));
   registerField("borderColor", TypeColorI, fieldOffset(&GuiControlProfile::mBorderColor));
   registerField("borderColorHL", TypeColorI, fieldOffset(&GuiControlProfile::mBorderColorHL));
   registerField("borderColorNA", TypeColorI, fieldOffset(&GuiControlProfile::mBorderColorNA));
   registerField("bevelColorHL", TypeColorI, fieldOffset(&GuiControlProfile::mBevelColorHL));
   registerField("bevelColorLL", TypeColorI, fieldOffset(&GuiControlProfile::mBevelColorLL));
   registerField("fontType", TypeString, fieldOffset(&GuiControlProfile::mFontType));
   registerField("fontSize", TypeS32, fieldOffset(&GuiControlProfile::mFontSize));
   // A single value, registered as an array of one because this form takes the name table.
   registerFieldArray("fontCharset", TypeEnum, fieldOffset(&GuiControlProfile::mFontCharset), 1, &charsetTable);
   registerFieldArray("fontColors", TypeColorI, fieldOffset(&GuiControlProfile::mFontColors), FontColorCount);
   // The first six colours also go by names of their own, on the same storage.
   const char* const colourNames[] = {"fontColor",    "fontColorHL",   "fontColorNA",
                                      "fontColorSEL", "fontColorLink", "fontColorLinkHL"};
   // The order of the names must match the table and the references bound in the constructor:
   // "fontColorNA" is at i = 2, the element behind mFontColorNA.
   const U32 tableOffset = fieldOffset(&GuiControlProfile::mFontColors);
   for (U32 i = 0; i < countOf(colourNames); ++i)
      registerField(colourNames[i], TypeColorI, tableOffset + U32(i * sizeof(ColorI)));
   registerFieldArray("justify", TypeEnum, fieldOffset(&GuiControlProfile::mJustify), 1, &justifyTable);
   registerField("textOffset", TypePoint2I, fieldOffset(&GuiControlProfile::mTextOffset));
   registerField("autoSizeWidth", TypeBool, fieldOffset(&GuiControlProfile::mAutoSizeWidth));
   registerField("autoSizeHeight", TypeBool, fieldOffset(&GuiControlProfile::mAutoSizeHeight));
   registerField("returnTab", TypeBool, fieldOffset(&GuiControlProfile::mReturnTab));
   registerField("numbersOnly", TypeBool, fieldOffset(&GuiControlProfile::mNumbersOnly));
   registerField("cursorColor", TypeColorI, fieldOffset(&GuiControlProfile::mCursorColor));
   registerField("bitmap", TypeFilename, fieldOffset(&GuiControlProfile::mBitmapName));
   registerField("soundButtonDown", TypeAudioProfilePtr, fieldOffset(&GuiControlProfile::mSoundButtonDown));
   registerField("soundButtonOver", TypeAudioProfilePtr, fieldOffset(&GuiControlProfile::mSoundButtonOver));
   registerField("profileForChildren", TypeSimObjectPtr, fieldOffset(&GuiControlProfile::mProfileForChildren));
}

bool GuiControlProfile::onAdd()
{
   // A profile the base class refuses must not enter the group.
   if (!Parent::onAdd())
      return false;
   Sim::guiDataGroup()->addObject(this);
   return true;
}

// ---------------------------------------------------------------------------
// Users and resources

void GuiControlProfile::addUser()
{
   // The count rises before the test, so the fallback is counted too and removeUser stays
   // balanced, though it loads nothing. Only the step from 0 to 1 goes on.
   if (mUserCount++ > 0 || isFallback())
      return;
   mFontCacheDirectory = StringTable::intern(Con::readVariable("$GUI::fontCacheDirectory"), true);
   const char* face = mFontType ? mFontType : "";
   // A negative size is raised to 0 first, since -1 as U32 would be 4294967295. Failure is only
   // reported; the user stays counted and the profile goes on without a font.
   GFont::findOrCreate(mFont, face, U32(std::max(mFontSize, 0)), mFontCacheDirectory, 0);
   if (!mFont.isValid())
      Con::printError("Failed to load/create profile font (%s/%d)", face, mFontSize);
   // Most profiles name no bitmap; only one named and missing is an error.
   if (mBitmapName && *mBitmapName)
   {
      mTexture = TextureManager::obtainTexture(mBitmapName, KeepBitmapTexture, false, false);
      if (!mTexture)
         Con::printError("Failed to load profile bitmap (%s)", mBitmapName);
   }
   // Must follow the texture load, because the cutting reads pixels from the bitmap held by the
   // texture entry.
   if (mBorder == -1 || mBorder == -2)
      buildBitmapArray();
}

void GuiControlProfile::removeUser()
{
   // A surplus call is ignored, which keeps the count from going below zero.
   if (mUserCount == 0)
      return;
   if (--mUserCount == 0)
      releaseResources();
}

GFont* GuiControlProfile::getFont() const
{
   return mFont.as<GFont>();
}

void GuiControlProfile::releaseResources()
{
   mFont.release();
   mTexture.release();
}

// Pixel (0, 0) sets the separator colour; pieces are then collected left to right, row by row, so
// their index follows their place in the picture. Take a 9 by 5 bitmap with separators in rows 0
// and 4 and in column 4: the result is (0, 1, 4, 3) and (5, 1, 4, 3), and the return value is 2.
S32 GuiControlProfile::buildBitmapArray()
{
   // Found rectangles are reused even after the texture has gone. An empty result is not
   // remembered, so the next call scans again.
   if (!mBitmapArrayRects.isEmpty())
      return S32(mBitmapArrayRects.count());
   TextureEntry* entry = mTexture.entry();
   const GBitmap* bitmap = entry ? entry->bitmap.get() : nullptr;
   if (!bitmap)
      return 0;
   ColorI separator;
   if (!bitmap->readPixel(0, 0, separator))
   {
      Con::printError(
         "Failed to create bitmap array from %s for profile %s - couldn't ascertain seperator color!",
         mBitmapName ? mBitmapName : "", getName() ? getName() : idText());
      return 0;
   }
   const U32 width = bitmap->getWidth();
   const U32 height = bitmap->getHeight();
   // Every scan stops at the picture's edge: outside counts as separator.
   auto isSeparator = [&](U32 x, U32 y) {
      // The bounds are tested before the read, and a failed read also counts as separator, so the
      // inner loops below always end.
      ColorI colour;
      return x >= width || y >= height || !bitmap->readPixel(x, y, colour) || colour == separator;
   };
   U32 y = 0;
   while (y < height)
   {
      // Column 0 alone decides where a row of pieces begins.
      if (isSeparator(0, y))
      {
         ++y;
         continue;
      }
      U32 x = 0;
      while (x < width)
      {
         if (isSeparator(x, y))
         {
            ++x;
            continue;
         }
         const U32 startX = x;
         while (!isSeparator(x, y))
            ++x;
         U32 stepY = y;
         // The height is measured down the piece's left column only, so pieces in one row may
         // differ in height.
         while (!isSeparator(startX, stepY))
            ++stepY;
         mBitmapArrayRects.pushBack(RectI(S32(startX), S32(y), S32(x - startX), S32(stepY - y)));
      }
      // Skips the rest of this row by column 0; without it the next line down would be cut into
      // the same pieces again.
      while (!isSeparator(0, y))
         ++y;
   }
   return S32(mBitmapArrayRects.count());
}

// ---------------------------------------------------------------------------

namespace Sim
{
// The output is overwritten on failure too, with null, so a caller cannot keep an earlier value in
// it.
bool findGuiControlProfile(const char* name, GuiControlProfile*& profile)
{
   profile = dynamic_cast<GuiControlProfile*>(Sim::lookupObject(name));
   return profile != nullptr;
}
} // namespace Sim
