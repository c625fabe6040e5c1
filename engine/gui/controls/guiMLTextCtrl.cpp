// The markup control's text, its tag scanner and its reflow: lines of text
// runs flowing round placed pictures, with every tag's argument bounded.
// Drawing, hit tests, selection and scrolling are in guiMLTextRender.cpp.
#include "gui/controls/guiMLTextCtrl.h"

#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/unicode.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiControlProfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

DEFINE_SCRIPT_CLASS(GuiMLTextCtrl);

GFont* GuiMLTextCtrl::MarkupFont::get() const
{
   return font.as<GFont>();
}

GuiMLTextCtrl::GuiMLTextCtrl()
{
   // Links and selection take the mouse.
   mActive = true;
}

GuiMLTextCtrl::~GuiMLTextCtrl()
{
   // The view goes before the resources: styles point to entries of mFonts and placements to
   // entries of mBitmaps, so the other order would leave them dangling for a moment.
   emptyView();
   releaseResources();
}

void GuiMLTextCtrl::declareFields()
{
   Parent::declareFields();
   registerField("lineSpacing", TypeS32, fieldOffset(&GuiMLTextCtrl::mLineSpacing));
   registerField("allowColorChars", TypeBool, fieldOffset(&GuiMLTextCtrl::mAllowColorChars));
   registerField("maxChars", TypeS32, fieldOffset(&GuiMLTextCtrl::mMaxChars));
   registerField("deniedSound", TypeAudioProfilePtr, fieldOffset(&GuiMLTextCtrl::mDeniedSound));
   registerField("text", TypeCaseString, fieldOffset(&GuiMLTextCtrl::mInitialText));
}

// ---------------------------------------------------------------------------
// Text

bool GuiMLTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A sound set through the field wins. The cast gives null when no object has this name or it is
   // of another class, and playDeniedSound() then does nothing.
   if (!mDeniedSound.get())
      mDeniedSound = dynamic_cast<AudioProfile*>(Sim::lookupObject("InputDeniedSound"));
   // The field's text is used only while the buffer is empty, so text set before registration
   // isn't overwritten.
   if (mTextBuffer.length() == 0 && mInitialText && *mInitialText)
      setText(mInitialText, U32(std::strlen(mInitialText)));
   return true;
}

void GuiMLTextCtrl::onInspectPostApply()
{
   Parent::onInspectPostApply();
   // Unlike onAdd(), this replaces text that is already there, since the field may just have been
   // edited. An empty field leaves the text alone.
   if (mInitialText && *mInitialText)
      setText(mInitialText, U32(std::strlen(mInitialText)));
}

void GuiMLTextCtrl::setText(const char* text, U32 byteCount)
{
   if (!text)
      text = "";
   // The limit counts bytes of UTF-8, not characters. A negative mMaxChars turns into a huge
   // unsigned number and so in practice sets no limit.
   if (byteCount >= U32(mMaxChars))
      byteCount = U32(mMaxChars);
   // Cut at a whole character: a split sequence would spoil the conversion.
   byteCount = wholeUtf8PrefixLength(text, byteCount);
   mTextBuffer.assignUtf8(std::string(text, byteCount).c_str());
   // Pictures that weren't found get another search with the new text.
   mMissingBitmaps.clear();
   mCursorPosition = 0;
   clearSelection();
   // The layout itself waits for onPreRender(), so several changes before one frame cost a single
   // reflow.
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::addText(const char* text, U32 byteCount, bool reformat)
{
   // A piece of mMaxChars bytes or more is dropped whole, where setText() would cut it.
   if (byteCount >= U32(mMaxChars))
      return;
   mTextBuffer.appendUtf8(std::string(text ? text : "", byteCount).c_str());
   mMissingBitmaps.clear();
   // Without reformat the units are stored but no layout is asked for. A caller can add many
   // pieces this way and let the last call, or forceReflow(), lay them out.
   if (!reformat)
      return;
   mCursorPosition = 0;
   clearSelection();
   mDirty = true;
   scrollToTop();
}

const char* GuiMLTextCtrl::getText() const
{
   return mTextBuffer.length() ? mTextBuffer.utf8Text() : "";
}

const char* GuiMLTextCtrl::getValue()
{
   return getText();
}

void GuiMLTextCtrl::setValue(const char* value)
{
   setText(value, value ? U32(std::strlen(value)) : 0);
}

bool GuiMLTextCtrl::setCursorPosition(S32 position)
{
   // The result is true when the position was clamped or lies at the end, and false when it falls
   // inside the text. With 10 units, -3 gives 0 and true, 10 gives 10 and true, and 4 gives 4 and
   // false.
   const S32 length = S32(mTextBuffer.length());
   if (position < 0)
   {
      mCursorPosition = 0;
      return true;
   }
   if (position >= length)
   {
      mCursorPosition = length;
      return true;
   }
   mCursorPosition = position;
   return false;
}

void GuiMLTextCtrl::forceReflow()
{
   if (!mAwake)
   {
      Con::printError("GuiMLTextCtrl::forceReflow can only be called on visible controls.");
      return;
   }
   // Runs at once instead of waiting for onPreRender(), so the caller can use the new extent right
   // after the call.
   reflow();
}

void GuiMLTextCtrl::playDeniedSound()
{
   AudioProfile* sound = mDeniedSound.get();
   AudioLayer* layer = sound ? audioLayer() : nullptr;
   if (!layer)
      return;
   // A handle of 0 means that no sound was created, so there is nothing to play.
   if (const U32 handle = layer->createSoundFromProfile(sound, nullptr))
      layer->playSoundHandle(handle);
}

// ---------------------------------------------------------------------------
// Life cycle

bool GuiMLTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // onSleep() gave up the fonts and lines, so waking has to lay the text out again.
   mDirty = true;
   return true;
}

void GuiMLTextCtrl::onSleep()
{
   // The same order as in the destructor: first what points to fonts and pictures, then the fonts
   // and pictures.
   emptyView();
   releaseResources();
   mDirty = true;
   Parent::onSleep();
}

void GuiMLTextCtrl::onPreRender()
{
   if (mDirty)
      reflow();
}

void GuiMLTextCtrl::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::onParentResized(oldParentExtent, newParentExtent);
   mDirty = true;
}

void GuiMLTextCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // reflow() itself calls resize() to take on its content height. mResizing stops that call from
   // starting another reflow without end. A sleeping control needs nothing here, as onWake() marks
   // it dirty.
   if (mAwake && !mResizing)
      reflow();
}

void GuiMLTextCtrl::emptyView()
{
   mLines.clear();
   mPlacements.clear();
   mTags.clear();
   mLinks.clear();
   mStyles.clear();
   // The pressed link is one of the entries of mLinks just cleared, so the pointer must go with
   // them, along with the drag state that belongs to it.
   mPressedLink = nullptr;
   mLinkBlocksDrag = false;
}

void GuiMLTextCtrl::releaseResources()
{
   // Handles go one by one before their storage.
   while (!mFonts.empty())
      mFonts.pop_back();
   while (!mBitmaps.empty())
      mBitmaps.pop_back();
}

// ---------------------------------------------------------------------------
// Fonts and pictures named by the markup

const GuiMLTextCtrl::MarkupFont* GuiMLTextCtrl::findFont(const char* face, U32 faceLength, S32 size, bool fromMarkup)
{
   const std::string name(face, faceLength);
   // Fonts stay cached across reflows and text changes until releaseResources(). Styles keep the
   // pointer returned here while later tags add more fonts, so mFonts has to be a container whose
   // elements don't move when it grows.
   for (const MarkupFont& font : mFonts)
      if (font.size == size && font.face == name)
         return &font;
   // The cap holds only for fonts that tags ask for. The profile's own font is tried even when the
   // list is full, since without it reflow() can show nothing. A font already in the list was
   // returned above, so the cap doesn't affect it.
   if (fromMarkup && mFonts.size() >= MaxFonts)
      return nullptr;
   ResourceRef resource;
   // The font layer refuses faces that could name a path outside its cache.
   GFont::findOrCreate(resource, name.c_str(), U32(size), Con::readVariable("$GUI::fontCacheDirectory"), 0);
   if (!resource.isValid())
      return nullptr;
   mFonts.push_back(MarkupFont{name, size, resource});
   return &mFonts.back();
}

namespace
{
   // The picture name from markup as the texture search gets it, its "."
   // segments dropped; "" unless it names a file of the game: no leading
   // '/', no empty or ".." segment, no '\\' and no control character. An empty
   // segment would make the search walk up one folder for each '/'.
   std::string normalisedBitmapName(const std::string& name)
   {
      if (name.empty() || name.size() > GuiMLTextCtrl::MaxBitmapNameBytes || name[0] == '/')
         return std::string();
      for (const char c : name)
         if (c == '\\' || U8(c) < 32)
            return std::string();
      std::string normalised;
      // The bound includes name.size() so that an empty segment after a trailing '/' is seen too.
      // "ui/./logo" becomes "ui/logo", while "ui//logo" and "ui/" are refused. A lone "." leaves
      // nothing and so also ends as "".
      for (size_t start = 0; start <= name.size();)
      {
         const size_t slash = name.find('/', start);
         const size_t end = slash == std::string::npos ? name.size() : slash;
         const std::string segment = name.substr(start, end - start);
         if (segment.empty() || segment == "..")
            return std::string();
         if (segment != ".")
            normalised += (normalised.empty() ? "" : "/") + segment;
         start = end + 1;
      }
      return normalised;
   }
} // namespace

const GuiMLTextCtrl::MarkupBitmap* GuiMLTextCtrl::findBitmap(const char* name, U32 nameLength)
{
   // Cached and missing pictures are both keyed by the normalised name, so "./logo" and "logo"
   // share one entry.
   const std::string wanted = normalisedBitmapName(std::string(name, nameLength));
   if (wanted.empty())
      return nullptr;
   for (const MarkupBitmap& bitmap : mBitmaps)
      if (bitmap.name == wanted)
         return &bitmap;
   // Every reflow meets the same names: one that failed isn't searched for
   // again, nor reported again, until the text changes.
   if (mMissingBitmaps.count(wanted))
      return nullptr;
   TextureRef texture;
   if (!texture.assignNamed(wanted.c_str(), PlainTexture, false))
   {
      mMissingBitmaps.insert(wanted);
      return nullptr;
   }
   // Placements and the blockers' owner keep using this entry during the layout, so mBitmaps must
   // not move its elements when it grows.
   mBitmaps.push_back(MarkupBitmap{wanted, texture});
   return &mBitmaps.back();
}

// ---------------------------------------------------------------------------
// The tag scanner

namespace
{
   struct TagScanner
   {
      const UTF16* text;
      U32 end;  // one past the last unit a tag may use
      // The next unit to read. name() and argument() move it only when they succeed, but a name
      // that matched before its argument failed has moved it, so callers set it back to one past
      // the '<' before trying another tag.
      U32 pos;

      // Matches an ASCII name, letter case ignored.
      bool name(const char* word)
      {
         // Only the text is folded to lower case, so word itself must be given in lower case. It
         // may include the closing ':' or '>', which makes the match cover the whole tag name.
         U32 p = pos;
         for (; *word; ++word, ++p)
         {
            if (p >= end)
               return false;
            UTF16 c = text[p];
            if (c >= 'A' && c <= 'Z')
               c = UTF16(c - 'A' + 'a');
            if (c != UTF16(*word))
               return false;
         }
         pos = p;
         return true;
      }
      // An argument up to the expected stop; not empty, no newline.
      bool argument(UTF16 stop, U32& start, U32& length)
      {
         U32 p = pos;
         // Halts at either ':' or '>' and then asks whether it is the expected one, so an argument
         // can contain neither. In "font:Arial:14>" the call with ':' gives "Arial" and the next,
         // with '>', gives "14".
         while (p < end && text[p] && text[p] != '\n' && text[p] != ':' && text[p] != '>')
            ++p;
         if (p >= end || text[p] != stop || p == pos)
            return false;
         start = pos;
         length = p - pos;
         // Steps over the stop, so that the next argument, or the text after the tag, begins here.
         pos = p + 1;
         return true;
      }
   };

   std::string toUtf8(const UTF16* text, U32 length)
   {
      // The buffer holds one unit per character.
      std::string out;
      char bytes[4];
      // The conversion runs before append() does: it fills bytes and returns how many of them
      // count.
      for (U32 i = 0; i < length; ++i)
         out.append(bytes, oneUTF32toUTF8(text[i], bytes));
      return out;
   }

   S32 boundedNumber(const UTF16* text, U32 length)
   {
      const std::string digits = toUtf8(text, length);
      // strtoll gives 0 for text without a number, stops at the first non-digit ("12px" is 12) and
      // saturates when the number is too long, so the clamp still gets a value on the right side.
      const long long value = std::strtoll(digits.c_str(), nullptr, 10);
      return S32(std::clamp<long long>(value, -GuiMLTextCtrl::MaxTagNumber, GuiMLTextCtrl::MaxTagNumber));
   }

   S32 hexValue(UTF16 c)
   {
      if (c >= '0' && c <= '9')
         return c - '0';
      if (c >= 'a' && c <= 'z')
         return c - 'a' + 10;
      if (c >= 'A' && c <= 'Z')
         return c - 'A' + 10;
      return -1;
   }

   bool readTagColour(const UTF16* text, U32 length, ColorI& colour)
   {
      if (length != 6 && length != 8)
         return false;
      U8 components[4] = {0, 0, 0, 255};
      // Two digits make one component: "ff8000" gives 255, 128 and 0 and keeps the alpha of 255
      // set above. Eight digits replace the alpha as well.
      for (U32 i = 0; i < length / 2; ++i)
         components[i] = U8(hexValue(text[2 * i]) * 16 + hexValue(text[2 * i + 1]));
      colour = ColorI(components[0], components[1], components[2], components[3]);
      return true;
   }

   // The units a tag may span from its '<': at most MaxTagBytes bytes of UTF-8.
   U32 tagWindowEnd(const UTF16* text, U32 start, U32 length)
   {
      U32 bytes = 0;
      U32 p = start;
      for (; p < length; ++p)
      {
         const UTF16 c = text[p];
         // Surrogates count two bytes each, so a pair adds up to the four bytes its character
         // takes in UTF-8.
         bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xd800 && c < 0xe000) ? 2 : 3;
         // The unit that would cross the limit is left out. A tag whose '>' lies beyond this
         // window fails to match and is treated as text.
         if (bytes > GuiMLTextCtrl::MaxTagBytes)
            break;
      }
      return p;
   }
} // namespace

// ---------------------------------------------------------------------------
// Reflow

class GuiMLTextCtrl::Layout
{
public:
   // Layout is one pass over the text. run() cuts it into text and tags; text waits in mPending
   // until flushAtoms() places it in the gaps between pictures, and endLine() turns what was
   // placed into a finished line. firstStyle must already be stored in the control's mStyles,
   // since atoms keep pointers to it.
   Layout(GuiMLTextCtrl& control, MarkupStyle* firstStyle)
      : mControl(control), mText(control.mTextBuffer.utf16Text()), mLength(control.mTextBuffer.length()),
        mStyle(firstStyle)
   {
      mWidth = control.mExtent.x;
      mRightMargin = mWidth;
      // The sentinel: a blocker of no width at the right edge. Every search for a gap ends at it,
      // so the loops need no separate case for a line without pictures.
      mBlockers.push_back(Blocker{mWidth, 0, 0, 8388607});
   }

   S32 run();

private:
   struct Blocker
   {
      // Area taken by a picture. The list runs from left to right with the sentinel last, which
      // lets one walk through it visit the gaps in order.
      S32 x, y;
      S32 width, height;
   };

   MarkupStyle* editableStyle();
   void scanTag(U32& i);
   void addTextAtom(U32 start, U32 length);
   void flushAtoms();
   void placeIntoSpan(S32 span);
   void endLine(U32 index);
   void endLineMovingDown(U32 index);
   void placeBitmap(const MarkupBitmap* bitmap, bool keepClear);
   void clearBlockers();
   bool onlySentinel() const { return mBlockers.size() == 1; }

   GuiMLTextCtrl& mControl;
   const UTF16* mText;
   U32 mLength;
   MarkupStyle* mStyle;
   S32 mWidth = 0;
   S32 mLeftMargin = 0;
   S32 mRightMargin = 0;
   S32 mJustify = GuiControlProfile::LeftJustify;
   S32 mDiv = 0;
   S32 mX = 0;
   S32 mY = 0;
   // An absolute x, not a width; 0 means that text wraps instead of being clipped. It lasts until
   // the line ends or the clip is closed.
   S32 mClipEdge = 0;
   // The lowest edge reached by lines or pictures, as a picture may hang below the last line.
   S32 mContentHeight = 0;
   std::vector<S32> mTabStops;
   U32 mTabIndex = 0;
   MarkupLink* mLink = nullptr;
   // Index in the text where the unfinished line begins.
   U32 mLineStart = 0;
   std::vector<Blocker> mBlockers;
   // Text not placed yet. It is taken from the front, and an atom that is split leaves its rest
   // there.
   std::deque<MarkupAtom> mPending;
   // Atoms of the unfinished line. They have an x already, but their y waits for endLine(), when
   // the tallest font of the line is known.
   std::vector<MarkupAtom> mLineAtoms;
};

GuiMLTextCtrl::MarkupStyle* GuiMLTextCtrl::Layout::editableStyle()
{
   // A style that some atom uses must not change any more, or text already queued would change
   // with it. In "<color:ff0000>a<color:00ff00>b" the second tag makes a copy, so "a" stays red.
   // The copy keeps previous, so <spop> still finds its way back.
   if (mStyle->used)
   {
      MarkupStyle copy = *mStyle;
      copy.used = false;
      mControl.mStyles.push_back(copy);
      mStyle = &mControl.mStyles.back();
   }
   return mStyle;
}

void GuiMLTextCtrl::Layout::addTextAtom(U32 start, U32 length)
{
   // With the margins crossed no place on any line could take the text, so it isn't queued.
   if (mLeftMargin >= mRightMargin)
      return;
   GFont* font = mStyle->font->get();
   // From here on editableStyle() copies this style instead of changing it.
   mStyle->used = true;
   MarkupAtom atom;
   atom.textStart = start;
   atom.len = length;
   atom.style = mStyle;
   atom.link = mLink;
   atom.baseline = font->getBaseline();
   atom.descent = font->getDescent();
   mPending.push_back(atom);
}

void GuiMLTextCtrl::Layout::placeIntoSpan(S32 span)
{
   std::vector<MarkupAtom> placed;
   // Fills one gap of span pixels, starting at mX, from the front of mPending. Without a clip
   // edge, what doesn't fit stays queued for the next gap. The loop condition keeps span - used
   // from going negative before it is cast to unsigned.
   S64 used = 0;
   if (mClipEdge == 0)
   {
      while (!mPending.empty() && used <= span)
      {
         MarkupAtom atom = mPending.front();
         GFont* font = atom.style->font->get();
         const UTF16* start = mText + atom.textStart;
         const U32 fit = font->findWrapIndex(start, atom.len, U32(span - used), true);
         if (fit == 0)
            break;
         // The cut would fall inside a word. If this gap already holds something, the atom waits
         // for the next gap. If it is the first here, the split is accepted, as a word wider than
         // a whole line could otherwise never be placed.
         if (fit < atom.len && start[fit - 1] != ' ' && !placed.empty())
            break;
         atom.width = font->inkWidthWideN(start, fit);
         used += atom.width;
         if (fit < atom.len)
         {
            // Splits the atom: with textStart 10, len 30 and fit 12, units 10 to 21 are placed and
            // the queue keeps textStart 22 and len 18. Style and link are the same in both parts.
            MarkupAtom& rest = mPending.front();
            rest.textStart += fit;
            rest.len -= fit;
            atom.len = fit;
            placed.push_back(atom);
            break;
         }
         placed.push_back(atom);
         mPending.pop_front();
      }
   }
   else
   {
      // Clipped text is cut, not split: whatever doesn't fit is not shown.
      static const UTF16 dots[] = {'.', '.', '.', 0};
      bool outOfRoom = false;
      // Index in placed of the last atom that fitted in full; it can give up its tail for the dots
      // later.
      S32 lastWhole = -1;
      while (!mPending.empty() && used <= span)
      {
         MarkupAtom atom = mPending.front();
         mPending.pop_front();
         GFont* font = atom.style->font->get();
         const UTF16* start = mText + atom.textStart;
         const U32 room = U32(span - used);
         U32 fit = outOfRoom ? 0 : font->findWrapIndex(start, atom.len, room, false);
         if (fit == atom.len && !outOfRoom)
         {
            atom.width = font->inkWidthWideN(start, fit);
            lastWhole = S32(placed.size());
         }
         else
         {
            const U32 dotsWidth = font->inkWidthWideN(dots, 3);
            // The atom doesn't fit whole, so it is measured again with room for the dots held
            // back. With 50 pixels left and dots of 12, the text gets 38.
            if (fit)
               fit = room > dotsWidth ? font->findWrapIndex(start, atom.len, room - dotsWidth, false) : 0;
            if (fit == 0)
            {
               // Not even the dots fit beside some text. The atom stays in the line but empty, and
               // outOfRoom makes the ones after it empty too.
               atom.len = 0;
               atom.width = 0;
               outOfRoom = true;
            }
            else
            {
               atom.len = fit;
               // The clipped atom takes all the room that was left, dots included, so
               // justification finds nothing to spread.
               atom.width = room;
               atom.isClipped = true;
            }
         }
         used += atom.width;
         placed.push_back(atom);
      }
      // An atom got no room for text and dots, so the last whole one is shortened to carry them.
      // Its width stays the same, which keeps the atoms after it in place. If the dots alone would
      // fill it, it is left as it was.
      if (outOfRoom && lastWhole >= 0)
      {
         MarkupAtom& whole = placed[size_t(lastWhole)];
         GFont* font = whole.style->font->get();
         const U32 dotsWidth = font->inkWidthWideN(dots, 3);
         const U32 fit = whole.width > dotsWidth
                            ? font->findWrapIndex(mText + whole.textStart, whole.len, whole.width - dotsWidth, false)
                            : 0;
         if (fit)
         {
            whole.len = fit;
            whole.isClipped = true;
         }
      }
   }
   // Justification works within this gap, not the whole line. With a span of 100 and 60 used,
   // centred text moves by 20 and right-aligned text by 40. Text wider than the span isn't moved
   // left.
   const S64 unused = std::max<S64>(0, S64(span) - used);
   if (mJustify == GuiControlProfile::CenterJustify)
      mX += S32(unused / 2);
   else if (mJustify == GuiControlProfile::RightJustify)
      mX += S32(unused);
   for (MarkupAtom& atom : placed)
   {
      atom.x = mX;
      mX += S32(atom.width);
      mLineAtoms.push_back(atom);
   }
}

void GuiMLTextCtrl::Layout::flushAtoms()
{
   // Places everything queued, starting as many lines as it needs. Tags that change margins,
   // justification or clipping call this first, so that text before the tag is still placed by the
   // old settings.
   bool failedOnce = false;
   while (!mPending.empty())
   {
      // Taken to see whether this line made progress: an atom placed whole shortens the queue, and
      // a split one shortens the front atom.
      const size_t pendingBefore = mPending.size();
      const U32 firstLength = mPending.front().len;
      for (size_t b = 0; b < mBlockers.size() && !mPending.empty(); ++b)
      {
         const Blocker blocker = mBlockers[b];
         if (mX < blocker.x)
         {
            S32 spanEnd = std::min(blocker.x, mRightMargin);
            if (mClipEdge)
               spanEnd = std::min(spanEnd, mClipEdge);
            // The pen has reached the right margin or the clip edge, so gaps further right can't
            // be used on this line either.
            if (spanEnd <= mX)
               break;
            placeIntoSpan(spanEnd - mX);
            // Something is left over, so the pen jumps past the picture to try the gap on its
            // other side.
            if (!mPending.empty())
               mX = std::max(mX, blocker.x + blocker.width);
         }
         else if (mX < blocker.x + blocker.width)
            mX = blocker.x + blocker.width;
      }
      if (mPending.empty())
         break;
      const bool placedNothing = mPending.size() == pendingBefore && mPending.front().len == firstLength;
      if (placedNothing && onlySentinel())
      {
         // The first failure may only mean that the pen stood far right, and the next line starts
         // at the left margin. A second one, with no picture in the way, means that no line can
         // take the text, so it is dropped instead of adding lines for ever.
         if (failedOnce)
         {
            mPending.clear();
            break;
         }
         failedOnce = true;
      }
      // The new line begins at the first unit that wasn't placed.
      endLineMovingDown(mPending.front().textStart);
   }
}

void GuiMLTextCtrl::Layout::endLine(U32 index)
{
   // Clipping covers a single line; the next one wraps again unless a new tag sets an edge.
   mClipEdge = 0;
   MarkupLine line;
   line.y = mY;
   line.textStart = mLineStart;
   line.divStyle = mDiv;
   if (mLineAtoms.empty())
   {
      // With no atoms to measure, the line is as high as the current font, so blank lines still
      // take up space.
      line.height = S32(mStyle->font->get()->getHeight());
      line.len = index > mLineStart ? index - mLineStart : 0;
   }
   else
   {
      const MarkupAtom& last = mLineAtoms.back();
      const U32 end = last.textStart + last.len;
      // The length comes from the last atom placed, so tags between the atoms count as part of the
      // line. The comparison keeps the unsigned subtraction from wrapping.
      line.len = end > mLineStart ? end - mLineStart : 0;
      U32 baseline = 0;
      U32 descent = 0;
      for (const MarkupAtom& atom : mLineAtoms)
      {
         baseline = std::max(baseline, atom.baseline);
         descent = std::max(descent, atom.descent);
      }
      // Fonts of different size share one baseline. With baselines 12 and 20 and descents 3 and 5
      // the line is 25 high, and the smaller text starts 8 below its top.
      line.height = S32(baseline + descent);
      for (MarkupAtom& atom : mLineAtoms)
         atom.y = mY + S32(baseline - atom.baseline);
      line.atoms.swap(mLineAtoms);
      mLineAtoms.clear();
   }
   mX = mLeftMargin;
   mTabIndex = 0;
   mY += line.height;
   mLineStart = index;
   mControl.mLines.push_back(std::move(line));
   // The sentinel, last, always stays.
   for (size_t b = 0; b + 1 < mBlockers.size();)
   {
      // A picture that ends at or above the new line's top no longer narrows it.
      if (mBlockers[b].y + mBlockers[b].height <= mY)
         mBlockers.erase(mBlockers.begin() + S64(b));
      else
         ++b;
   }
   mContentHeight = std::max(mContentHeight, mY);
}

void GuiMLTextCtrl::Layout::endLineMovingDown(U32 index)
{
   // flushAtoms(), placeBitmap() and clearBlockers() repeat this call until there is room, so each
   // call has to move down or remove the pictures.
   const S32 before = mY;
   endLine(index);
   if (mY != before)
      return;
   // A line of no height (a font that claims none): step below every
   // picture at once, so that no loop waits for them for ever.
   for (size_t b = 0; b + 1 < mBlockers.size(); ++b)
      mY = std::max(mY, mBlockers[b].y + mBlockers[b].height);
   mBlockers.erase(mBlockers.begin(), mBlockers.end() - 1);
   mContentHeight = std::max(mContentHeight, mY);
}

void GuiMLTextCtrl::Layout::clearBlockers()
{
   // Adds lines until the pen is below every picture. A line without atoms gets length 0 here,
   // because its end is given as its own start.
   while (!onlySentinel())
      endLineMovingDown(mLineStart);
}

void GuiMLTextCtrl::Layout::placeBitmap(const MarkupBitmap* bitmap, bool keepClear)
{
   const TextureEntry* entry = bitmap->texture.entry();
   const S32 width = S32(entry->bitmapWidth);
   const S32 height = S32(entry->bitmapHeight);
   // A picture wider than the margins is skipped, since the search below would never find a gap
   // for it. For the rest the search ends: once the pictures are passed, the gap is the full
   // distance between the margins.
   if (mLeftMargin >= mRightMargin || width > mRightMargin - mLeftMargin)
      return;
   // This kind of picture starts below all earlier ones instead of beside them.
   if (keepClear)
      clearBlockers();
   for (;;)
   {
      for (size_t b = 0; b < mBlockers.size(); ++b)
      {
         const Blocker blocker = mBlockers[b];
         if (mX < blocker.x)
         {
            const S32 gap = std::min(blocker.x, mRightMargin) - mX;
            if (gap >= width)
            {
               // Justified within the gap: with a gap of 200 and a width of 50 it moves 75 when
               // centred and 150 to the right.
               S32 x = mX;
               if (mJustify == GuiControlProfile::CenterJustify)
                  x += (gap - width) / 2;
               else if (mJustify == GuiControlProfile::RightJustify)
                  x += gap - width;
               mControl.mPlacements.push_back(MarkupBitmapPlacement{x, mY, U32(width), U32(height), bitmap});
               // Inserting before the blocker that ends the gap keeps the list in order from left
               // to right. mX isn't moved, as flushAtoms() steps over the new blocker by itself.
               mBlockers.insert(mBlockers.begin() + S64(b), Blocker{x, mY, width, height});
               mContentHeight = std::max(mContentHeight, mY + height);
               return;
            }
         }
         mX = std::max(mX, blocker.x + blocker.width);
      }
      // No gap at this height, so the search goes on one line further down.
      endLineMovingDown(mLineStart);
   }
}

void GuiMLTextCtrl::Layout::scanTag(U32& i)
{
   // i stands at a '<'. A tag that matches moves i past its '>'; one that is unknown or malformed
   // falls through to the end and is shown as text. Either way i moves on, which run() needs to
   // finish.
   TagScanner scan{mText, tagWindowEnd(mText, i, mLength), i + 1};
   U32 start = 0;
   U32 length = 0;
   const auto done = [&]() { i = scan.pos; };
   const auto argumentText = [&]() { return toUtf8(mText + start, length); };

   if (scan.name("br>"))
   {
      flushAtoms();
      // i has to be past the tag before endLine(), because the new line starts at the index given.
      done();
      endLine(i);
      mDiv = 0;
      return;
   }
   if (scan.name("font:"))
   {
      U32 faceStart = 0;
      U32 faceLength = 0;
      if (scan.argument(':', faceStart, faceLength) && scan.argument('>', start, length))
      {
         const S32 size = boundedNumber(mText + start, length);
         // A size outside 1 to 64 falls through, and the tag appears as text. A font that can't be
         // found is different: the tag disappears and the current font stays.
         if (size >= 1 && size <= 64)
         {
            done();
            const std::string face = toUtf8(mText + faceStart, faceLength);
            if (const MarkupFont* font = mControl.findFont(face.c_str(), U32(face.size()), size, true))
               editableStyle()->font = font;
            return;
         }
      }
   }
   scan.pos = i + 1;
   if (scan.name("tag:") && scan.argument('>', start, length))
   {
      done();
      const S32 id = boundedNumber(mText + start, length);
      // The first tag with an id keeps its position, and later ones with the same id are only
      // reported.
      for (const MarkupTag& tag : mControl.mTags)
         if (tag.id == id)
         {
            Con::printWarning("GuiMLTextCtrl - can't add duplicate line tags!");
            return;
         }
      mControl.mTags.push_back(MarkupTag{id, mY});
      return;
   }
   static const struct
   {
      const char* name;
      ColorI MarkupStyle::*member;
   } colourTags[] = {{"color:", &MarkupStyle::color},
                     {"shadowcolor:", &MarkupStyle::shadowColor},
                     {"linkcolor:", &MarkupStyle::linkColor},
                     {"linkcolorhl:", &MarkupStyle::linkColorHL}};
   // The colon is part of each name, so "linkcolor:" can't match the beginning of "linkcolorhl:".
   // A colour with a wrong number of digits falls through and becomes text.
   for (const auto& tag : colourTags)
   {
      scan.pos = i + 1;
      ColorI colour;
      if (scan.name(tag.name) && scan.argument('>', start, length) && readTagColour(mText + start, length, colour))
      {
         done();
         editableStyle()->*tag.member = colour;
         return;
      }
   }
   scan.pos = i + 1;
   if (scan.name("shadow:"))
   {
      U32 xStart = 0;
      U32 xLength = 0;
      if (scan.argument(':', xStart, xLength) && scan.argument('>', start, length))
      {
         done();
         editableStyle()->shadowOffset =
            Point2I(boundedNumber(mText + xStart, xLength), boundedNumber(mText + start, length));
         return;
      }
   }
   for (const bool keepClear : {false, true})
   {
      scan.pos = i + 1;
      if (scan.name(keepClear ? "bitmapk:" : "bitmap:") && scan.argument('>', start, length))
      {
         // Text before the tag is placed first, so that the picture doesn't push it aside.
         flushAtoms();
         done();
         const std::string name = argumentText();
         // If the picture can't be used the tag is still swallowed, and the text goes on as if it
         // weren't there.
         if (const MarkupBitmap* bitmap = mControl.findBitmap(name.c_str(), U32(name.size())))
            placeBitmap(bitmap, keepClear);
         return;
      }
   }
   static const char* const simpleTags[] = {"spush>", "spop>", "sbreak>", "/a>", "/clip>"};
   for (const char* name : simpleTags)
   {
      scan.pos = i + 1;
      if (!scan.name(name))
         continue;
      done();
      // This compares pointers, which works because name comes from the same array. The branches
      // depend on the order of simpleTags, so a new entry needs its own branch before the last
      // else.
      if (name == simpleTags[0])
      {
         // The copy starts unused, so tags after the push change it in place, while previous leads
         // back to the untouched style.
         MarkupStyle copy = *mStyle;
         copy.used = false;
         copy.previous = mStyle;
         mControl.mStyles.push_back(copy);
         mStyle = &mControl.mStyles.back();
      }
      else if (name == simpleTags[1])
      {
         // With nothing to go back to, the style stays as it is.
         if (mStyle->previous)
            mStyle = mStyle->previous;
      }
      else if (name == simpleTags[2])
      {
         flushAtoms();
         clearBlockers();
      }
      else if (name == simpleTags[3])
      {
         if (mLink)
            mLink->len = i - mLink->textStart;
         mLink = nullptr;
      }
      else
      {
         // Flushed while the edge is still set, so the text inside the tag is clipped and only
         // what follows wraps.
         flushAtoms();
         mClipEdge = 0;
      }
      return;
   }
   scan.pos = i + 1;
   if (scan.name("just:") && scan.argument('>', start, length))
   {
      const std::string how = argumentText();
      // Stays -1 for an unknown word, which makes the tag fall through and show as text.
      S32 justify = -1;
      if (compareStringNoCase(how.c_str(), "left") == 0)
         justify = GuiControlProfile::LeftJustify;
      else if (compareStringNoCase(how.c_str(), "right") == 0)
         justify = GuiControlProfile::RightJustify;
      else if (compareStringNoCase(how.c_str(), "center") == 0)
         justify = GuiControlProfile::CenterJustify;
      if (justify >= 0)
      {
         flushAtoms();
         done();
         mJustify = justify;
         return;
      }
   }
   scan.pos = i + 1;
   if (scan.name("a:") && scan.argument('>', start, length))
   {
      done();
      mControl.mLinks.push_back(MarkupLink());
      // Atoms keep this pointer, so mLinks must not move its elements when later links are added.
      mLink = &mControl.mLinks.back();
      mLink->textStart = i;
      mLink->target = argumentText();
      // Targets that begin with "gamelink" in exactly this letter case aren't underlined.
      mLink->noUnderline = mLink->target.compare(0, 8, "gamelink") == 0;
      return;
   }
   for (const bool left : {true, false})
      for (const bool percent : {false, true})
      {
         scan.pos = i + 1;
         if (!scan.name(left ? "lmargin" : "rmargin") || !scan.name(percent ? "%:" : ":") ||
             !scan.argument('>', start, length))
            continue;
         flushAtoms();
         done();
         S64 value = boundedNumber(mText + start, length);
         if (percent)
            value = value * mWidth / 100;
         if (left)
         {
            // As unsigned numbers negative values are huge, so one test catches both ends: with a
            // width of 640, both 700 and -5 give 639.
            if (U64(value) >= U64(U32(mWidth)))
               value = mWidth - 1;
            const S32 oldMargin = mLeftMargin;
            mLeftMargin = S32(value);
            // A pen still at the old margin is at the start of the line and follows the margin,
            // even to the left. Further along it can only be pushed right, so it doesn't run back
            // over placed text.
            if (mX == oldMargin)
               mX = mLeftMargin;
            mX = std::max(mX, mLeftMargin);
         }
         else
         {
            // May end up at or left of the left margin; addTextAtom() and placeBitmap() then take
            // nothing until the margins are apart again.
            mRightMargin = S32(std::min<S64>(value, mWidth));
            if (mClipEdge)
               mClipEdge = std::min(mClipEdge, mRightMargin);
         }
         return;
      }
   scan.pos = i + 1;
   if (scan.name("clip:") && scan.argument('>', start, length))
   {
      flushAtoms();
      done();
      const S32 width = boundedNumber(mText + start, length);
      // Measured from the pen: at x 40 a width of 100 puts the edge at 140, or at the right margin
      // if that comes first. A width of 0 turns clipping off.
      mClipEdge = width ? std::min(mX + width, mRightMargin) : 0;
      return;
   }
   scan.pos = i + 1;
   if (scan.name("div:") && scan.argument('>', start, length))
   {
      done();
      // endLine() copies this into each line until a newline or <br> resets it, so all lines of a
      // wrapped paragraph share it.
      mDiv = boundedNumber(mText + start, length);
      return;
   }
   scan.pos = i + 1;
   if (scan.name("tab:") && scan.argument('>', start, length))
   {
      done();
      mTabStops.clear();
      const std::string list = argumentText();
      const char* p = list.c_str();
      // Each tag replaces the whole list. strtoll stops at the comma by itself and strchr finds
      // where the next number begins, so "50,120" gives 50 and 120. Entries beyond MaxTabStops are
      // ignored.
      while (*p && mTabStops.size() < MaxTabStops)
      {
         const long long value = std::strtoll(p, nullptr, 10);
         mTabStops.push_back(S32(std::clamp<long long>(value, -MaxTagNumber, MaxTagNumber)));
         p = std::strchr(p, ',');
         if (!p)
            break;
         ++p;
      }
      return;
   }
   // No tag: the '<' begins ordinary text.
   U32 end = i + 1;
   // Starting after the '<' puts at least that unit into the atom, so the scan can't stick at a
   // tag that doesn't match.
   while (end < mLength && mText[end] != '\t' && mText[end] != '<' && mText[end] != '\n')
      ++end;
   addTextAtom(i, end - i);
   i = end;
}

S32 GuiMLTextCtrl::Layout::run()
{
   U32 i = 0;
   while (i < mLength)
   {
      const UTF16 c = mText[i];
      if (c == '\n')
      {
         flushAtoms();
         // The newline itself counts as the first unit of the next line: in "a\nb" the first line
         // is unit 0, and the second starts at 1 with length 2.
         endLine(i);
         mDiv = 0;
         ++i;
      }
      else if (c == '\t')
      {
         // Queued text has to be placed first, as only then does mX show where the tab starts
         // from. A tab doesn't move the pen left, and one beyond the listed stops adds no space.
         flushAtoms();
         if (mTabIndex < mTabStops.size())
            mX = std::max(mX, mTabStops[mTabIndex]);
         ++mTabIndex;
         ++i;
      }
      else if (c == '<')
         scanTag(i);
      else
      {
         U32 end = i + 1;
         while (end < mLength && mText[end] != '\t' && mText[end] != '<' && mText[end] != '\n')
            ++end;
         addTextAtom(i, end - i);
         i = end;
      }
   }
   flushAtoms();
   // Runs even for empty text, so there is at least one line, and text without a newline at its
   // end is finished too.
   endLine(mLength);
   return mContentHeight;
}

void GuiMLTextCtrl::reflow()
{
   // Clears only the layout; fonts and pictures stay cached for this pass.
   emptyView();
   // Cleared before the early returns, so a control without a usable font isn't laid out again on
   // every frame.
   mDirty = false;
   GuiControlProfile* profile = getProfile();
   if (!profile || !profile->mFontType)
      return;
   const MarkupFont* font =
      findFont(profile->mFontType, U32(std::strlen(profile->mFontType)), profile->mFontSize, false);
   if (!font)
      return;
   MarkupStyle first;
   first.font = font;
   first.color = profile->mFontColor;
   first.shadowColor = profile->mFontColor;
   first.linkColor = profile->mFontColors[4];
   first.linkColorHL = profile->mFontColors[5];
   // Stored before the layout starts, because Layout and its atoms point to the stored copy and
   // not to the local one.
   mStyles.push_back(first);

   Layout layout(*this, &mStyles.back());
   const S32 height = layout.run();

   mResizing = true;
   // Only the height follows the content; the width is what the lines were wrapped to.
   resize(mPosition, Point2I(mExtent.x, height));
   mResizing = false;
   if (!isRegistered())
      return;
   char width[16];
   char heightText[16];
   std::snprintf(width, sizeof(width), "%d", mExtent.x);
   std::snprintf(heightText, sizeof(heightText), "%d", height);
   if (isMethod("onResize"))
      Con::callScriptMethod(this, 3, "onResize", width, heightText);
   // Asked again because the script called above may have unregistered the control.
   if (isRegistered())
      scrollCursorIntoView();
}

// ---------------------------------------------------------------------------
// Markup stripped for plain display

std::string GuiMLTextCtrl::stripControlChars(const char* source)
{
   std::string out;
   if (!source)
      return out;
   const UnicodeTextBuffer buffer(source);
   const UTF16* text = buffer.utf16Text();
   const U32 length = buffer.length();
   U32 i = 0;
   const auto copyUnits = [&](U32 from, U32 to) { out += toUtf8(text + from, to - from); };
   while (i < length)
   {
      const UTF16 c = text[i];
      // Newlines and tabs go too, with nothing in their place: "a\nb" becomes "ab".
      if (c < 32)
      {
         ++i;
         continue;
      }
      if (c != '<')
      {
         U32 end = i + 1;
         while (end < length && text[end] >= 32 && text[end] != '<')
            ++end;
         copyUnits(i, end);
         i = end;
         continue;
      }
      // Uses the same scanner and window as the layout, so a tag too long for one is too long for
      // the other.
      TagScanner scan{text, tagWindowEnd(text, i, length), i + 1};
      U32 start = 0;
      U32 argLength = 0;
      bool removed = false;
      // Only the form is checked here, so a size that the layout would refuse is still removed.
      if (scan.name("font:"))
         removed = scan.argument(':', start, argLength) && scan.argument('>', start, argLength);
      static const char* const argumentTags[] = {"tag:",     "bitmap:",   "just:left>", "just:right>",
                                                 "just:center>", "a:",    "lmargin:",   "lmargin%:",
                                                 "rmargin:", "rmargin%:", "clip:",      "div:",
                                                 "tab:"};
      static const char* const plainTags[] = {"spush>", "spop>", "sbreak>", "/a>", "/clip>"};
      for (const char* name : plainTags)
      {
         if (removed)
            break;
         scan.pos = i + 1;
         removed = scan.name(name);
      }
      for (const char* name : argumentTags)
      {
         if (removed)
            break;
         scan.pos = i + 1;
         if (!scan.name(name))
            continue;
         const size_t nameLength = std::strlen(name);
         // An entry ending in '>' is a complete tag. The others need an argument up to the '>',
         // and without one the text is kept.
         removed = name[nameLength - 1] == '>' || scan.argument('>', start, argLength);
      }
      if (!removed)
      {
         scan.pos = i + 1;
         removed = scan.name("color:") && scan.argument('>', start, argLength) && argLength == 6;
      }
      if (removed)
      {
         // Only the tag goes; text between an opening and a closing tag stays.
         i = scan.pos;
         continue;
      }
      U32 end = i + 1;
      // Not a tag listed here, so the '<' is copied along with the text after it, up to the next
      // '<' or control character.
      while (end < length && text[end] >= 32 && text[end] != '<')
         ++end;
      copyUnits(i, end);
      i = end;
   }
   return out;
}
