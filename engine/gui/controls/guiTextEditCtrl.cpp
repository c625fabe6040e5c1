// The text edit's keys, clipboard, undo, history, mouse selection, caret blink
// and drawing with horizontal scrolling.
#include "gui/controls/guiTextEditCtrl.h"

#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultRender.h"
#include "platform/applicationServices.h"
#include "platform/clipboard.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platform.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <cstring>

// Edits one line of text held as UTF-16 units in mTextBuffer, with a cursor and a selection
// counted in those units. Key events arrive in onKeyDown, which handles Backspace and passes the
// rest to the Shift, Ctrl or plain handler; edits save an undo state first, and typing and
// deleting report through notifyChange. A selection covers start up to but not including end, and
// an end of 0 means none. Drawing also settles the scroll position that positionAtPoint uses for
// mouse hits. Scripts may remove the control, so code that goes on after a callback checks
// isRegistered.
DEFINE_SCRIPT_CLASS(GuiTextEditCtrl);

// Shared by all text edits: how many are awake now. onWake and onSleep switch the text input at
// the first and the last of them.
S32 GuiTextEditCtrl::sAwakeCount = 0;

namespace
{
bool isShift(U8 modifier)
{
   return (modifier & InputModifier::Shift) != 0;
}

bool isCtrl(U8 modifier)
{
   return (modifier & InputModifier::Control) != 0;
}

// The number of leading units of text that can be kept within limit units
// without splitting a surrogate pair.
U32 wholeUnitPrefix(const UTF16* text, U32 length, U32 limit)
{
   if (length <= limit)
      return length;
   // D800 to DBFF is the first half of a surrogate pair, so cutting right after it would split a
   // character. Two letters followed by a pair, cut at 3, keep 2 units.
   if (limit > 0 && text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF)
      return limit - 1;
   return limit;
}
} // namespace

GuiTextEditCtrl::GuiTextEditCtrl()
{
   mActive = true;
   mPasswordMask = StringTable::intern("*");
   // Looked up by name only once the object system is running. The cast gives null for an object
   // of another type, and playDeniedSound then stays silent.
   if (Sim::isStarted())
      mDeniedSound = dynamic_cast<AudioProfile*>(Sim::lookupObject("InputDeniedSound"));
}

void GuiTextEditCtrl::declareFields()
{
   Parent::declareFields();
   registerField("validate", TypeString, fieldOffset(&GuiTextEditCtrl::mValidateCommand));
   registerField("escapeCommand", TypeString, fieldOffset(&GuiTextEditCtrl::mEscapeCommand));
   registerField("historySize", TypeS32, fieldOffset(&GuiTextEditCtrl::mHistorySize));
   registerField("password", TypeBool, fieldOffset(&GuiTextEditCtrl::mPassword));
   registerField("tabComplete", TypeBool, fieldOffset(&GuiTextEditCtrl::mTabComplete));
   registerField("deniedSound", TypeAudioProfilePtr, fieldOffset(&GuiTextEditCtrl::mDeniedSound));
   registerField("sinkAllKeyEvents", TypeBool, fieldOffset(&GuiTextEditCtrl::mSinkAllKeyEvents));
   registerField("passwordMask", TypeString, fieldOffset(&GuiTextEditCtrl::mPasswordMask));
}

bool GuiTextEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // All entries are allocated up front and mHistoryLast tells how far they are filled. A size of
   // 0 or less switches the history off in recordHistory.
   if (mHistorySize > 0)
      mHistory.assign(size_t(mHistorySize), UnicodeTextBuffer());
   else
      mHistorySize = 0;
   // The parent's onAdd filled only mText; this copies it into the edit buffer and puts the cursor
   // at its end.
   if (!mText.empty())
      setText(mText.c_str());
   return true;
}

void GuiTextEditCtrl::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::onParentResized(oldParentExtent, newParentExtent);
   // Only noted here; drawText knows the new rectangle and sets the text's start from it.
   mReanchor = true;
}

bool GuiTextEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Text input stays on for the window's life; these keep the count only.
   if (sAwakeCount == 0)
      Platform::enableImeInput();
   // Counted only after the parent woke, so a failed wake needs no matching sleep.
   ++sAwakeCount;
   return true;
}

void GuiTextEditCtrl::onSleep()
{
   // Read before the parent's onSleep can change it, so that sleeping twice doesn't lower the
   // count twice.
   const bool wasAwake = mAwake;
   Parent::onSleep();
   if (!wasAwake)
      return;
   if (--sAwakeCount == 0)
      Platform::disableImeInput();
}

// ---------------------------------------------------------------------------
// Text, value, cursor

void GuiTextEditCtrl::setText(const char* text)
{
   if (text && *text)
   {
      Parent::setText(text);
      mTextBuffer.assignUtf8(text);
   }
   else
      mTextBuffer.assignUtf8("");
   mCursorPos = S32(mTextBuffer.length());
}

void GuiTextEditCtrl::setWideText(const UTF16* text)
{
   if (text && *text)
   {
      // The buffer converts first, because the parent takes the UTF-8 form.
      mTextBuffer.assignUtf16(text);
      Parent::setText(mTextBuffer.utf8Text());
   }
   else
   {
      Parent::setText("");
      mTextBuffer.assignUtf8("");
   }
   mCursorPos = S32(mTextBuffer.length());
}

const char* GuiTextEditCtrl::getValue()
{
   // Answers from the edit buffer, which typing changes directly, not from the parent's mText.
   return mTextBuffer.utf8Text();
}

void GuiTextEditCtrl::setValue(const char* value)
{
   // Replaces the buffer only: no resize and no write to the bound variable. The parent's onWake
   // loads the bound variable through this method.
   mTextBuffer.assignUtf8(value);
   mCursorPos = S32(mTextBuffer.length());
}

void GuiTextEditCtrl::setCursorPos(S32 position)
{
   // With five units of text, position 9 becomes 5 and -1 becomes 0.
   const S32 clamped = std::clamp(position, 0, S32(mTextBuffer.length()));
   if (clamped == mCursorPos)
      return;
   mCursorPos = clamped;
   invalidate();
}

void GuiTextEditCtrl::selectAllText()
{
   mSelectionStart = 0;
   // The cursor stays where it was. For an empty text both ends are 0, which means no selection.
   mSelectionEnd = S32(mTextBuffer.length());
   invalidate();
}

void GuiTextEditCtrl::forceValidateText()
{
   if (mValidateCommand && *mValidateCommand)
      runCommandText(mValidateCommand);
}

// Runs the validate command, then the onValidate method. False means that one of them removed the
// control, and the caller must not touch its members again.
bool GuiTextEditCtrl::runValidate()
{
   forceValidateText();
   if (!isRegistered())
      return false;
   callIfDefined("onValidate");
   return isRegistered();
}

bool GuiTextEditCtrl::notifyChange()
{
   if (mCommand && *mCommand)
   {
      runCommand();
      if (!isRegistered())
         return false;
   }
   // Written after Command, so a change that its script makes to the text reaches the variable
   // too.
   writeBoundVariable(mTextBuffer.utf8Text());
   return isRegistered();
}

void GuiTextEditCtrl::saveUndoState()
{
   // There is a single undo state, and each call overwrites the one before.
   mUndoText = mTextBuffer;
   mUndoSelectionStart = mSelectionStart;
   mUndoSelectionEnd = mSelectionEnd;
   mUndoCursor = mCursorPos;
}

void GuiTextEditCtrl::swapUndoState()
{
   // Swapping makes undo its own redo: after "ab" became "abc", one call brings back "ab" and the
   // next one "abc".
   std::swap(mUndoText, mTextBuffer);
   std::swap(mUndoSelectionStart, mSelectionStart);
   std::swap(mUndoSelectionEnd, mSelectionEnd);
   std::swap(mUndoCursor, mCursorPos);
}

void GuiTextEditCtrl::removeSelection()
{
   if (mSelectionEnd <= 0)
      return;
   // In "hello" a selection of 1 to 3 removes "el", leaving "hlo" with the cursor at 1.
   mTextBuffer.removeRange(U32(mSelectionStart), U32(mSelectionEnd - mSelectionStart));
   mCursorPos = mSelectionStart;
   mSelectionStart = mSelectionEnd = 0;
}

void GuiTextEditCtrl::clearText()
{
   saveUndoState();
   mTextBuffer.assignUtf8("");
   mCursorPos = mSelectionStart = mSelectionEnd = 0;
}

void GuiTextEditCtrl::playDeniedSound()
{
   AudioProfile* sound = mDeniedSound.get();
   AudioLayer* layer = sound ? audioLayer() : nullptr;
   if (!layer)
      return;
   if (const U32 handle = layer->createSoundFromProfile(sound, nullptr))
      layer->playSoundHandle(handle);
}

bool GuiTextEditCtrl::isRenderable(UTF16 character) const
{
   const GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   // Without a font nothing counts as renderable, so key presses don't type anything then.
   return font && font->isCharRenderable(character);
}

UnicodeTextBuffer GuiTextEditCtrl::displayText() const
{
   if (!mPassword)
      return mTextBuffer;
   UnicodeTextBuffer masked;
   const UnicodeTextBuffer mask(mPasswordMask ? mPasswordMask : "");
   // One copy of the mask for each unit of the real text; with a mask of one character, positions
   // mean the same in both. An empty mask shows nothing.
   for (U32 i = 0; i < mTextBuffer.length(); ++i)
      masked.appendBuffer(mask);
   return masked;
}

// ---------------------------------------------------------------------------
// History

void GuiTextEditCtrl::recordHistory(bool moveIndex)
{
   // A secret is never kept for the next person at the keyboard.
   if (mHistorySize <= 0 || mPassword || mHistory.empty())
      return;
   const UTF16* text = mTextBuffer.utf16Text();
   // Long texts are cut for the history, without splitting a surrogate pair.
   const U32 length = wholeUnitPrefix(text, mTextBuffer.length(), HistoryEntryCapacity);
   const UnicodeTextBuffer entry = mTextBuffer.substring(0, length);
   // Compared with the newest entry only, so an older duplicate may remain. The lengths are tested
   // first, which keeps memcmp inside both texts.
   const bool differs =
      mHistoryLast < 0 || entry.length() != mHistory[size_t(mHistoryLast)].length() ||
      std::memcmp(entry.utf16Text(), mHistory[size_t(mHistoryLast)].utf16Text(), entry.length() * sizeof(UTF16)) != 0;
   if (differs)
   {
      if (mHistoryLast == mHistorySize - 1)
      {
         // When full, the oldest entry moves to the last slot and is overwritten below: A B C with
         // D added becomes B C D.
         std::rotate(mHistory.begin(), mHistory.begin() + 1, mHistory.end());
         // The entries moved down by one, so the browsing position follows them.
         if (mHistoryIndex > 0)
            --mHistoryIndex;
      }
      else
         ++mHistoryLast;
      mHistory[size_t(mHistoryLast)] = entry;
   }
   // One past the newest entry, so the next step back shows what was just recorded.
   if (moveIndex)
      mHistoryIndex = mHistoryLast + 1;
}

void GuiTextEditCtrl::historyBack()
{
   // Text that was typed but not yet recorded is saved before browsing replaces it. The position
   // is not reset, so browsing goes on from where it was.
   if (mChanged)
   {
      recordHistory(false);
      mChanged = false;
   }
   // With entries 0 and 1 and the position at 2, two steps back show 1 and then 0; a third stays
   // at 0 and leaves the text alone.
   if (--mHistoryIndex < 0)
   {
      mHistoryIndex = 0;
      return;
   }
   if (mHistoryIndex <= mHistoryLast)
      setWideText(mHistory[size_t(mHistoryIndex)].utf16Text());
}

void GuiTextEditCtrl::historyForward()
{
   if (mChanged)
   {
      recordHistory(false);
      mChanged = false;
   }
   // Stepping past the newest entry gives an empty line, and the position stays one past the end
   // however often the key is pressed.
   if (++mHistoryIndex > mHistoryLast)
   {
      mHistoryIndex = mHistoryLast + 1;
      setText("");
   }
   else
      setWideText(mHistory[size_t(mHistoryIndex)].utf16Text());
}

// ---------------------------------------------------------------------------
// Clipboard

void GuiTextEditCtrl::copySelection(bool cut)
{
   // A password can't be copied or cut, so it doesn't reach the clipboard from here.
   if (mPassword || mSelectionEnd <= 0)
      return;
   saveUndoState();
   UnicodeTextBuffer selected = mTextBuffer.substring(U32(mSelectionStart), U32(mSelectionEnd - mSelectionStart));
   if (Game)
      Game->services().clipboard().writeText(selected.utf8Text());
   if (cut)
   {
      mTextBuffer.removeRange(U32(mSelectionStart), U32(mSelectionEnd - mSelectionStart));
      mCursorPos = mSelectionStart;
   }
   mSelectionStart = mSelectionEnd = 0;
}

void GuiTextEditCtrl::paste()
{
   const std::string clipboard = Game ? Game->services().clipboard().readText() : std::string();
   // Leaves before the undo state and the selection are touched, so pasting nothing changes
   // nothing.
   if (clipboard.empty())
      return;
   saveUndoState();
   // Removed first so that its space can be used: with a limit of 10 and 8 units, 3 of them
   // selected, 5 units fit.
   removeSelection();
   const UnicodeTextBuffer pasted(clipboard.c_str());
   // Held at 0 because the text may already be longer than the limit.
   const S32 room = std::max(0, mMaxLength - S32(mTextBuffer.length()));
   const U32 count = wholeUnitPrefix(pasted.utf16Text(), pasted.length(), U32(room));
   if (count == 0)
      return;
   mTextBuffer.insertBuffer(U32(mCursorPos), pasted.substring(0, count));
   mCursorPos += S32(count);
}

// ---------------------------------------------------------------------------
// Keys

bool GuiTextEditCtrl::onKeyDown(const GuiEventInfo& event)
{
   // An inactive control refuses the key outright and doesn't offer it to the parent.
   if (!mActive)
      return false;
   // Measured before any edit; the handlers receive this count.
   const S32 length = S32(mTextBuffer.length());
   invalidate();

   // Tested before the modifiers, so Backspace does the same with Shift or Ctrl held.
   if (event.keyCode == KeyCode::Backspace)
   {
      saveUndoState();
      if (mSelectionEnd > 0)
         removeSelection();
      else if (mCursorPos > 0)
      {
         mTextBuffer.removeRange(U32(mCursorPos - 1), 1);
         --mCursorPos;
      }
      else
         return true;
      mChanged = true;
      notifyChange();
      return true;
   }
   // Shift is tested first, so a key with both Shift and Ctrl goes to the Shift handler.
   if (isShift(event.modifier))
      return handleShiftKey(event, length);
   if (isCtrl(event.modifier))
      return handleCtrlKey(event);
   return handlePlainKey(event, length);
}

bool GuiTextEditCtrl::handleShiftKey(const GuiEventInfo& event, S32 length)
{
   switch (event.keyCode)
   {
   case KeyCode::Tab:
      if (mTabComplete)
         return handleTab(event, true);
      return handleUnhandledKey(event, length);
   case KeyCode::End:
      // Selects from the cursor to the end and drops any earlier selection: in "hello" with the
      // cursor at 2 it gives 2 to 5.
      mSelectionStart = mCursorPos;
      mSelectionEnd = length;
      mCursorPos = length;
      return true;
   case KeyCode::Home:
      mSelectionStart = 0;
      mSelectionEnd = mCursorPos;
      mCursorPos = 0;
      return true;
   case KeyCode::Left:
      if (mCursorPos > 0 && length > 0)
      {
         // With the cursor at the selection's end, Left shrinks it: 2 to 4 becomes 2 to 3, and the
         // next press clears it with the cursor at 2. Otherwise the selection grows leftwards from
         // its start.
         if (mCursorPos == mSelectionEnd)
         {
            --mCursorPos;
            if (--mSelectionEnd == mSelectionStart)
               mSelectionStart = mSelectionEnd = 0;
         }
         else
         {
            --mCursorPos;
            mSelectionStart = mCursorPos;
            // No selection yet: it starts as the one unit that the cursor just passed.
            if (mSelectionEnd <= 0)
               mSelectionEnd = mCursorPos + 1;
         }
      }
      return true;
   case KeyCode::Right:
      if (mCursorPos < length)
      {
         // The mirror of Left: with the cursor at the start, Right gives units back until nothing
         // is selected.
         if (mCursorPos == mSelectionStart && mSelectionEnd > 0)
         {
            ++mCursorPos;
            if (++mSelectionStart == mSelectionEnd)
               mSelectionStart = mSelectionEnd = 0;
         }
         else
         {
            // A new selection starts empty at the cursor and then grows by one: from 2 it becomes
            // 2 to 3.
            if (mSelectionEnd <= 0)
               mSelectionStart = mSelectionEnd = mCursorPos;
            ++mSelectionEnd;
            ++mCursorPos;
         }
      }
      return true;
   default:
      return handleUnhandledKey(event, length);
   }
}

bool GuiTextEditCtrl::handleCtrlKey(const GuiEventInfo& event)
{
   // The Emacs keys, dispatched again as the plain keys they stand for.
   static const struct
   {
      // The letters are counted from A, so A + 4 is E. Ctrl+A therefore goes to the start of the
      // line and doesn't select everything.
      U8 letter;
      U8 key;
   } emacsKeys[] = {{U8(KeyCode::A), U8(KeyCode::Home)},  {U8(KeyCode::A + 1), U8(KeyCode::Left)},
                    {U8(KeyCode::A + 3), U8(KeyCode::Delete)}, {U8(KeyCode::A + 4), U8(KeyCode::End)},
                    {U8(KeyCode::A + 5), U8(KeyCode::Right)}, {U8(KeyCode::A + 13), U8(KeyCode::Down)},
                    {U8(KeyCode::A + 15), U8(KeyCode::Up)}};
   for (const auto& emacs : emacsKeys)
      if (event.keyCode == emacs.letter)
      {
         GuiEventInfo plain = event;
         plain.keyCode = emacs.key;
         // Without the modifier the second call ends in handlePlainKey and can't come back here.
         plain.modifier = 0;
         return onKeyDown(plain);
      }

   const U8 key = event.keyCode;
   if (key == KeyCode::A + 20) // U: clear, as Ctrl+Delete
   {
      GuiEventInfo clear = event;
      // Ctrl stays set in the copy, so the second call reaches the Delete branch below and clears
      // the whole text, not one character.
      clear.keyCode = KeyCode::Delete;
      return onKeyDown(clear);
   }
   if (key == KeyCode::Delete)
   {
      clearText();
      notifyChange();
      return true;
   }
   if (key == KeyCode::A + 2 || key == KeyCode::A + 23) // C, X
   {
      copySelection(key == KeyCode::A + 23);
      return true;
   }
   if (key == KeyCode::A + 21) // V
   {
      paste();
      notifyChange();
      return true;
   }
   if (key == KeyCode::Z)
   {
      // Ignored during a mouse drag, because mDragStart is a position in the present text.
      if (!mDragging)
         swapUndoState();
      return true;
   }
   return false;
}

bool GuiTextEditCtrl::handlePlainKey(const GuiEventInfo& event, S32 length)
{
   switch (event.keyCode)
   {
   case KeyCode::Tab:
      return handleTab(event, false);
   case KeyCode::Return:
   case KeyCode::NumpadEnter:
      return handleReturn();
   case KeyCode::Escape:
      if (mEscapeCommand && *mEscapeCommand)
      {
         // With an escape command the key stops here; without one it goes to GuiControl.
         Con::evaluateText(mEscapeCommand, false, nullptr);
         return true;
      }
      return GuiControl::onKeyDown(event);
   case KeyCode::End:
      mSelectionStart = mSelectionEnd = 0;
      mCursorPos = length;
      return true;
   case KeyCode::Home:
      mSelectionStart = mSelectionEnd = 0;
      mCursorPos = 0;
      return true;
   case KeyCode::Left:
      // Moving without Shift drops the selection and steps from the cursor, not from the
      // selection's edge.
      mSelectionStart = mSelectionEnd = 0;
      if (mCursorPos > 0)
         --mCursorPos;
      return true;
   case KeyCode::Right:
      mSelectionStart = mSelectionEnd = 0;
      if (mCursorPos < length)
         ++mCursorPos;
      return true;
   case KeyCode::Up:
      historyBack();
      return true;
   case KeyCode::Down:
      historyForward();
      return true;
   case KeyCode::Insert:
      // Switches between inserting and overwriting, which typeCharacter reads.
      mInsertMode = !mInsertMode;
      return true;
   case KeyCode::Delete:
      saveUndoState();
      if (mSelectionEnd > 0)
         removeSelection();
      else if (mCursorPos < length)
         mTextBuffer.removeRange(U32(mCursorPos), 1);
      else
         return true;
      mChanged = true;
      notifyChange();
      return true;
   default:
      return handleUnhandledKey(event, length);
   }
}

bool GuiTextEditCtrl::handleTab(const GuiEventInfo& event, bool shift)
{
   if (!mTabComplete)
      return GuiControl::onKeyDown(event);
   // The script gets "1" with Shift and "0" without, so it can step through completions either
   // way.
   Con::callScriptMethod(this, 2, "onTabComplete", shift ? "1" : "0");
   return true;
}

bool GuiTextEditCtrl::handleReturn()
{
   const GuiControlProfile* profile = getProfile();
   const bool returnTab = profile && profile->mReturnTab;
   if (returnTab)
   {
      // Leaving the field records and validates the text before the commands below see it. The
      // validation may remove the control.
      onLoseFirstResponder();
      if (!isRegistered())
         return true;
   }
   // If the focus loss has just recorded this text, no second entry is made; only the browsing
   // position is set.
   recordHistory(true);
   mChanged = false;
   runAltCommand();
   if (!isRegistered())
      return true;
   callIfDefined("onReturn");
   if (!isRegistered())
      return true;
   // Moves on last, after the script had its say and only if the control is still there.
   if (returnTab)
      if (GuiCanvas* canvas = getCanvas())
         canvas->tabToNext();
   return true;
}

bool GuiTextEditCtrl::handleUnhandledKey(const GuiEventInfo& event, S32 length)
{
   switch (event.keyCode)
   {
   case KeyCode::Tab:
      return handleTab(event, isShift(event.modifier));
   // Passed on before the character test, so these keys are never typed.
   case KeyCode::Escape:
   case KeyCode::Up:
   case KeyCode::Down:
      return GuiControl::onKeyDown(event);
   default:
      break;
   }
   // A key without a drawable character is swallowed when mSinkAllKeyEvents is set and otherwise
   // offered to GuiControl.
   if (!isRenderable(event.ascii))
      return mSinkAllKeyEvents || GuiControl::onKeyDown(event);
   return typeCharacter(event.ascii, length);
}

bool GuiTextEditCtrl::typeCharacter(UTF16 character, S32 length)
{
   if (getProfile()->mNumbersOnly)
   {
      bool accepted = character >= '0' && character <= '9';
      // A minus is accepted only at the front. Inserting one before "-5" is refused, while
      // overwriting there is allowed because it replaces the old sign.
      if (character == '-')
         accepted = mCursorPos == 0 &&
                    (!mInsertMode || mTextBuffer.length() == 0 || mTextBuffer.charAt(0) != '-');
      if (!accepted)
      {
         playDeniedSound();
         return true;
      }
   }
   saveUndoState();
   removeSelection();
   // Overwriting lengthens the text only at its end, so the cursor and not the length is held
   // against the limit.
   const bool room = mInsertMode ? length < mMaxLength : mCursorPos < mMaxLength;
   if (!room)
   {
      playDeniedSound();
      // A selection may already have been removed above, so the change is reported although the
      // character was refused.
      mChanged = true;
      notifyChange();
      return true;
   }
   const UTF16 unit[2] = {character, 0};
   // At the end of the text there is nothing to overwrite, so the character is inserted in either
   // mode.
   if (mCursorPos == S32(mTextBuffer.length()) || mInsertMode)
      mTextBuffer.insertUtf16(U32(mCursorPos), unit);
   else
   {
      mTextBuffer.removeRange(U32(mCursorPos), 1);
      mTextBuffer.insertUtf16(U32(mCursorPos), unit);
   }
   ++mCursorPos;
   mChanged = true;
   notifyChange();
   return true;
}

// ---------------------------------------------------------------------------
// Focus and mouse

void GuiTextEditCtrl::setFirstResponder()
{
   Parent::setFirstResponder();
   Platform::enableImeInput();
}

void GuiTextEditCtrl::onLoseFirstResponder()
{
   Platform::disableImeInput();
   // Recorded before validation, whose script may change the text or remove the control.
   recordHistory(true);
   if (!runValidate())
      return;
   invalidate();
}

S32 GuiTextEditCtrl::positionAtPoint(const Point2I& canvasPoint)
{
   const S32 localX = canvasPoint.x - toGlobalCoords(Point2I(0, 0)).x;
   const S32 length = S32(mTextBuffer.length());
   if (localX < 0)
      return 0;
   if (localX >= mExtent.x)
      return length;
   GFont* font = getProfile() ? getProfile()->getFont() : nullptr;
   if (length == 0 || !font)
      return 0;
   // mTextOffsetX is the canvas position where drawText last began the text, so a hit matches what
   // is on the screen, scrolling included.
   const S32 target = canvasPoint.x - mTextOffsetX;
   const UTF16 maskUnit = UTF16(U8(mPasswordMask && *mPasswordMask ? mPasswordMask[0] : '*'));
   const S32 maskAdvance = S32(font->textWidthWideN(&maskUnit, 1));
   S32 sum = 0;
   for (S32 i = 0; i < length; ++i)
   {
      const UTF16 character = mTextBuffer.charAt(U32(i));
      if (mPassword)
         sum += maskAdvance;
      else if (font->isCharRenderable(character))
         sum += S32(font->textWidthWideN(&character, 1));
      // With glyphs 10 wide and a target of 25, the sums 10, 20, 30 stop at index 2. A click
      // anywhere on a glyph puts the cursor in front of it.
      if (sum > target)
         return i;
   }
   return length;
}

void GuiTextEditCtrl::onMouseDown(const GuiEventInfo& event)
{
   mDragging = false;
   // A double click selects everything, though the cursor still goes to the point clicked.
   if (event.mouseClickCount >= 2)
   {
      mSelectionStart = 0;
      mSelectionEnd = S32(mTextBuffer.length());
   }
   else
      mSelectionStart = mSelectionEnd = 0;
   mCursorPos = positionAtPoint(event.mousePoint);
   // The fixed end of a selection made by dragging; the cursor is the moving one.
   mDragStart = mCursorPos;
   lockMouse();
   mDragging = true;
   setFirstResponder();
   invalidate();
}

void GuiTextEditCtrl::onMouseDragged(const GuiEventInfo& event)
{
   const S32 localX = event.mousePoint.x - toGlobalCoords(Point2I(0, 0)).x;
   // Outside the control only the direction is kept; onPreRender then moves the cursor one unit a
   // frame, even while the mouse is still.
   if (localX < 0)
      mDragScroll = -1;
   else if (localX >= mExtent.x)
      mDragScroll = 1;
   else
   {
      mDragScroll = 0;
      mCursorPos = positionAtPoint(event.mousePoint);
   }
   // The drag may go either way: from 5 back to 2 selects 2 to 5.
   mSelectionStart = std::max(0, std::min(mDragStart, mCursorPos));
   mSelectionEnd = std::max(mDragStart, mCursorPos);
   // An empty span is stored as 0 and 0, since an end above 0 would count as a selection.
   if (mSelectionStart >= mSelectionEnd)
      mSelectionStart = mSelectionEnd = 0;
   invalidate();
}

void GuiTextEditCtrl::onMouseUp(const GuiEventInfo& event)
{
   mDragScroll = 0;
   mDragging = false;
   unlockMouse();
}

// ---------------------------------------------------------------------------
// Frames and drawing

void GuiTextEditCtrl::onPreRender()
{
   // Without the focus the caret doesn't blink and a drag doesn't scroll.
   if (!isCanvasFirstResponder())
      return;
   ++mBlinkFrames;
   const U32 now = Platform::virtualTimeMs();
   // Both conditions have to hold, so at a low frame rate each caret state still lasts at least
   // four frames. The unsigned difference stays right when the clock wraps.
   if (now - mBlinkTime > 500 && mBlinkFrames > 3)
   {
      mCaretVisible = !mCaretVisible;
      mBlinkFrames = 0;
      mBlinkTime = now;
      invalidate();
   }
   if (!mDragging)
      return;
   // At either end of the text the cursor can't move further, and the selection is left as it is.
   if (mDragScroll < 0 && mCursorPos > 0)
      --mCursorPos;
   else if (mDragScroll > 0 && mCursorPos < S32(mTextBuffer.length()))
      ++mCursorPos;
   else
      return;
   mSelectionStart = std::max(0, std::min(mDragStart, mCursorPos));
   mSelectionEnd = std::max(mDragStart, mCursorPos);
   if (mSelectionStart >= mSelectionEnd)
      mSelectionStart = mSelectionEnd = 0;
   invalidate();
}

void GuiTextEditCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   const RectI rect(offset, mExtent);
   const GuiControlProfile* profile = getProfile();
   const bool focused = isCanvasFirstResponder();
   if (profile->mOpaque)
      DGL::fillRect(rect, focused ? profile->mFillColorHL : profile->mFillColor);
   if (profile->mBorder)
      drawProfileBorder(rect, *profile);
   drawText(rect, focused);
}

void GuiTextEditCtrl::drawText(const RectI& rect, bool focused)
{
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font)
      return;
   const S32 length = S32(mTextBuffer.length());
   // The text may have become shorter since the cursor was last set.
   mCursorPos = std::min(mCursorPos, length);

   const UnicodeTextBuffer shown = displayText();
   const UTF16* units = shown.utf16Text();
   const S32 shownLength = S32(shown.length());
   const S32 margin = profile->mTextOffset.x != 0 ? profile->mTextOffset.x : 3;
   const S32 offsetY = profile->mTextOffset.y;
   // Centres the line: a height of 24 with a 14-pixel font and no offset leaves 5 pixels above it.
   mTextOffsetY = rect.point.y + offsetY + ((rect.extent.y - 2 * offsetY - S32(font->getHeight())) >> 1);

   const S32 width = S32(font->textWidthWideN(units, U32(shownLength)));
   S32 startX = rect.point.x + margin;
   // Justification matters only for a text that fits. At 100 wide with a margin of 3, a text of 40
   // starts at 57 when right-justified and at 30 when centred.
   if (width < rect.extent.x - margin)
   {
      if (profile->mJustify == GuiControlProfile::RightJustify)
         startX = rect.point.x + rect.extent.x - margin - width;
      else if (profile->mJustify == GuiControlProfile::CenterJustify)
         startX = rect.point.x + (rect.extent.x - width) / 2;
   }
   const ColorI textColor = mActive ? profile->mFontColor : profile->mFontColorNA;
   if (mReanchor)
   {
      mTextOffsetX = startX;
      mReanchor = false;
   }
   // A text that fits always goes back to its justified start; a longer one keeps its scroll
   // position between frames.
   if (width < rect.extent.x - margin)
      mTextOffsetX = startX;
   else if (profile->mJustify != GuiControlProfile::LeftJustify &&
            mTextOffsetX + width < rect.point.x + rect.extent.x - margin)
      mTextOffsetX = rect.point.x + rect.extent.x - margin - width;

   Point2I caretTop, caretBottom;
   // The focus also decides about the selection: without it, the branch further down clears both
   // ends.
   if (focused)
   {
      const S32 cursorPos = std::min(mCursorPos, shownLength);
      const S32 before = cursorPos > 0 ? S32(font->textWidthWideN(units, U32(cursorPos))) : 0;
      // Room for the next glyph is wanted beside the caret, or the margin when the caret is at the
      // end.
      const S32 glyph = cursorPos < shownLength ? S32(font->textWidthWideN(units + cursorPos, 1)) : margin;
      const S32 quarter = rect.extent.x / 4;
      const S32 right = rect.point.x + rect.extent.x - margin;
      // Scrolls by a quarter of the width, not by single glyphs. At 100 wide with a margin of 3
      // and a text of 200, a caret at 95 moves the start from 3 to -22. Near the end of the text
      // its last pixel is aligned with the right margin instead.
      if (mTextOffsetX + before + glyph >= right)
         mTextOffsetX = before + quarter > width ? right - width : mTextOffsetX - quarter;
      else if (mTextOffsetX + before < rect.point.x + margin)
         mTextOffsetX = before - quarter < 0 ? rect.point.x + margin : mTextOffsetX + quarter;
      const S32 caretX = mTextOffsetX + before;
      // A font as tall as the control or taller gets a caret of the control's height.
      if (S32(font->getHeight()) < rect.extent.y)
      {
         caretTop = Point2I(caretX, mTextOffsetY);
         caretBottom = Point2I(caretX, mTextOffsetY + S32(font->getHeight()));
      }
      else
      {
         caretTop = Point2I(caretX, rect.point.y);
         caretBottom = Point2I(caretX, rect.point.y + rect.extent.y);
      }
   }
   else
      mSelectionStart = mSelectionEnd = 0;

   // The positions belong to the edit buffer, while the text drawn may be shorter. Dropping the
   // selection keeps the runs below inside the units.
   if (mSelectionStart > shownLength || mSelectionEnd > shownLength || mSelectionStart > mSelectionEnd)
      mSelectionStart = mSelectionEnd = 0;

   // Up to three runs are drawn, before, inside and after the selection, each starting where the
   // pen stopped.
   Point2I pen(mTextOffsetX, mTextOffsetY);
   const ColorI* table = profile->mFontColors;
   if (mSelectionStart > 0)
   {
      DGL::setModulationColor(textColor);
      pen.x += S32(DGL::drawTextWide(font, pen, units, U32(mSelectionStart), table, 9));
   }
   if (mSelectionEnd > 0)
   {
      const U32 run = U32(mSelectionEnd - mSelectionStart);
      const S32 runWidth = S32(font->textWidthWideN(units + mSelectionStart, run));
      DGL::fillRectCorners(Point2I(pen.x, rect.point.y),
                           Point2I(pen.x + runWidth, rect.point.y + rect.extent.y - 1), profile->mFontColorSEL);
      DGL::setModulationColor(profile->mFontColorHL);
      pen.x += S32(DGL::drawTextWide(font, pen, units + mSelectionStart, run, table, 9));
   }
   // Without a selection both ends are 0, so this last run is the whole text.
   const S32 tailStart = mSelectionEnd > 0 ? mSelectionEnd : mSelectionStart;
   if (tailStart < shownLength)
   {
      DGL::setModulationColor(textColor);
      DGL::drawTextWide(font, pen, units + tailStart, U32(shownLength - tailStart), table, 9);
   }
   if (focused && mCaretVisible)
      DGL::drawLineBetween(caretTop, caretBottom, profile->mCursorColor);
}
