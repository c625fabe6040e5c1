// The text object's fields, its text and cursor, its font sizes, the setters
// that rescale it, the state copied by cloneWithBehaviors, and its "2DTX"
// block.
#include "K2D/objects/k2dTextObject.h"

#include "K2D/core/k2dTextElements.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "dgl/gFont.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Holds a text as UTF-16 units with a cursor, fonts of one face in several sizes, and the settings
// that shape its lines, and carries them through script fields, copies and streams. Text from
// scripts is decoded from UTF-8 and goes through setText, while loadStream fills the members
// directly. Changes to text, fonts or line metrics raise mLayoutNeeded, so the layout is remade
// only when it is next asked for. Line height, aspect ratio and object size are tied together, and
// the setters rescale one from another. A face must be named before a size can be added.
DEFINE_SCRIPT_CLASS(k2dTextObject);

namespace
{
// loadStream compares the next tag in the stream with this one to learn whether the block is
// there, so with another tag, streams already written would load as if they held no text.
const k2dStreamBlock textBlock("k2dTextObject", "2DTX", {{1, false}});

const EnumNameTable::Entry alignNames[] = {
   {k2dTextObject::AlignLeft, "Left"},
   {k2dTextObject::AlignCenter, "Center"},
   {k2dTextObject::AlignRight, "Right"},
   {k2dTextObject::AlignJustify, "Justify"},
};
// The count is written by hand and has to match the entries above.
const EnumNameTable alignTable = {4, alignNames};

// The cast is unchecked: the object must be a k2dTextObject, as it is for the fields registered by
// declareFields.
k2dTextObject* textOf(ConsoleObject* object)
{
   return static_cast<k2dTextObject*>(object);
}

// UTF-8 into UTF-16 units, characters beyond the first 65,536 as surrogate
// pairs; a malformed sequence becomes U+FFFD.
void appendUtf16(const char* text, std::vector<UTF16>& out)
{
   // Read as unsigned bytes, because a plain char may be signed and the comparisons with 0x80 and
   // above would then go wrong.
   const U8* at = reinterpret_cast<const U8*>(text);
   while (*at)
   {
      U32 codePoint = *at++;
      // The lead byte tells how many continuation bytes follow: 0xE2 gives 2, 0xF0 gives 3. A byte
      // from 0x80 to 0xBF in this place has no lead and becomes U+FFFD on its own.
      const U32 extra = codePoint >= 0xF0 ? 3 : codePoint >= 0xE0 ? 2 : codePoint >= 0xC0 ? 1 : 0;
      if (codePoint >= 0x80 && extra == 0)
         codePoint = 0xFFFD;
      else if (extra > 0)
      {
         // Keeps only the lead byte's share of the value: with two bytes to follow the mask is
         // 0x3F >> 2 = 0x0F, so 0xE2 leaves 2.
         codePoint &= 0x3Fu >> extra;
         for (U32 i = 0; i < extra; ++i, ++at)
         {
            // A byte that does not continue the sequence is not consumed; the outer loop starts
            // the next character with it. The closing zero fails this test too, so a sequence cut
            // short never reads past the end of the text.
            if ((*at & 0xC0) != 0x80)
            {
               codePoint = 0xFFFD;
               break;
            }
            codePoint = (codePoint << 6) | (*at & 0x3Fu);
         }
      }
      // Surrogate values are refused as characters, so the output holds surrogates only as the
      // pairs made below.
      if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
         codePoint = 0xFFFD;
      if (codePoint >= 0x10000)
      {
         // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
         // 0x200, give 0xDE00.
         codePoint -= 0x10000;
         out.push_back(UTF16(0xD800 | (codePoint >> 10)));
         out.push_back(UTF16(0xDC00 | (codePoint & 0x3FF)));
      }
      else
         out.push_back(UTF16(codePoint));
   }
}

// Cuts the value into groups of six bits, the highest going into the lead byte. U+20AC takes the
// three-byte branch and gives 0xE2 0x82 0xAC. Surrogates are not tested here; getTextUtf8 replaces
// lone ones before it calls.
void appendUtf8(U32 codePoint, std::string& out)
{
   if (codePoint < 0x80)
      out += char(codePoint);
   else if (codePoint < 0x800)
   {
      out += char(0xC0 | (codePoint >> 6));
      out += char(0x80 | (codePoint & 0x3F));
   }
   else if (codePoint < 0x10000)
   {
      out += char(0xE0 | (codePoint >> 12));
      out += char(0x80 | ((codePoint >> 6) & 0x3F));
      out += char(0x80 | (codePoint & 0x3F));
   }
   else
   {
      out += char(0xF0 | (codePoint >> 18));
      out += char(0x80 | ((codePoint >> 12) & 0x3F));
      out += char(0x80 | ((codePoint >> 6) & 0x3F));
      out += char(0x80 | (codePoint & 0x3F));
   }
}

bool isHighSurrogate(UTF16 unit)
{
   return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(UTF16 unit)
{
   return unit >= 0xDC00 && unit <= 0xDFFF;
}

// What a script reads from a field: the text copied into the result buffer.
const char* resultText(const std::string& text)
{
   // The getters pass a temporary string that is gone once they return, so the characters must
   // move to the console's buffer. The extra byte is for the closing zero.
   char* result = Con::reserveResultText(U32(text.size() + 1));
   std::memcpy(result, text.c_str(), text.size() + 1);
   return result;
}

// Multiplying by new / old is no rescale when old was 0 or the factor is not
// a number: a line height of 0 or an object of no size keeps its size.
F32 rescaleFactor(F32 newValue, F32 oldValue)
{
   // NaN fails the callers' std::isfinite tests, which is how they come to skip the rescale.
   if (oldValue == 0)
      return NAN;
   return newValue / oldValue;
}
} // namespace

const EnumNameTable& k2dTextObject::textAlignTable()
{
   return alignTable;
}

k2dTextObject::k2dTextObject()
{
   // An interned empty name stands for no face; addFontSize refuses to make a font while it is
   // set.
   mFontName = StringTable::intern("");
   // Two records suit an empty text, matching the text length plus two that setText and loadStream
   // give the layout.
   mLayout.resize(2);
}

k2dTextObject::~k2dTextObject() = default;

// The body sees the object as self and the script's text as data. The lambda captures nothing, so
// the plus sign can turn it into a plain function pointer. Commas in a body must stand inside
// parentheses, since braces do not keep the preprocessor from splitting the argument there.
#define K2D_TEXT_SETTER(body)                                                                                      \
   +[](ConsoleObject* object, const char* data) -> bool {                                                         \
      k2dTextObject* self = textOf(object);                                                                        \
      body;                                                                                                        \
      return false;                                                                                                \
   }
#define K2D_TEXT_GETTER(expression)                                                                                \
   +[](ConsoleObject* object, const char*) -> const char* {                                                       \
      k2dTextObject* self = textOf(object);                                                                        \
      return resultText(expression);                                                                               \
   }

void k2dTextObject::declareFields()
{
   Parent::declareFields();
   using This = k2dTextObject;
   // Text and font sizes are converted on every access, so no member holds them as a string; their
   // fields point at this stand-by member and work through their guards.
   const U32 standText = fieldOffset(&This::mFieldStandText);
   registerGuardedField("text", TypeString, standText, K2D_TEXT_SETTER(self->setText(data)),
                        K2D_TEXT_GETTER(self->getTextUtf8()), "The text shown.");
   // Setting the face with no sizes just stores the name, so a script that sets fields one by one
   // has to give font before fontSizes.
   registerGuardedField("font", TypeString, fieldOffset(&This::mFontName), K2D_TEXT_SETTER(self->setFont(data)),
                        &valueUnchanged, "The face of every font size.");
   registerGuardedField("wordWrap", TypeBool, fieldOffset(&This::mWordWrap),
                        K2D_TEXT_SETTER(self->setWordWrap(parseBool(data))), &valueUnchanged,
                        "Whether lines break at the object's width.");
   // Registered without a guard because renderText reads the flag on every draw and nothing laid
   // out depends on it.
   registerField("hideOverflow", TypeBool, fieldOffset(&This::mHideOverflow),
                 "Whether glyphs are cut at the object's bounds.");
   // The name is turned into a number in a local variable first, so that the change goes through
   // setTextAlign and marks the layout as outdated.
   registerGuardedFieldArray("textAlign", TypeEnum, fieldOffset(&This::mTextAlign), K2D_TEXT_SETTER({
                                S32 align = AlignLeft;
                                Con::setTypedValue(TypeEnum, &align, 0, 1, &data, &alignTable, 0);
                                self->setTextAlign(align);
                             }),
                             &valueUnchanged, 1, &alignTable, "Left, Center, Right or Justify.");
   registerGuardedField("lineHeight", TypeF32, fieldOffset(&This::mLineHeight),
                        K2D_TEXT_SETTER(self->setLineHeight(parseFloat(data))), &valueUnchanged,
                        "The height of a line in world units.");
   registerGuardedField("aspectRatio", TypeF32, fieldOffset(&This::mAspectRatio),
                        K2D_TEXT_SETTER(self->setAspectRatio(parseFloat(data))), &valueUnchanged,
                        "The width of the glyphs relative to their height.");
   registerGuardedField("lineSpacing", TypeF32, fieldOffset(&This::mLineSpacing),
                        K2D_TEXT_SETTER(self->setLineSpacing(parseFloat(data))), &valueUnchanged,
                        "Added between lines, in font pixels.");
   registerGuardedField("characterSpacing", TypeF32, fieldOffset(&This::mCharacterSpacing),
                        K2D_TEXT_SETTER(self->setCharacterSpacing(parseFloat(data))), &valueUnchanged,
                        "Added between characters, in font pixels.");
   registerField("autoSize", TypeBool, fieldOffset(&This::mAutoSize),
                 "Whether a new face fits the object to its text.");
   // Replaces the whole list instead of adding to it. Sizes are made in the order given and a
   // repeated one is refused with a warning, so "12 24 12" ends as 12 and 24.
   registerGuardedField("fontSizes", TypeString, standText, K2D_TEXT_SETTER({
                           self->removeAllFontSizes();
                           for (U32 i = 0, count = countTextElements(data); i < count; ++i)
                              self->addFontSize(getTextElement(data, i).toInt());
                        }),
                        K2D_TEXT_GETTER(self->getFontSizesText()), "The font sizes in pixels.");
   // The colour is kept as the object's blend colour; both guards go there, not to the member the
   // field points at.
   registerGuardedField("textColor", TypeColorF, fieldOffset(&This::mFieldStandColour), K2D_TEXT_SETTER({
                           ColorF colour;
                           Con::setTypedValue(TypeColorF, &colour, 0, 1, &data, nullptr, 0);
                           self->setBlendColor(colour);
                        }),
                        +[](ConsoleObject* object, const char*) -> const char* {
                           const ColorF colour = textOf(object)->getBlendColor();
                           return Con::getTypedValue(TypeColorF, &colour, 0, nullptr, 0);
                        },
                        "The colour of the text: the blend colour.");
   registerField("bilinearFilter", TypeBool, fieldOffset(&This::mBilinearFilter),
                 "Whether glyphs are filtered linearly.");
   registerField("snapToInteger", TypeBool, fieldOffset(&This::mSnapToInteger),
                 "Whether glyph corners lie on whole world units.");
   registerField("noUnicode", TypeBool, fieldOffset(&This::mNoUnicode), "Kept and copied only.");
}

// --- Text and fonts -----------------------------------------------------------

void k2dTextObject::setText(const std::vector<UTF16>& text)
{
   mText = text;
   // Two records more than there are units, so that a cursor standing after the last character
   // also has a record to index.
   mLayout.assign(mText.size() + 2, LayoutRecord{0, 0, 0, 0});
   mLayoutNeeded = true;
   mCursorIndex = U32(mText.size());
   // Without a font there is nothing to measure, and with word wrap on the width belongs to the
   // object and not to the text.
   if (!mFontSizes.empty() && !mWordWrap)
      autoFit();
}

void k2dTextObject::setText(const char* utf8)
{
   std::vector<UTF16> text;
   appendUtf16(utf8 ? utf8 : "", text);
   setText(text);
}

void k2dTextObject::insertText(const std::vector<UTF16>& text)
{
   // Remembered because setText moves the cursor to the end. With two units of text, the cursor at
   // 1 and three units inserted, the cursor ends at 4, not 5.
   const U32 at = mCursorIndex;
   std::vector<UTF16> joined = mText;
   joined.insert(joined.begin() + std::ptrdiff_t(at), text.begin(), text.end());
   setText(joined);
   mCursorIndex = at + U32(text.size());
}

void k2dTextObject::setCursorIndex(U32 index)
{
   index = std::min(index, U32(mText.size()));
   const auto isHighSurrogate = [](UTF16 unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
   const auto isLowSurrogate = [](UTF16 unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
   // With the units 'a', 0xD83D, 0xDE00 an index of 2 falls inside the pair and becomes 1, so text
   // inserted at the cursor cannot split a character.
   if (index > 0 && index < mText.size() && isHighSurrogate(mText[index - 1]) && isLowSurrogate(mText[index]))
      --index;
   mCursorIndex = index;
}

std::string k2dTextObject::getTextUtf8() const
{
   std::string out;
   for (size_t i = 0; i < mText.size(); ++i)
   {
      const UTF16 unit = mText[i];
      if (isHighSurrogate(unit) && i + 1 < mText.size() && isLowSurrogate(mText[i + 1]))
      {
         // Undoes the split made by appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
         // 0x1F600. The second unit is then skipped.
         appendUtf8(0x10000 + ((U32(unit) - 0xD800) << 10) + (U32(mText[i + 1]) - 0xDC00), out);
         ++i;
      }
      else if (isHighSurrogate(unit) || isLowSurrogate(unit))
         appendUtf8(0xFFFD, out);
      else
         appendUtf8(unit, out);
   }
   return out;
}

bool k2dTextObject::setFont(const char* name)
{
   mFontName = StringTable::intern(name ? name : "");
   // The name is kept even though the result is false, ready for the first addFontSize.
   if (mFontSizes.empty())
      return false;
   // The sizes are copied out because addFontSize refuses any size still in the list, so the list
   // has to be emptied before they are made again in the new face.
   std::vector<S32> sizes;
   for (const FontSize& entry : mFontSizes)
      sizes.push_back(entry.size);
   mFontSizes.clear();
   for (S32 size : sizes)
      addFontSize(size);
   mLayoutNeeded = true;
   if (mAutoSize)
      autoFit();
   // No size could be made in this face, so its name is dropped and later calls of addFontSize
   // report a missing name.
   if (mFontSizes.empty())
   {
      mFontName = StringTable::intern("");
      return false;
   }
   return true;
}

bool k2dTextObject::addFontSize(S32 size)
{
   if (!mFontName || !mFontName[0])
   {
      Con::printWarning("k2dTextObject::addFontSize - Unable to create font at size %d. The font name hasn't been "
                        "set yet.",
                        size);
      return false;
   }
   // Sizes are kept unique, which lets removeFontSize stop at its first match.
   for (const FontSize& entry : mFontSizes)
      if (entry.size == size)
      {
         Con::printWarning("k2dTextObject::addFontSize - Unable to create font at size %d. The font size already "
                           "exists.",
                           size);
         return false;
      }
   ResourceRef font;
   // A size outside the limits leaves the reference empty and ends in the same warning as a font
   // that could not be made.
   if (size >= SmallestFontSize && size <= LargestFontSize)
      GFont::findOrCreate(font, mFontName, U32(size), Con::readVariable("$GUI::fontCacheDirectory"), 0);
   GFont* made = font.as<GFont>();
   if (!made)
   {
      Con::printWarning("k2dTextObject::addFontSize - Unable to create font %s at size %d. Font generation failed.",
                        mFontName, size);
      return false;
   }
   // The sheets of the printable characters exist before anything draws.
   for (UTF16 character = 32; character <= 127; ++character)
      made->lookupGlyph(character);
   mFontSizes.push_back(FontSize{font, size});
   mLayoutNeeded = true;
   return true;
}

void k2dTextObject::removeFontSize(S32 size)
{
   for (size_t i = 0; i < mFontSizes.size(); ++i)
      if (mFontSizes[i].size == size)
      {
         // The last entry fills the gap, so the order changes: removing 12 from 12, 24, 36 leaves
         // 36, 24. That also changes which font firstFont returns.
         mFontSizes[i] = mFontSizes.back();
         mFontSizes.pop_back();
         mLayoutNeeded = true;
         return;
      }
   Con::printWarning("k2dTextObject::removeFontSize - Unable to remove font size %d. This size doesn't exist.", size);
}

void k2dTextObject::removeAllFontSizes()
{
   mFontSizes.clear();
   mLayoutNeeded = true;
}

std::string k2dTextObject::getFontSizesText() const
{
   std::string text;
   for (const FontSize& entry : mFontSizes)
   {
      if (!text.empty())
         text += ' ';
      text += std::to_string(entry.size);
   }
   return text;
}

GFont* k2dTextObject::findFontSize(S32 pixels) const
{
   if (mFontSizes.empty())
      return nullptr;
   const FontSize* best = &mFontSizes.front();
   // An entry wins if it reaches the wanted pixels and is smaller than the best, or if the best
   // falls short and the entry is larger. With sizes 12, 24 and 48, a wish for 20 finds 24 and a
   // wish for 60 finds 48.
   if (pixels > 0)
      for (const FontSize& entry : mFontSizes)
         if ((entry.size >= pixels && entry.size < best->size) || (best->size < pixels && entry.size > best->size))
            best = &entry;
   return best->font.as<GFont>();
}

GFont* k2dTextObject::firstFont() const
{
   return mFontSizes.empty() ? nullptr : mFontSizes.front().font.as<GFont>();
}

// --- Settings -------------------------------------------------------------------

void k2dTextObject::setWordWrap(bool wrap)
{
   mWordWrap = wrap;
   mLayoutNeeded = true;
   // Wrapping needs a width that stays put, so automatic sizing ends with it. Turning wrap off
   // fits the object at once but leaves mAutoSize as it is.
   if (wrap)
      mAutoSize = false;
   else
      autoFit();
}

void k2dTextObject::rescaleSize(F32 widthFactor, F32 heightFactor)
{
   Point2F size = getPhysics().getSize();
   if (std::isfinite(widthFactor))
      size.x *= widthFactor;
   if (std::isfinite(heightFactor))
      size.y *= heightFactor;
   // Calls the base version on purpose: this class's setSize would change the line height and
   // aspect ratio again in answer to the new size.
   k2dSceneObject::setSize(size);
   updateSpatialConfig(true);
}

void k2dTextObject::setLineHeight(F32 height)
{
   if (!mWordWrap && getIntegratedOnce())
   {
      // The factor needs the old height, so it is taken before the member changes. Going from 12
      // to 18 gives 1.5 and turns a 40 by 12 object into 60 by 18; the width follows because glyph
      // widths scale with the height.
      const F32 factor = rescaleFactor(height, mLineHeight);
      if (std::isfinite(factor))
         rescaleSize(factor, factor);
   }
   mLineHeight = height;
   mLayoutNeeded = true;
}

void k2dTextObject::setAspectRatio(F32 ratio)
{
   if (!mWordWrap && getIntegratedOnce())
   {
      const F32 factor = rescaleFactor(ratio, mAspectRatio);
      // Only the width depends on the ratio, so the height factor is 1.
      if (std::isfinite(factor))
         rescaleSize(factor, 1);
   }
   mAspectRatio = ratio;
   mLayoutNeeded = true;
}

void k2dTextObject::setSize(const Point2F& size)
{
   // Read before the base class stores the new size, or both factors would come out as 1.
   const Point2F old = getPhysics().getSize();
   Parent::setSize(size);
   const F32 widthFactor = rescaleFactor(size.x, old.x);
   const F32 heightFactor = rescaleFactor(size.y, old.y);
   if (std::isfinite(heightFactor))
      mLineHeight *= heightFactor;
   // The line height already widens the glyphs by the height factor, so the ratio takes only what
   // is left. From 40 by 10 to 80 by 20 the line height doubles and the ratio stays; to 80 by 10
   // the ratio doubles instead. An old height of 0 leaves both unchanged.
   const F32 aspectFactor = widthFactor / heightFactor;
   if (std::isfinite(aspectFactor))
      mAspectRatio *= aspectFactor;
   mLayoutNeeded = true;
}

void k2dTextObject::setTextAlign(S32 align)
{
   mTextAlign = align;
   mLayoutNeeded = true;
}

void k2dTextObject::setLineSpacing(F32 spacing)
{
   mLineSpacing = spacing;
   mLayoutNeeded = true;
}

void k2dTextObject::setCharacterSpacing(F32 spacing)
{
   mCharacterSpacing = spacing;
   mLayoutNeeded = true;
}

void k2dTextObject::integrateObject(F32 sceneTime, F32 elapsed)
{
   Parent::integrateObject(sceneTime, elapsed);
   mCursorBlinkTime += elapsed;
   // Flips the cursor between hidden and shown. The time restarts from 0 without carrying the
   // excess over, so one long step flips it once.
   if (mCursorBlinkTime > 0.75f)
   {
      mCursorColour.alpha = mCursorColour.alpha > 0 ? 0.0f : 1.0f;
      mCursorBlinkTime = 0;
   }
}

void k2dTextObject::copyStateTo(SimObject* targetObject)
{
   Parent::copyStateTo(targetObject);
   auto* target = dynamic_cast<k2dTextObject*>(targetObject);
   // With a target of another class, or one not registered, only the base class's state has been
   // copied.
   if (!target || target == this || !target->isRegistered())
      return;
   // Held off so that setFont does not fit the target to its text while the other settings are
   // still the old ones; the real value is copied further down.
   target->mAutoSize = false;
   target->setText(mText);
   target->setFont(mFontName);
   // Assigned directly, since the setters could fit or rescale the target.
   target->mWordWrap = mWordWrap;
   target->mHideOverflow = mHideOverflow;
   target->mTextAlign = mTextAlign;
   target->mLineHeight = mLineHeight;
   target->mAspectRatio = mAspectRatio;
   target->mLineSpacing = mLineSpacing;
   target->mCharacterSpacing = mCharacterSpacing;
   target->mAutoSize = mAutoSize;
   target->mBilinearFilter = mBilinearFilter;
   target->mSnapToInteger = mSnapToInteger;
   target->mNoUnicode = mNoUnicode;
   // Comes after setFont because addFontSize needs the face's name.
   for (const FontSize& entry : mFontSizes)
      target->addFontSize(entry.size);
   target->mLayoutNeeded = true;
}

// --- Stream ------------------------------------------------------------------------

bool k2dTextObject::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   if (k2dStreamBlock::alreadySaved(mTextLastSavePass, savePass))
      return true;
   const std::string text = getTextUtf8();
   // loadStream reads these values in exactly this order, so a change here needs the same change
   // there. The first failed write stops the ones after it.
   bool ok = textBlock.writeHeader(stream) && stream.write(U32(text.size())) &&
             (text.empty() || stream.writeRaw(U32(text.size()), text.data())) && stream.writeString8(mFontName) &&
             stream.write(U32(mFontSizes.size()));
   for (const FontSize& entry : mFontSizes)
      ok = ok && stream.write(entry.size);
   ok = ok && stream.write(mWordWrap) && stream.write(mHideOverflow) && stream.write(mTextAlign) &&
        stream.write(mLineHeight) && stream.write(mAspectRatio) && stream.write(mLineSpacing) &&
        stream.write(mCharacterSpacing) && stream.write(mAutoSize) && stream.write(mBilinearFilter) &&
        stream.write(mSnapToInteger) && stream.write(mNoUnicode);
   if (!ok)
      Con::printWarning("k2dTextObject::saveStream() - Couldn't Save Stream Data!");
   return ok;
}

bool k2dTextObject::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects,
                               U32 flags)
{
   if (!Parent::loadStream(stream, scene, loadedObjects, flags))
      return false;
   // A stream written without the block goes on with the next object.
   const U32 start = stream.tell();
   U32 tag = 0;
   const bool hasBlock = stream.read(&tag) && tag == textBlock.tag();
   // The tag was only peeked at; the position goes back so that readHeader, or the next object's
   // loading, starts where this one did.
   stream.seek(start);
   if (!hasBlock)
      return true;
   U32 version = 0;
   if (!textBlock.readHeader(stream, version))
      return false;

   // All values are read into locals first, so a damaged block leaves the text object's own
   // members as they were.
   U32 textLength = 0;
   std::string text;
   char fontName[256] = {};
   U32 sizeCount = 0;
   std::vector<S32> sizes;
   bool wordWrap = false, hideOverflow = true, autoSize = true, bilinear = false, snap = false, noUnicode = false;
   S32 align = AlignLeft;
   F32 lineHeight = 0, aspectRatio = 0, lineSpacing = 0, characterSpacing = 0;
   // The length is checked against what the stream still holds before any memory is taken for it.
   bool ok = stream.read(&textLength) && textLength <= streamBytesLeft(stream);
   if (ok)
   {
      text.resize(textLength);
      ok = textLength == 0 || stream.readExactly(textLength, &text[0]);
   }
   // Each size takes four bytes, so with 40 bytes left a count above 10 cannot be true.
   ok = ok && k2dReadName(stream, fontName) && stream.read(&sizeCount) && sizeCount <= streamBytesLeft(stream) / 4;
   for (U32 i = 0; ok && i < sizeCount; ++i)
   {
      S32 size = 0;
      ok = stream.read(&size);
      sizes.push_back(size);
   }
   ok = ok && stream.read(&wordWrap) && stream.read(&hideOverflow) && stream.read(&align) &&
        stream.read(&lineHeight) && stream.read(&aspectRatio) && stream.read(&lineSpacing) &&
        stream.read(&characterSpacing) && stream.read(&autoSize) && stream.read(&bilinear) && stream.read(&snap) &&
        stream.read(&noUnicode);
   // appendUtf16 stops at the first zero byte, so a text with one inside would be cut short; such
   // a block is refused.
   if (!ok || std::memchr(text.data(), 0, text.size()))
   {
      textBlock.reportInvalid();
      return false;
   }

   // Stored as they were, without the setters' rescaling or fitting: the
   // scene object's block already gave the object its size.
   mFontName = StringTable::intern(fontName);
   // The name has to be set by now. A size that cannot be made is left out with a warning and the
   // load still succeeds.
   removeAllFontSizes();
   for (S32 size : sizes)
      addFontSize(size);
   mWordWrap = wordWrap;
   mHideOverflow = hideOverflow;
   mTextAlign = align;
   mLineHeight = lineHeight;
   mAspectRatio = aspectRatio;
   mLineSpacing = lineSpacing;
   mCharacterSpacing = characterSpacing;
   mAutoSize = autoSize;
   mBilinearFilter = bilinear;
   mSnapToInteger = snap;
   mNoUnicode = noUnicode;
   mText.clear();
   appendUtf16(text.c_str(), mText);
   mLayout.assign(mText.size() + 2, LayoutRecord{0, 0, 0, 0});
   mCursorIndex = U32(mText.size());
   mLayoutNeeded = true;
   return true;
}
