// The tab book: tab lengths and rows (balanced, wrapping only after a tab),
// the strip and page rectangles per side, page selection and the children
// that are not pages, hover and clicks, and tabs drawn from 28 pieces or as
// plain fills; the tab page's drawing, clicks and caption changes.
#include "gui/containers/guiTabBookCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiWindowCtrl.h"
#include "gui/core/guiActiveEditor.h"
#include "gui/core/guiDefaultRender.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>

// Shows one of several pages at a time, with their tabs in a strip along one side of the book.
// layoutTabs turns the page list, captions and extent into the strip, the page rectangle and one
// rectangle per tab; placePages then gives the children the page rectangle, while drawing and
// mouse handling read the tab rectangles. Pages enter the list through onChildAdded and leave it
// through forgetPage, which also keeps the active and hovered pages valid. A caption change
// invalidates the book, and invalidating lays the tabs out again.
DEFINE_SCRIPT_CLASS(GuiTabPageCtrl);
DEFINE_SCRIPT_CLASS(GuiTabBookCtrl);

namespace
{
const EnumNameTable::Entry tabPositionEntries[] = {
   {GuiTabBookCtrl::AlignTop, "Top"},
   {GuiTabBookCtrl::AlignLeft, "Left"},
   {GuiTabBookCtrl::AlignBottom, "Bottom"},
   {GuiTabBookCtrl::AlignRight, "Right"},
};
const EnumNameTable tabPositionTable = {S32(countOf(tabPositionEntries)), tabPositionEntries};

// True where tabs run down an edge, so that their length is measured in y and their thickness in
// x.
bool alongSide(S32 position)
{
   return position == GuiTabBookCtrl::AlignLeft || position == GuiTabBookCtrl::AlignRight;
}
} // namespace

// ---------------------------------------------------------------------------
// Tab page

GuiTabPageCtrl::GuiTabPageCtrl()
{
   // Only a starting size: the book resizes the page to its page rectangle when the page is added.
   mExtent = Point2I(100, 200);
   mActive = true;
   mIsContainer = true;
   mInitialText = StringTable::intern("TabPage", true);
}

// Goes straight to GuiControl, bypassing any drawing Parent may add. The caption is drawn on the
// tab by the book's renderTab.
void GuiTabPageCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControl::renderControl(offset, updateRect);
}

// Passes the press on to the control under the mouse. The hit can be the page itself, and without
// that test the call would repeat endlessly.
void GuiTabPageCtrl::onMouseDown(const GuiEventInfo& event)
{
   invalidate();
   GuiControl* hit = findHitControl(toLocalCoords(event.mousePoint));
   if (hit && hit != this)
      hit->onMouseDown(event);
}

// Makes the page the editor's only selection, yet returns false in every case, so the press is not
// reported as handled.
bool GuiTabPageCtrl::onEditorMouseDown(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor)
{
   if (GuiActiveEditor* active = GuiActiveEditor::active())
      active->selectOnly(this);
   return false;
}

// Remembers the stop it finds as the page's first responder. If the search started inside the page
// and found nothing more, the first responder is cleared; if it started elsewhere and found
// nothing, the old one stays.
GuiControl* GuiTabPageCtrl::nextTabStop(GuiControl* from, bool firstCall)
{
   GuiControl* found = tabStopInside(this, from, firstCall, true);
   if (found || containsControl(from))
      mFirstResponder = found;
   return found;
}

// The same search run backward, with the same rule for the first responder.
GuiControl* GuiTabPageCtrl::previousTabStop(GuiControl* from, bool firstCall)
{
   GuiControl* found = tabStopInside(this, from, firstCall, false);
   if (found || containsControl(from))
      mFirstResponder = found;
   return found;
}

// The tab's length depends on the caption, so the parent is invalidated rather than just the page;
// a book answers by running layoutTabs.
void GuiTabPageCtrl::setText(const char* text)
{
   Parent::setText(text);
   // While a declaration assigns the fields there is no parent yet.
   if (GuiControl* parent = getParent())
      parent->invalidate();
}

// ---------------------------------------------------------------------------
// Tab book

GuiTabBookCtrl::GuiTabBookCtrl()
{
   mExtent = Point2I(400, 300);
   mIsContainer = true;
   // Saves early reallocations and is not a limit on the number of pages.
   mPages.reserve(12);
}

void GuiTabBookCtrl::declareFields()
{
   Parent::declareFields();
   registerFieldArray("TabPosition", TypeEnum, fieldOffset(&GuiTabBookCtrl::mTabPosition), 1, &tabPositionTable);
   registerField("TabHeight", TypeS32, fieldOffset(&GuiTabBookCtrl::mTabHeight));
   registerField("TabMargin", TypeS32, fieldOffset(&GuiTabBookCtrl::mTabMargin));
   registerField("MinTabWidth", TypeS32, fieldOffset(&GuiTabBookCtrl::mMinTabWidth));
}

// The margin counts once at each end and the minimum applies last. With margin 7 and minimum 64, a
// 40 pixel caption gives 54 and so 64, while a 60 pixel caption gives 74. Without a profile, font
// or caption, mEmptyCaptionTabWidth stands in for the text width.
S32 GuiTabBookCtrl::tabLength(GuiTabPageCtrl* page) const
{
   const GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   const char* caption = page->getText();
   const S32 textWidth = font && caption[0] ? S32(font->textWidth(caption)) : mEmptyCaptionTabWidth;
   return std::max(textWidth + 2 * mTabMargin, mMinTabWidth);
}

// Shares the line's spare room equally among the tabs from first up to, but not including, end.
// Three tabs of 100 in a room of 400 grow by 33 each and start at 0, 133 and 266; the pixel lost
// in the division stays free at the end. A lone tab longer than the room gets a negative growth:
// 450 in 400 is cut to 400.
void GuiTabBookCtrl::balanceRow(U32 first, U32 end, S32 room, bool across)
{
   // An empty range would otherwise divide by zero below.
   if (end <= first)
      return;
   S32 used = 0;
   for (U32 i = first; i < end; ++i)
      used += across ? mPages[i].tab.extent.x : mPages[i].tab.extent.y;
   const S32 count = S32(end - first);
   const S32 growth = (room - used) / count;
   for (U32 i = first; i < end; ++i)
   {
      // Each tab moves by the growth of all the tabs before it, which keeps the line free of gaps
      // and overlaps.
      const S32 before = S32(i - first) * growth;
      RectI& tab = mPages[i].tab;
      if (across)
      {
         tab.point.x += before;
         tab.extent.x += growth;
      }
      else
      {
         tab.point.y += before;
         tab.extent.y += growth;
      }
   }
}

// Places the tabs line by line, then derives the strip and page rectangles from the number of
// lines. In a 400 by 300 book with tabs on top and a height of 24, three tabs of 150 wrap before
// the third: the first two are stretched to 200 each, the third starts the second line at y 24,
// and the page rectangle is 400 by 252 from y 48. Without pages or with no tab height, the earlier
// rectangles stay.
void GuiTabBookCtrl::layoutTabs()
{
   if (mPages.empty() || mTabHeight <= 0)
      return;
   const S32 width = mExtent.x;
   const S32 height = mExtent.y;
   const S32 thickness = mTabHeight;
   const bool side = alongSide(mTabPosition);
   const S32 room = side ? height : width;
   // line counts rows from the book's outer edge inward, run is the pixel offset along the current
   // line, column the tab's index in it.
   S32 line = 0;
   S32 run = 0;
   S32 column = 0;
   U32 lineStart = 0;
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      GuiTabPageCtrl* page = mPages[i].page.getAs<GuiTabPageCtrl>();
      // An entry whose page no longer exists still takes the minimum length, until forgetPage
      // drops it.
      const S32 length = page ? tabLength(page) : mMinTabWidth;
      // A tab wraps only after another: a tab longer than the whole book
      // stays alone on its line, and no line is ever empty.
      if (run + length > room && i > lineStart)
      {
         // Only a line that has been wrapped is stretched; the last line keeps its natural
         // lengths.
         balanceRow(lineStart, i, room, !side);
         ++line;
         run = 0;
         column = 0;
         lineStart = i;
      }
      TabEntry& entry = mPages[i];
      entry.row = line;
      entry.column = column++;
      switch (mTabPosition)
      {
      case AlignBottom:
         // The first line touches the outer edge and later ones lie further in: at height 300 and
         // thickness 24 they start at 276 and 252.
         entry.tab = RectI(run, height - (line + 1) * thickness, length, thickness);
         break;
      case AlignLeft:
         entry.tab = RectI(line * thickness, run, thickness, length);
         break;
      case AlignRight:
         entry.tab = RectI(width - (line + 1) * thickness, run, thickness, length);
         break;
      default:
         entry.tab = RectI(run, line * thickness, length, thickness);
         break;
      }
      run += length;
   }
   // line is the index of the last line, so the strip is one thickness deeper than line times
   // thickness. The page rectangle takes what remains.
   const S32 band = (line + 1) * thickness;
   switch (mTabPosition)
   {
   case AlignBottom:
      mTabRect = RectI(0, height - band, width, band);
      mPageRect = RectI(0, 0, width, height - band);
      break;
   case AlignLeft:
      mTabRect = RectI(0, 0, band, height);
      mPageRect = RectI(band, 0, width - band, height);
      break;
   case AlignRight:
      mTabRect = RectI(width - band, 0, band, height);
      mPageRect = RectI(0, 0, width - band, height);
      break;
   default:
      mTabRect = RectI(0, 0, width, band);
      mPageRect = RectI(0, band, width, height - band);
      break;
   }
}

// Needs mPageRect from layoutTabs. The flag stops the children's resizes from coming back through
// onChildResized and starting this walk again.
void GuiTabBookCtrl::placePages()
{
   mPlacingPages = true;
   walkChildren([this](GuiControl* child) { child->resize(mPageRect.point, mPageRect.extent); });
   mPlacingPages = false;
}

void GuiTabBookCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // The Parent call can end with the book removed, in which case nothing more is laid out.
   if (isRemoved())
      return;
   // The tabs come first, since the number of lines decides the page rectangle that placePages
   // hands out.
   layoutTabs();
   placePages();
}

// A page that changes size by itself is put back into the page rectangle.
void GuiTabBookCtrl::onChildResized(GuiControl* child)
{
   // Placing a page can add a row, which moves every page placed before.
   if (mPlacingPages)
      return;
   layoutTabs();
   placePages();
}

// This is how a new caption reaches the tab lengths. layoutTabs must not invalidate in turn, or
// the two would call each other without end. The pages are not resized here.
void GuiTabBookCtrl::invalidate()
{
   Parent::invalidate();
   layoutTabs();
}

bool GuiTabBookCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = getProfile();
   // The pieces have to be cut before they can be counted. The flag only says that there are some;
   // the drawing code checks for the number it needs.
   profile->buildBitmapArray();
   mHasBitmap = !profile->bitmapArrayRects().isEmpty();
   return true;
}

// Notices changes to these three values by comparing them with those of the last layout, and
// returns early in the usual case.
void GuiTabBookCtrl::onPreRender()
{
   if (mTabPosition == mLastTabPosition && mTabHeight == mLastTabHeight &&
       mEmptyCaptionTabWidth == mLastEmptyCaptionTabWidth)
      return;
   mLastTabPosition = mTabPosition;
   mLastTabHeight = mTabHeight;
   mLastEmptyCaptionTabWidth = mEmptyCaptionTabWidth;
   layoutTabs();
   // The size is unchanged, but resize also places the pages, which must follow when the strip
   // moves or changes depth.
   resize(mPosition, mExtent);
}

// Reached from both removeMember and onChildRemoved; a second call for the same child finds no
// entry and changes nothing more. When the active page goes, the first remaining one becomes
// active, or none if the list is empty.
void GuiTabBookCtrl::forgetPage(GuiControl* child)
{
   for (auto it = mPages.begin(); it != mPages.end(); ++it)
      if (it->page.get() == child)
      {
         // Erasing invalidates the iterator, so the loop has to end here.
         mPages.erase(it);
         break;
      }
   if (mActivePage.get() == child)
      mActivePage = nullptr;
   if (mHoverPage.get() == child)
      mHoverPage = nullptr;
   if (mPages.empty())
      mActivePage = nullptr;
   else if (!mActivePage)
      mActivePage = mPages.front().page.get();
}

void GuiTabBookCtrl::removeMember(SimObject* object)
{
   Parent::removeMember(object);
   if (GuiControl* child = dynamic_cast<GuiControl*>(object))
      forgetPage(child);
}

void GuiTabBookCtrl::onChildRemoved(GuiControl* child)
{
   forgetPage(child);
}

// A tab page gets an entry and becomes the selected page. Any other control is taken out of the
// book again and handed to the active page or, without one, to the book's parent.
void GuiTabBookCtrl::onChildAdded(GuiControl* child)
{
   if (GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(child))
   {
      TabEntry entry;
      entry.page = page;
      mPages.push_back(entry);
      // The new tab can open another line and shrink the page rectangle, so the layout runs before
      // the page is sized.
      layoutTabs();
      page->resize(mPageRect.point, mPageRect.extent);
      // Selects the page only if it is registered and still belongs to this book after the resize.
      if (page->isRegistered() && page->getGroup() == this)
         selectPage(page);
      return;
   }
   Con::printWarning("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page");
   // Lets the last step check that the child still exists after it has been taken out.
   SafeObjectPtr held(child);
   removeMember(child);
   if (GuiTabPageCtrl* active = activePage())
   {
      active->addObject(child);
      return;
   }
   Con::printWarning("GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership of new child "
                     "control to, placing on parent");
   if (GuiControl* parent = getParent())
      if (held.get())
         parent->addObject(child);
}

// Shows the given page and hides the rest in list order. The script callback runs in the middle:
// with the second of three pages chosen, the first is already hidden and the third is hidden only
// afterwards.
void GuiTabBookCtrl::selectPage(GuiTabPageCtrl* page)
{
   // Snapshot: the callback may add, remove or delete pages.
   std::vector<SafeObjectPtr> pages;
   for (const TabEntry& entry : mPages)
      pages.push_back(entry.page);
   for (const SafeObjectPtr& held : pages)
   {
      GuiTabPageCtrl* each = held.getAs<GuiTabPageCtrl>();
      if (!each)
         continue;
      if (each == page)
      {
         mActivePage = page;
         page->setVisible(true);
         // The script receives the page's caption, not its object.
         if (isRegistered() && isMethod("onTabSelected"))
            Con::callScriptMethod(this, 2, "onTabSelected", page->getText());
      }
      else
         each->setVisible(false);
      // The callback may have removed the book, so its members must not be used any further.
      if (isRemoved())
         return;
   }
}

// Compares captions without regard to case. If several pages share the caption, each is selected
// in turn and the last one stays shown. The list is copied because selectPage can run script that
// changes it.
void GuiTabBookCtrl::selectPageName(const char* caption)
{
   std::vector<SafeObjectPtr> pages;
   for (const TabEntry& entry : mPages)
      pages.push_back(entry.page);
   for (const SafeObjectPtr& held : pages)
   {
      GuiTabPageCtrl* page = held.getAs<GuiTabPageCtrl>();
      if (!page)
         continue;
      if (compareStringNoCase(page->getText(), caption) == 0)
         selectPage(page);
      else
         page->setVisible(false);
      if (isRemoved())
         return;
   }
}

// Returns null, with the page deleted, if registration fails. The page is registered before it is
// added, which onChildAdded requires before it selects a page.
GuiTabPageCtrl* GuiTabBookCtrl::addNewPage()
{
   GuiTabPageCtrl* page = new GuiTabPageCtrl();
   page->assignFieldValue(StringTable::intern("profile"), nullptr, "GuiTabPageProfile");
   if (!page->addToSimulation())
   {
      delete page;
      return nullptr;
   }
   // Built from both ids, hence after registration: book 1500 and page 1502 give
   // TabBookPage1500_1502.
   const std::string name = "TabBookPage" + std::to_string(getId()) + "_" + std::to_string(page->getId());
   page->assignName(name.c_str());
   addObject(page);
   return page;
}

// Takes a point in the book's own coordinates. The guard matches the one in layoutTabs, where the
// tab rectangles are left as they were.
GuiTabPageCtrl* GuiTabBookCtrl::tabAt(const Point2I& point) const
{
   if (mPages.empty() || mTabHeight <= 0)
      return nullptr;
   for (const TabEntry& entry : mPages)
      if (entry.tab.containsPoint(point))
         return entry.page.getAs<GuiTabPageCtrl>();
   return nullptr;
}

void GuiTabBookCtrl::onMouseDown(const GuiEventInfo& event)
{
   const Point2I point = toLocalCoords(event.mousePoint);
   if (!mTabRect.containsPoint(point))
      return;
   // The strip can have free space after its last tab; a press there selects nothing.
   if (GuiTabPageCtrl* page = tabAt(point))
      selectPage(page);
}

void GuiTabBookCtrl::onMouseMove(const GuiEventInfo& event)
{
   const Point2I point = toLocalCoords(event.mousePoint);
   // Over a free part of the strip tabAt returns null, which clears the hover.
   if (mTabRect.containsPoint(point))
      mHoverPage = tabAt(point);
   Parent::onMouseMove(event);
}

void GuiTabBookCtrl::onMouseLeave(const GuiEventInfo& event)
{
   mHoverPage = nullptr;
}

// In the editor a press on a tab switches pages and counts as handled. If the book is the editor's
// current container, the selection moves on to the active page, which by then is the one just
// pressed.
bool GuiTabBookCtrl::onEditorMouseDown(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor)
{
   GuiActiveEditor* active = GuiActiveEditor::active();
   if (!active)
      return false;
   bool handled = false;
   if (GuiTabPageCtrl* page = tabAt(toLocalCoords(event.mousePoint)))
   {
      selectPage(page);
      handled = true;
   }
   if (active->currentContainer() == this && activePage())
      active->selectOnly(activePage());
   return handled;
}

// The active look wins over the hovered one. Without enough bitmap pieces the tab is a plain fill
// in the profile's matching colour, and without a font it carries no caption.
void GuiTabBookCtrl::renderTab(const Point2I& offset, const TabEntry& entry, GuiTabPageCtrl* page)
{
   GuiControlProfile* profile = getProfile();
   const RectI tab(offset + entry.tab.point, entry.tab.extent);
   const bool active = page == activePage();
   const bool hovered = page == mHoverPage.get();
   const bool side = alongSide(mTabPosition);
   if (mHasBitmap && profile->bitmapArrayRects().count() >= 9)
   {
      // Sets 1-3: top or bottom tabs active, plain, hovered; 4-6 the same at the sides.
      S32 set = active ? 1 : (hovered ? 3 : 2);
      // An active tab at the side uses set 4, a hovered one set 6.
      if (side)
         set += 3;
      // The caption of the tab drawn before leaves the font colour as modulation, which would tint
      // this tab's bitmap.
      DGL::resetDrawModulation();
      drawBitmapBar(tab, set, *profile);
   }
   else
      DGL::fillRect(tab, active ? profile->mFillColor : (hovered ? profile->mFillColorHL : profile->mFillColorNA));

   GFont* font = profile->getFont();
   if (!font)
      return;
   DGL::setModulationColor(profile->mFontColor);
   const char* caption = page->getText();
   const S32 textWidth = S32(font->textWidth(caption));
   const S32 fontHeight = S32(font->getHeight());
   // The space along the text's direction. With 120 pixels and a 80 pixel caption, right
   // justification shifts by 40 and centring by 20; a caption that does not fit starts at the
   // tab's beginning. At the sides the text is turned, so its x also includes the font height: a
   // 24 pixel tab and a 14 pixel font give 14 + 5 = 19, before the profile's offset.
   const S32 run = side ? tab.extent.y : tab.extent.x;
   S32 shift = 0;
   if (run > textWidth)
   {
      if (profile->mJustify == GuiControlProfile::RightJustify)
         shift = run - textWidth;
      else if (profile->mJustify == GuiControlProfile::CenterJustify)
         shift = (run - textWidth) / 2;
   }
   // A font taller than the tab overhangs it equally on both sides.
   if (side)
      DGL::drawTextUtf8(font,
                        Point2I(tab.point.x + profile->mTextOffset.x + fontHeight + (tab.extent.x - fontHeight) / 2,
                                tab.point.y + profile->mTextOffset.y + shift),
                        caption, profile->mFontColors, 9, -90.0f);
   else
      DGL::drawTextUtf8(font,
                        Point2I(tab.point.x + profile->mTextOffset.x + shift,
                                tab.point.y + profile->mTextOffset.y + (tab.extent.y - fontHeight) / 2),
                        caption, profile->mFontColors);
}

// Paints from back to front: the background over the whole book, the tabs, then the children.
void GuiTabBookCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   ColorI saved;
   DGL::getDrawModulation(&saved);
   DGL::resetDrawModulation();
   GuiControlProfile* profile = getProfile();
   const RectI whole(offset, mExtent);
   // Piece 19 exists only when there are at least 20.
   if (mHasBitmap && profile->bitmapArrayRects().count() >= 20)
      drawBitmapBorderFilledAt(whole, 19, *profile);
   else
      DGL::fillRect(whole, profile->mFillColor);
   for (const TabEntry& entry : mPages)
      if (GuiTabPageCtrl* page = entry.page.getAs<GuiTabPageCtrl>())
         renderTab(offset, entry, page);
   renderChildren(offset, updateRect);
   // The tabs leave the font colour set, so the caller's modulation is put back.
   DGL::setModulationColor(saved);
}
