// The pop-up menu: entries and schemes, filling from an enumerated field,
// opening the list below, below shortened or above the control (reversed on
// request), closing with its callbacks, the companion list and background,
// drawing of the closed control and of the list's rows, and the Ex variant.
#include "gui/controls/guiPopUpMenuCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiDefaultRender.h"
#include "gui/core/guiEventInfo.h"
#include "platform/keyCodes.h"
#include "platform/numberText.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

// Adds run the menu through one cycle: entries are stored in a vector, onAction copies them into a
// fresh text list inside a scroll control on a background, and forceClose turns the list's
// selected row back into an entry index, reports it and deletes the three companions.
// mSelectedIndex holds the choice between openings and indexes the entry vector, so code that
// reorders entries has to move it along. mListOpen guards both ends, and mReverseBase records
// whether rows run backwards. Script callbacks can change or delete almost anything, so state is
// copied before them and registration is checked again after them.
DEFINE_SCRIPT_CLASS(GuiPopUpMenuCtrl);
DEFINE_SCRIPT_CLASS(GuiPopUpMenuCtrlEx);

namespace
{
const ColorI popUpBlack(0, 0, 0, 255);

// The widths of the fields of a text with two or more tab-separated fields:
// field 0 runs to the first tab, field 1 to the next tab or the end.
bool splitTwoFields(const char* text, U32& firstLength, const char*& second, U32& secondLength)
{
   // The results point into the given text and nothing is copied or terminated, so callers draw by
   // length. "Name\t12\tx" gives firstLength 4 and a second field "12" of length 2; the third
   // field is ignored. Without a tab the outputs stay unset and must not be read.
   const char* tab = std::strchr(text, '\t');
   if (!tab)
      return false;
   firstLength = U32(tab - text);
   second = tab + 1;
   const char* next = std::strchr(second, '\t');
   secondLength = next ? U32(next - second) : U32(std::strlen(second));
   return true;
}
} // namespace

// ---------------------------------------------------------------------------
// The open list

GuiPopupTextListCtrl::GuiPopupTextListCtrl(GuiPopUpMenuCtrl* owner) : mOwner(owner) {}

void GuiPopupTextListCtrl::onMouseUp(const GuiEventInfo& event)
{
   // The list's own onMouseDown is empty, so the base class's press handling runs here, on
   // release. The row under the pointer has to be selected before forceClose, which reads the
   // selected cell to find the choice.
   GuiTextListCtrl::onMouseDown(event);
   if (GuiPopUpMenuCtrl* popup = owner())
      popup->forceClose();
}

bool GuiPopupTextListCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   if (event.modifier == 0)
   {
      if (event.keyCode == KeyCode::Return)
      {
         if (GuiPopUpMenuCtrl* popup = owner())
            popup->forceClose();
         return true;
      }
      if (event.keyCode == KeyCode::Escape)
      {
         // Clearing the selected cell is what makes this a cancel: forceClose reads row -1, sets
         // the choice to -1 and calls "onCancel". Return differs only in leaving the selected cell
         // as it is.
         mSelectedCell = Point2I(-1, -1);
         if (GuiPopUpMenuCtrl* popup = owner())
            popup->forceClose();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiPopupTextListCtrl::onSelect(S32 column, S32 row)
{
   GuiPopUpMenuCtrl* popup = owner();
   // Two cases stay silent: a list that is not registered yet, as while onAction builds it and
   // marks the current choice, and a list being closed by a press on the background.
   if (!isRegistered() || (popup && popup->isBackgroundCancel()))
      return;
   if (isMethod("onSelect"))
   {
      char columnText[16];
      char rowText[16];
      formatIntText(column, columnText);
      formatIntText(row, rowText);
      Con::callScriptMethod(this, 3, "onSelect", columnText, rowText);
   }
   // The registration is tested a second time because the script method just called may have
   // removed this list.
   if (isRegistered() && mCommand && *mCommand)
      Con::evaluateText(mCommand, false, nullptr);
}

void GuiPopupTextListCtrl::drawRowContents(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver,
                                           S32 textIndent)
{
   GuiPopUpMenuCtrl* popup = owner();
   GuiControlProfile* profile = getProfile();
   GFont* font = rowFont();
   // Rows appended to the list and entries of the owner are separate stores, so the row index is
   // checked against the list and the entry is then looked up by the row's id.
   if (!popup || !profile || !font || cell.y < 0 || cell.y >= S32(rowCount()))
      return;
   const Entry& row = mRows[cell.y];
   S32 x = offset.x + profile->mTextOffset.x;
   const GuiPopUpMenuCtrl::Entry* entry = popup->entryById(row.id);
   if (entry && entry->usesColorBox)
   {
      const RectI box(offset.x + profile->mTextOffset.x, offset.y + 2, 15, 10);
      DGL::fillRect(box, entry->colorBox);
      DGL::drawRectOutline(box, popUpBlack);
      // The text moves right by the box width plus one more text offset as a gap. With an offset
      // of 4 the box covers 4 to 19 and the text starts at 4 + 4 + 15 = 23.
      x += profile->mTextOffset.x + 15;
   }
   DGL::setModulationColor(popup->getFontColor(row.id, selected, mouseOver));
   drawRowText(font, Point2I(x, offset.y), offset.x + mCellSize.x - profile->mTextOffset.x, row.text.c_str(), textIndent);
}

void GuiPopupTextListCtrl::drawRowText(GFont* font, const Point2I& at, S32 rightEdge, const char* text, S32 wholeIndent)
{
   U32 firstLength;
   const char* second;
   U32 secondLength;
   if (splitTwoFields(text, firstLength, second, secondLength))
   {
      if (firstLength)
         DGL::drawTextUtf8N(font, at, text, firstLength);
      if (secondLength)
      {
         // The second field is measured first so that it can end at rightEdge, which lines up the
         // second column of all rows whatever their lengths.
         const S32 width = S32(font->textWidthN(second, secondLength));
         DGL::drawTextUtf8N(font, Point2I(rightEdge - width, at.y), second, secondLength);
      }
   }
   else if (*text)
      DGL::drawTextUtf8(font, Point2I(at.x + wholeIndent, at.y), text);
}

void GuiPopupTextListCtrl::drawRowHighlight(const RectI& cell, bool selected, bool mouseOver)
{
   // The mouse wins over the selection, so a selected row under the pointer is black and not grey.
   if (mouseOver)
      DGL::fillRect(cell, popUpBlack);
   else if (selected)
      DGL::fillRect(cell, ColorI(128, 128, 128, 255));
}

void GuiPopupTextListCtrl::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   drawRowHighlight(RectI(offset, mCellSize), selected, mouseOver);
   drawRowContents(offset, cell, selected, mouseOver, 0);
}

// ---------------------------------------------------------------------------
// The background

GuiPopUpBackgroundCtrl::GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* owner, GuiPopupTextListCtrl* list)
   : mOwner(owner), mList(list)
{
   // It takes every press outside the list, whatever its profile.
   mActive = true;
}

void GuiPopUpBackgroundCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (GuiPopUpMenuCtrl* popup = mOwner.getAs<GuiPopUpMenuCtrl>())
   {
      // The flag has to be set before closing, since the list's onSelect looks at it to keep
      // quiet. The next opening resets it.
      popup->setBackgroundCancel(true);
      popup->forceClose();
   }
}

// ---------------------------------------------------------------------------
// The control: entries and schemes

GuiPopUpMenuCtrl::GuiPopUpMenuCtrl()
{
   mActive = true;
}

GuiPopUpMenuCtrl::~GuiPopUpMenuCtrl()
{
   // These are non-null only between createPopupControls and the hand-over in onAction. Afterwards
   // the companions are registered objects that forceClose deletes, and deleting null here does
   // nothing.
   delete mNewList;
   delete mNewScroll;
   delete mNewBackground;
}

void GuiPopUpMenuCtrl::declareFields()
{
   Parent::declareFields();
   registerField("maxPopupHeight", TypeS32, fieldOffset(&GuiPopUpMenuCtrl::mMaxPopupHeight));
   registerField("sbUsesNAColor", TypeBool, fieldOffset(&GuiPopUpMenuCtrl::mSbUsesNAColor));
   registerField("reverseTextList", TypeBool, fieldOffset(&GuiPopUpMenuCtrl::mReverseTextList));
   registerField("bitmap", TypeFilename, fieldOffset(&GuiPopUpMenuCtrl::mBitmapName));
   registerField("bitmapBounds", TypePoint2I, fieldOffset(&GuiPopUpMenuCtrl::mBitmapBounds));
}

bool GuiPopUpMenuCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mSelectedIndex = -1;
   // The member starts out false, so text replacement is switched on by registration; a
   // setReplaceText call made before that is overwritten here.
   mReplaceText = true;
   return true;
}

void GuiPopUpMenuCtrl::add(const char* text, S32 id, U32 scheme)
{
   if (!text)
      return;
   Entry entry;
   // The cut to EntryTextCapacity bytes comes before the colour is parsed, so a colour suffix
   // beyond that length is lost with the rest.
   entry.text.assign(text, wholeUtf8PrefixLength(text, EntryTextCapacity));
   entry.id = id;
   entry.scheme = U16(scheme);
   entry.usesColorBox = false;
   entry.colorBox = ColorI(0, 0, 0, 255);
   const size_t bar = entry.text.find('|');
   if (bar != std::string::npos)
   {
      // Channels after the first, second and third '|'; a missing one is 0.
      U8 channels[3] = {0, 0, 0};
      const char* cursor = entry.text.c_str() + bar;
      for (U8& channel : channels)
      {
         if (!cursor)
            break;
         // "Red|255|128" gives the channels 255, 128 and 0: after the second number strchr finds
         // no further bar, cursor becomes null and the loop stops. The cast to U8 keeps the low 8
         // bits, so 300 becomes 44.
         channel = U8(parseInt(cursor + 1));
         cursor = std::strchr(cursor + 1, '|');
      }
      entry.usesColorBox = true;
      entry.colorBox = ColorI(channels[0], channels[1], channels[2], 255);
      // The text is shortened only now because cursor pointed into its buffer during the loop.
      // What stays is the part before the first bar, and that is what findText compares and the
      // control shows.
      entry.text.resize(bar);
   }
   mEntries.push_back(entry);
   // An open list holds its own copies of the rows, so a new entry must be appended there as well
   // to show up before the next opening.
   if (mListOpen)
      if (GuiPopupTextListCtrl* list = openList())
      {
         list->appendRow(id, mEntries.back().text.c_str());
         sparePopupHook();
      }
}

void GuiPopUpMenuCtrl::addScheme(S32 id, const ColorI& fontColor, const ColorI& fontColorHL, const ColorI& fontColorSEL)
{
   // Id 0 is reserved: an entry with scheme 0 has no scheme, and getFontColor skips the search for
   // it. Of two schemes with the same id the first one added is used.
   if (id == 0)
      return;
   mSchemes.push_back(Scheme{id, fontColor, fontColorHL, fontColorSEL});
}

void GuiPopUpMenuCtrl::clear()
{
   mEntries.clear();
   setText("");
   mSelectedIndex = -1;
   mReverseBase = 0;
}

template <typename Less>
void GuiPopUpMenuCtrl::sortEntries(Less less)
{
   // Without a valid choice there is no index to carry along, so a plain stable sort is enough.
   if (mSelectedIndex < 0 || mSelectedIndex >= S32(mEntries.size()))
   {
      std::stable_sort(mEntries.begin(), mEntries.end(), less);
      return;
   }
   // The chosen entry is found again by its place among equals.
   struct Ordered
   {
      Entry entry;
      bool chosen;
   };
   std::vector<Ordered> ordered;
   ordered.reserve(mEntries.size());
   for (size_t i = 0; i < mEntries.size(); ++i)
      ordered.push_back(Ordered{std::move(mEntries[i]), S32(i) == mSelectedIndex});
   // The sort is stable and the mark travels with its entry, so even among equal texts or ids the
   // choice stays on the very same one. With C chosen in C, A, B the order becomes A, B, C and
   // mSelectedIndex goes from 0 to 2.
   std::stable_sort(ordered.begin(), ordered.end(),
                    [&less](const Ordered& a, const Ordered& b) { return less(a.entry, b.entry); });
   for (size_t i = 0; i < ordered.size(); ++i)
   {
      mEntries[i] = std::move(ordered[i].entry);
      if (ordered[i].chosen)
         mSelectedIndex = S32(i);
   }
}

void GuiPopUpMenuCtrl::sort()
{
   sortEntries([](const Entry& a, const Entry& b) { return compareStringNoCase(a.text.c_str(), b.text.c_str()) < 0; });
}

void GuiPopUpMenuCtrl::sortID()
{
   sortEntries([](const Entry& a, const Entry& b) { return a.id < b.id; });
}

S32 GuiPopUpMenuCtrl::findEntryById(S32 id) const
{
   // Ids need not be unique; the first entry with the id wins. Everything that looks up by id
   // inherits this, including the colours of the open list's rows.
   for (size_t i = 0; i < mEntries.size(); ++i)
      if (mEntries[i].id == id)
         return S32(i);
   return -1;
}

const GuiPopUpMenuCtrl::Entry* GuiPopUpMenuCtrl::entryById(S32 id) const
{
   const S32 index = findEntryById(id);
   // The pointer leads into the entry vector and is good only until entries are added, sorted or
   // cleared.
   return index < 0 ? nullptr : &mEntries[index];
}

S32 GuiPopUpMenuCtrl::getSelected() const
{
   // With no valid choice the answer is 0, which a caller cannot tell from a chosen entry whose id
   // is 0.
   if (mSelectedIndex < 0 || mSelectedIndex >= S32(mEntries.size()))
      return 0;
   return mEntries[mSelectedIndex].id;
}

const char* GuiPopUpMenuCtrl::getTextById(S32 id) const
{
   const Entry* entry = entryById(id);
   return entry ? entry->text.c_str() : "";
}

S32 GuiPopUpMenuCtrl::findText(const char* text) const
{
   // The comparison is exact, including case, unlike the one in sort. The result is the entry's id
   // and not its index, and -1 when no text matches.
   for (const Entry& entry : mEntries)
      if (std::strcmp(entry.text.c_str(), text) == 0)
         return entry.id;
   return -1;
}

void GuiPopUpMenuCtrl::setSelected(S32 id, bool notify)
{
   const S32 index = findEntryById(id);
   if (index >= 0)
   {
      mSelectedIndex = index;
      // Copies: the callback may change the entries.
      const std::string text = mEntries[index].text;
      if (mReplaceText)
         setText(text.c_str());
      if (notify)
      {
         char idText[16];
         formatIntText(id, idText);
         Con::callScriptMethod(this, 3, "onSelect", idText, text.c_str());
      }
      // A successful choice made here reports through "onSelect" alone; mCommand is evaluated only
      // when the id is not found, or when the open list closes.
      return;
   }
   if (mReplaceText)
      setText("");
   mSelectedIndex = -1;
   if (notify)
   {
      callIfDefined("onCancel");
      // An id of -1 is the way to ask for no choice: it still calls "onCancel" but skips the
      // command, while any other unknown id runs both.
      if (isRegistered() && id != -1 && mCommand && *mCommand)
         Con::evaluateText(mCommand, false, nullptr);
   }
}

void GuiPopUpMenuCtrl::setFirstSelected()
{
   if (mEntries.empty())
   {
      if (mReplaceText)
         setText("");
      mSelectedIndex = -1;
      callIfDefined("onCancel");
      if (isRegistered() && mCommand && *mCommand)
         Con::evaluateText(mCommand, false, nullptr);
      return;
   }
   mSelectedIndex = 0;
   // A copy, since "onSelect" receives its text and may clear or reorder the entries while it
   // runs.
   const Entry first = mEntries[0];
   if (mReplaceText)
      setText(first.text.c_str());
   char idText[16];
   formatIntText(first.id, idText);
   Con::callScriptMethod(this, 3, "onSelect", idText, first.text.c_str());
}

void GuiPopUpMenuCtrl::setNoneSelected()
{
   if (mReplaceText)
      setText("");
   mSelectedIndex = -1;
}

void GuiPopUpMenuCtrl::setEnumContent(const char* className, const char* fieldName)
{
   AbstractClassRep* rep = nullptr;
   // Walks the linked list of registered classes and takes the first whose name matches without
   // regard to case.
   for (AbstractClassRep* walk = AbstractClassRep::firstClass(); walk; walk = walk->nextClass())
      if (compareStringNoCase(walk->className(), className) == 0)
      {
         rep = walk;
         break;
      }
   if (!rep)
   {
      Con::printWarningOfType(ConsoleMessageType(0), "failed to locate class rep for '%s'", className);
      return;
   }
   const AbstractClassRep::FieldRecord* field = nullptr;
   for (const AbstractClassRep::FieldRecord& record : rep->fields())
      if (record.isValueField() && compareStringNoCase(record.name, fieldName) == 0)
      {
         field = &record;
         break;
      }
   if (!field)
   {
      Con::printWarningOfType(ConsoleMessageType(0), "failed to locate field '%s' for class '%s'", fieldName, className);
      return;
   }
   // Only an enumeration with a table has names and values to offer; without this test the loop
   // below would follow a null table.
   if (field->type != TypeEnum || !field->table)
   {
      Con::printWarningOfType(ConsoleMessageType(0), "field '%s' is not an enumeration for class '%s'", fieldName,
                              className);
      return;
   }
   // Each table name becomes an entry with its value as the id and no scheme. Existing entries
   // stay, so filling twice gives every name twice unless clear is called in between.
   for (S32 i = 0; i < field->table->count; ++i)
      add(field->table->entries[i].name, field->table->entries[i].value, 0);
}

// ---------------------------------------------------------------------------
// Wake, sleep and the bitmap

void GuiPopUpMenuCtrl::setBitmap(const char* name)
{
   // The name is kept even while the control is asleep; onWake calls this method again to load the
   // textures. A null name, which is also the member's initial value, is replaced first so that
   // the test below can dereference it.
   mBitmapName = StringTable::intern(name ? name : "");
   if (!mAwake)
      return;
   if (*mBitmapName)
   {
      const std::string base = mBitmapName;
      mTextureNormal = TextureManager::obtainTexture((base + "_n").c_str(), PlainTexture, true, false);
      mTextureDown = TextureManager::obtainTexture((base + "_d").c_str(), PlainTexture, true, false);
      // The pressed picture is optional: without a "_d" file the "_n" texture serves for both
      // states.
      if (!mTextureDown)
         mTextureDown = mTextureNormal;
   }
   else
   {
      mTextureNormal.release();
      mTextureDown.release();
   }
   invalidate();
}

bool GuiPopUpMenuCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setBitmap(mBitmapName);
   GuiControlProfile* profile = getProfile();
   // The piece rectangles must exist before the first drawing, because usesBitmapFrame decides by
   // them. The children's profile is prepared too, since the scroll control takes it when there is
   // one.
   profile->buildBitmapArray();
   if (GuiControlProfile* children = profile->mProfileForChildren.getAs<GuiControlProfile>())
      children->buildBitmapArray();
   return true;
}

void GuiPopUpMenuCtrl::onSleep()
{
   mTextureNormal.release();
   mTextureDown.release();
   Parent::onSleep();
   // A control that leaves the screen takes its open list along. This goes through the normal
   // close, so the callbacks and the command run here as well.
   forceClose();
}

void GuiPopUpMenuCtrl::onMouseEnter(const GuiEventInfo& event)
{
   mMouseOver = true;
}

void GuiPopUpMenuCtrl::onMouseLeave(const GuiEventInfo& event)
{
   mMouseOver = false;
}

bool GuiPopUpMenuCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   // Only a plain Return opens the list; with a modifier held the key goes on to the parent class.
   if (event.keyCode == KeyCode::Return && event.modifier == 0)
   {
      onAction();
      return true;
   }
   return Parent::onKeyDown(event);
}

// ---------------------------------------------------------------------------
// Opening and closing

GuiControlProfile* GuiPopUpMenuCtrl::companionProfile()
{
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return nullptr;
   GuiControlProfile* children = profile->mProfileForChildren.getAs<GuiControlProfile>();
   return children ? children : profile;
}

GuiScrollCtrl* GuiPopUpMenuCtrl::openScroll() const
{
   return mScrollCtrl.getAs<GuiScrollCtrl>();
}

void GuiPopUpMenuCtrl::createPopupControls()
{
   GuiControlProfile* profile = companionProfile();
   // The companions are parked in members, so the destructor can free them until onAction takes
   // them over. onAction calls this method virtually, which lets the Ex variant supply its own
   // classes.
   mNewList = new GuiPopupTextListCtrl(this);
   mNewScroll = new GuiScrollCtrl;
   mNewBackground = new GuiPopUpBackgroundCtrl(this, mNewList);
   if (profile)
   {
      mNewList->setProfile(profile);
      mNewScroll->setProfile(profile);
   }
   mNewScroll->assignFieldByName("hScrollBar", "AlwaysOff");
   mNewScroll->assignFieldByName("vScrollBar", "dynamic");
}

void GuiPopUpMenuCtrl::onAction()
{
   // One set of companions at a time; without a canvas there is nowhere to open.
   GuiCanvas* canvas = getCanvas();
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (mListOpen || !canvas || !font || !mAwake)
      return;
   createPopupControls();
   GuiPopupTextListCtrl* list = mNewList;
   GuiScrollCtrl* scroll = mNewScroll;
   GuiPopUpBackgroundCtrl* background = mNewBackground;
   background->resize(Point2I(0, 0), canvas->getExtent());

   const GuiControlProfile* scrollProfile = scroll->getProfile();
   S32 widest = 0;
   for (const Entry& entry : mEntries)
      widest = std::max(widest, S32(font->textWidth(entry.text.c_str())));
   const S32 scrollBorder = scrollProfile ? scrollProfile->mBorderThickness : 0;
   // Room for the scroll bar is set aside even if the list turns out short enough not to need one.
   const S32 bar = scroll->getBarThickness() + 2 * scrollBorder;
   const Point2I margin = scroll->getChildMargin();
   S32 width = mExtent.x;
   // The list is as wide as the control unless the widest text does not fit. With a control of
   // 100, text offset 4, margin 0 and bar 18 there is room for 78; a text of 90 gives 4 + 18 + 90
   // + 2 = 114, where the 2 is added only for a zero margin.
   if (widest > mExtent.x - profile->mTextOffset.x - 2 * margin.x - bar)
      width = 2 * margin.x + profile->mTextOffset.x + bar + widest + (margin.x == 0 ? 2 : 0);

   const S32 rowHeight = S32(font->getHeight()) + 2;
   list->assignCellSize(Point2I(width, rowHeight));
   for (const Entry& entry : mEntries)
      list->appendRow(entry.id, entry.text.c_str());

   const Point2I corner = toGlobalCoords(Point2I(0, 0));
   const S32 height = mExtent.y;
   const S32 frame = 2 * (scrollBorder + margin.y);
   const S32 listHeight = S32(mEntries.size()) * rowHeight;
   const S32 count = S32(mEntries.size());
   mReverseBase = 0;
   // The space under the control less the frame. With a canvas height of 600, the control at 100
   // with height 20 and a frame of 2, this is 600 - 120 - 2 = 478, and ten rows of 18 need 182, so
   // the whole list goes below.
   const S32 below = canvas->getExtent().y - (corner.y + height) - frame;
   bool scrollToChoice = false;
   Point2I scrollPosition;
   S32 scrollHeight;
   if (below >= listHeight + frame)
   {
      scrollPosition = Point2I(corner.x, corner.y + height);
      scrollHeight = listHeight + frame;
      if (mSelectedIndex >= 0)
         list->selectCell(0, mSelectedIndex);
   }
   else if (below >= corner.y)
   {
      // The list does not fit below, but there is at least as much room there as above, so it is
      // cut to that height and scrolled.
      scrollPosition = Point2I(corner.x, corner.y + height);
      scrollHeight = below;
      if (mSelectedIndex >= 0)
         list->selectCell(0, mSelectedIndex);
      scrollToChoice = true;
   }
   else
   {
      // Reversed rows put the first entry at the bottom, next to the control. With five entries
      // the choice 1 is row 3 and mReverseBase is 4; forceClose computes 4 - 3 = 1 to get back.
      if (mReverseTextList)
      {
         list->clear();
         for (S32 i = count - 1; i >= 0; --i)
            list->appendRow(mEntries[i].id, mEntries[i].text.c_str());
         if (mSelectedIndex >= 0)
            list->selectCell(0, count - 1 - mSelectedIndex);
         mReverseBase = count - 1;
      }
      // The list never reaches above the canvas's top edge: it gets its full height or the space
      // over the control, whichever is smaller, and its lower edge then touches the control's top.
      scrollHeight = std::min(corner.y, listHeight + frame);
      if (corner.y < listHeight + frame)
         scrollToChoice = true;
      scrollPosition = Point2I(corner.x, corner.y - scrollHeight);
   }
   scrollPosition = scrollPosition - background->getPosition();
   // Only a list wider than the control is moved. It goes left by the extra width, so its right
   // edge lines up with the control's: 114 against 100 moves it by 14.
   if (scrollPosition.x + width > background->getExtent().x && width > mExtent.x)
      scrollPosition.x -= width - mExtent.x;
   scroll->resize(scrollPosition, Point2I(width, scrollHeight));

   // From here the simulation owns the companions.
   mNewList = nullptr;
   mNewScroll = nullptr;
   mNewBackground = nullptr;
   mListCtrl = list;
   mScrollCtrl = scroll;
   mBackgroundCtrl = background;
   // The chain stops at the first refusal, so some companions may be registered and others not,
   // and each kind is removed in its own way below. None has been added to another yet, so each is
   // deleted separately, and mListOpen is still false.
   if (!list->addToSimulation() || !scroll->addToSimulation() || !background->addToSimulation())
   {
      // A refused registration leaves nothing behind.
      for (SimObject* companion : {static_cast<SimObject*>(list), static_cast<SimObject*>(scroll),
                                   static_cast<SimObject*>(background)})
         if (companion->isRegistered())
            companion->deleteSelf();
         else
            delete companion;
      return;
   }
   scroll->addObject(list);
   // The list was made at the scroll control's corner, under its border: a
   // list longer than the scroll control stays there, its first row cut by
   // the border, unless it is put at the top of the content area.
   scroll->moveContentTo(0, 0);
   background->addObject(scroll);
   mBackgroundCancel = false;
   // Set before the dialog is pushed, so that a call to onAction or forceClose during the push
   // already sees an open list.
   mListOpen = true;
   canvas->pushDialog(background, 99);
   // Pushing the dialog may run other code; if the control or the list is gone afterwards, neither
   // may be touched any more.
   if (!isRegistered() || !mListCtrl)
      return;
   if (scrollToChoice && mSelectedIndex >= 0)
      list->scrollCellVisible(Point2I(0, mReverseBase ? count - 1 - mSelectedIndex : mSelectedIndex));
   // With the focus on the list, Return and Escape reach its onKeyDown and not that of the closed
   // control.
   list->setFirstResponder();
}

void GuiPopUpMenuCtrl::forceClose()
{
   // This makes a second call harmless, such as one from a callback run further down, because
   // mListOpen is cleared before any callback.
   if (!mListOpen)
      return;
   GuiPopupTextListCtrl* list = openList();
   const S32 row = list ? list->getSelectedCell().y : -1;
   // In normal order mReverseBase is 0, so row 0 gives 0 - 0 and higher rows pass unchanged. In
   // reversed order the row is counted back from the last one. Row -1 means no choice in both.
   mSelectedIndex = (row != -1 && mReverseBase >= row) ? mReverseBase - row : row;
   // The entries may have become fewer while the list was open, and mEntries is indexed with this
   // value below.
   if (mSelectedIndex >= S32(mEntries.size()))
      mSelectedIndex = -1;
   // The companions go whatever the callbacks do to this control.
   const SafeObjectPtr heldList = mListCtrl;
   const SafeObjectPtr heldScroll = mScrollCtrl;
   const SafeObjectPtr heldBackground = mBackgroundCtrl;
   // With the members cleared, a callback can open a new list; the held copies then still name the
   // old companions, and only those are deleted.
   mListCtrl = nullptr;
   mScrollCtrl = nullptr;
   mBackgroundCtrl = nullptr;
   mListOpen = false;

   const S32 chosen = mSelectedIndex;
   if (chosen != -1)
   {
      const Entry entry = mEntries[chosen];
      if (mReplaceText)
         setText(entry.text.c_str());
      // The order is fixed: text and bound variable are updated first, so that the "onSelect"
      // script already finds the new state.
      writeBoundVariableInt(entry.id);
      char idText[16];
      formatIntText(entry.id, idText);
      Con::callScriptMethod(this, 3, "onSelect", idText, entry.text.c_str());
   }
   else
      callIfDefined("onCancel");
   // The command runs after a choice and after a cancel alike, provided the callback has left the
   // control registered.
   if (isRegistered() && mCommand && *mCommand)
      Con::evaluateText(mCommand, false, nullptr);

   // The dialog has to leave its canvas before the background is deleted. The lookup yields
   // nothing if a script has deleted the background in the meantime.
   if (GuiControl* background = heldBackground.getAs<GuiControl>())
   {
      if (GuiCanvas* canvas = background->getCanvas())
         canvas->popDialog(background);
   }
   for (const SafeObjectPtr* held : {&heldList, &heldScroll, &heldBackground})
      if (SimObject* companion = held->get())
         companion->deleteSelf();
   // The keyboard focus was on the deleted list and comes back to the control, so Return can open
   // it again.
   if (isRegistered())
      setFirstResponder();
}

// ---------------------------------------------------------------------------
// Drawing

bool GuiPopUpMenuCtrl::usesBitmapFrame()
{
   GuiControlProfile* profile = getProfile();
   return profile && profile->mProfileForChildren.get() && !profile->bitmapArrayRects().isEmpty();
}

ColorI GuiPopUpMenuCtrl::getFontColor(S32 id, bool selected, bool mouseOver)
{
   const Entry* entry = entryById(id);
   // A scheme goes before the profile, and within either the selected colour goes before the hover
   // colour. An entry naming an unknown scheme falls through to the profile.
   if (entry && entry->scheme != 0)
      for (const Scheme& scheme : mSchemes)
         if (scheme.id == entry->scheme)
            return selected ? scheme.fontColorSEL : (mouseOver ? scheme.fontColorHL : scheme.fontColor);
   const GuiControlProfile* profile = getProfile();
   return selected ? profile->mFontColorSEL : (mouseOver ? profile->mFontColorHL : profile->mFontColorNA);
}

void GuiPopUpMenuCtrl::drawColorBox(const Point2I& at, const ColorI& color)
{
   const RectI box(at, Point2I(15, 10));
   DGL::fillRect(box, color);
   DGL::drawRectOutline(box, popUpBlack);
}

void GuiPopUpMenuCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font)
      return;
   const RectI rect(offset, mExtent);
   const S32 l = rect.point.x;
   const S32 t = rect.point.y;
   // The right and bottom lines use inclusive coordinates, hence the - 1: a control 100 wide at 0
   // has its last column at 99.
   const S32 r = l + mExtent.x - 1;
   const S32 b = t + mExtent.y - 1;
   const bool bitmapFrame = usesBitmapFrame();

   if (bitmapFrame)
      drawBitmapBar(rect, mListOpen ? 3 : (mMouseOver ? 2 : 1), *profile);
   else
      DGL::fillRect(rect, mListOpen ? profile->mFillColor : (mMouseOver ? profile->mFillColorHL : profile->mFillColorNA));

   const TextureRef& bitmap = (mListOpen && mTextureDown) ? mTextureDown : mTextureNormal;
   if (bitmap)
   {
      // The bitmap is drawn in its own colours; a modulation colour left from earlier text drawing
      // would tint it.
      DGL::resetDrawModulation();
      DGL::blitTextureStretched(bitmap.entry(), RectI(offset, mBitmapBounds), 0, 0.0f, false);
   }

   if (!bitmapFrame)
   {
      if (mListOpen || mMouseOver)
      {
         DGL::drawLineXY(l, t, l, b, ColorI(255, 255, 255, 255));
         DGL::drawLineXY(l, t, r, t, ColorI(255, 255, 255, 255));
         DGL::drawLineXY(l + 1, b, r, b, profile->mBorderColor);
         DGL::drawLineXY(r, t + 1, r, b - 1, profile->mBorderColor);
      }
      else
         DGL::drawRectOutline(rect, profile->mBorderColorNA);
   }

   const Vector<RectI>& pieces = profile->bitmapArrayRects();
   // The room kept for the arrow is the width of the third piece with a bitmap frame, and
   // otherwise the 12 pixels in which the triangle below is drawn.
   const S32 arrowSpace = bitmapFrame ? (pieces.count() > 2 ? pieces[2].extent.x : 0) : 12;
   const char* text = mText.c_str();
   const S32 width = mExtent.x;
   const S32 textWidth = S32(font->textWidth(text));
   Point2I position(0, (mExtent.y - S32(font->getHeight())) / 2);
   switch (profile->mJustify)
   {
   case GuiControlProfile::RightJustify:
      position.x = width - (bitmapFrame ? arrowSpace : 0) - textWidth;
      break;
   case GuiControlProfile::CenterJustify:
      position.x = (width - (bitmapFrame ? arrowSpace : 0) - textWidth) / 2;
      break;
   default:
      // A text wider than the control is shifted left so that its end shows in front of the arrow:
      // width 100, text 130 and arrow 12 give -42.
      position.x = textWidth <= width ? profile->mTextOffset.x : width - textWidth - arrowSpace;
      break;
   }
   if (mSelectedIndex >= 0 && mSelectedIndex < S32(mEntries.size()) && mEntries[mSelectedIndex].usesColorBox)
   {
      drawColorBox(Point2I(l + profile->mTextOffset.x, t + (mExtent.y - 10) / 2), mEntries[mSelectedIndex].colorBox);
      // The box takes the place of the text's start, so the text moves on by the box width and a
      // gap, as in the list's rows.
      position.x += profile->mTextOffset.x + 15;
   }
   DGL::setModulationColor(mActive && mListOpen ? profile->mFontColor : profile->mFontColorNA);
   U32 firstLength;
   const char* second;
   U32 secondLength;
   if (splitTwoFields(text, firstLength, second, secondLength))
   {
      DGL::drawTextUtf8N(font, offset + position, text, firstLength, profile->mFontColors, 9);
      const S32 secondWidth = S32(font->textWidthN(second, secondLength));
      DGL::drawTextUtf8N(font, Point2I(offset.x + width - secondWidth - (bitmapFrame ? arrowSpace : 12), offset.y + position.y),
                         second, secondLength, profile->mFontColors, 9);
   }
   else
      DGL::drawTextUtf8(font, offset + position, text, profile->mFontColors, 9);

   if (!bitmapFrame)
   {
      // The arrow: a filled triangle 8 wide and 8 high, pointing down.
      const S32 x0 = l + width - 12;
      const S32 y0 = t + mExtent.y / 2 - 4;
      // Two rows share each width because of the integer division: the widths are 8, 8, 6, 6, 4,
      // 4, 2, 2, each pair starting one pixel further right.
      for (S32 row = 0; row < 8; ++row)
         DGL::fillRect(RectI(x0 + row / 2, y0 + row, 8 - 2 * (row / 2), 1), profile->mFontColor);
   }
   renderChildren(offset, updateRect);
}

// ---------------------------------------------------------------------------
// The Ex variant

void GuiPopUpMenuCtrlEx::declareFields()
{
   Parent::declareFields();
   registerField("hotTrackCallback", TypeBool, fieldOffset(&GuiPopUpMenuCtrlEx::mHotTrackCallback),
                 "Whether to provide a 'onHotTrackItem' callback when a list item is hovered over");
}

void GuiPopUpMenuCtrlEx::createPopupControls()
{
   GuiControlProfile* profile = companionProfile();
   // The same steps as in the base class, but with the Ex list, which knows category rows, and the
   // Ex background.
   mNewList = new GuiPopupTextListCtrlEx(this);
   mNewScroll = new GuiScrollCtrl;
   mNewBackground = new GuiPopUpBackgroundCtrlEx(this, mNewList);
   if (profile)
   {
      mNewList->setProfile(profile);
      mNewScroll->setProfile(profile);
   }
   mNewScroll->assignFieldByName("hScrollBar", "AlwaysOff");
   mNewScroll->assignFieldByName("vScrollBar", "dynamic");
}

bool GuiPopUpMenuCtrlEx::hasCategories() const
{
   // A category is nothing more than an entry with id -1. One such entry is enough to indent the
   // ordinary rows of the list.
   for (const Entry& entry : mEntries)
      if (entry.id == -1)
         return true;
   return false;
}

ColorI GuiPopUpMenuCtrlEx::getFontColor(S32 id, bool selected, bool mouseOver)
{
   const Entry* entry = entryById(id);
   if (entry && entry->scheme != 0)
      for (const Scheme& scheme : mSchemes)
         if (scheme.id == entry->scheme)
            return selected ? scheme.fontColorSEL : (mouseOver ? scheme.fontColorHL : scheme.fontColor);
   // Tested after the schemes, so a category with a scheme keeps its colours. As all categories
   // share the id, the lookup finds the first one, and its scheme counts for all of them.
   if (id == -1)
      return getProfile()->mFontColorHL;
   return Parent::getFontColor(id, selected, mouseOver);
}

void GuiPopupTextListCtrlEx::onMouseDown(const GuiEventInfo& event)
{
   // Restores selection on press, which the parent class suppresses with an empty override.
   GuiTextListCtrl::onMouseDown(event);
}

void GuiPopupTextListCtrlEx::onMouseUp(const GuiEventInfo& event)
{
   Point2I cell;
   // Returning before the parent's handler keeps the list open, since that handler would select
   // the row and close.
   if (cellAt(event.mousePoint, cell) && mRows[cell.y].id == -1)
      return;
   Parent::onMouseUp(event);
}

void GuiPopupTextListCtrlEx::onMouseMove(const GuiEventInfo& event)
{
   GuiPopUpMenuCtrl* popup = owner();
   if (popup && popup->isMethod("onHotTrackItem"))
   {
      Point2I cell;
      // The script gets -1 both over a category and where there is no row, so it cannot tell these
      // apart.
      const S32 id = cellAt(event.mousePoint, cell) ? mRows[cell.y].id : -1;
      char idText[16];
      formatIntText(id, idText);
      Con::callScriptMethod(popup, 2, "onHotTrackItem", idText);
      // The callback may have closed the list and so removed this object; the parent's handler
      // must not run then.
      if (!isRegistered())
         return;
   }
   Parent::onMouseMove(event);
}

void GuiPopupTextListCtrlEx::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   GuiPopUpMenuCtrlEx* popup = dynamic_cast<GuiPopUpMenuCtrlEx*>(owner());
   GuiControlProfile* profile = getProfile();
   if (!popup || !profile || cell.y < 0 || cell.y >= S32(rowCount()))
      return;
   const bool category = mRows[cell.y].id == -1;
   // A category never shows the hover colour, and its own fill is painted over the highlight, so
   // it looks the same when selected.
   drawRowHighlight(RectI(offset, mCellSize), selected, mouseOver && !category);
   if (category)
      DGL::fillRect(RectI(offset, mCellSize), profile->mFillColorHL);
   // Ordinary rows are indented by 8 only when the menu has categories. The indent applies to
   // texts without a tab; drawRowText places two-field rows without it.
   drawRowContents(offset, cell, selected, mouseOver && !category, !category && popup->hasCategories() ? 8 : 0);
}
