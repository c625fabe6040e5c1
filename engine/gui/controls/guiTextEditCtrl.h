// GuiTextEditCtrl: the single-line text editor. It owns the UTF-16 text with
// cursor and selection, insert and overwrite, the control keys, one-step undo,
// the desktop clipboard, the history walked with Up and Down, password
// display, the digits-only filter, validation, the blinking caret, mouse
// selection and horizontal scrolling. The console edit and the numeric slider
// build on it.
#pragma once

#include "audio/audioDataBlockPtr.h"
#include "core/unicodeTextBuffer.h"
#include "gui/controls/guiTextCtrl.h"

#include <vector>

class AudioProfile;

class GuiTextEditCtrl : public GuiTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiTextEditCtrl, GuiTextCtrl);

public:
   // Units a history entry keeps.
   static const U32 HistoryEntryCapacity = 1023;

   GuiTextEditCtrl();
   static void declareFields();

   bool onAdd() override;
   void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   // The text exactly as it stands (UTF-8), valid until the next change.
   const char* getValue() override;
   void setValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void setFirstResponder() override;
   void onLoseFirstResponder() override;
   bool showsOwnFocus() const override { return true; }
   bool onKeyDown(const GuiEventInfo& event) override;
   void setText(const char* text) override;

   virtual void setWideText(const UTF16* text);
   // Draws the text into the rectangle (canvas pixels), scrolled so that the
   // cursor stays inside while focused.
   virtual void drawText(const RectI& rect, bool focused);

   // The whole text as UTF-8, valid until the next change.
   const char* getEditText() const { return mTextBuffer.utf8Text(); }
   const UnicodeTextBuffer& textBuffer() const { return mTextBuffer; }
   S32 getCursorPos() const { return mCursorPos; }
   // Clamped to 0..length; a move redraws.
   void setCursorPos(S32 position);
   void selectAllText();
   S32 getSelectionStart() const { return mSelectionStart; }
   S32 getSelectionEnd() const { return mSelectionEnd; }
   void forceValidateText();
   bool isInsertMode() const { return mInsertMode; }
   bool isCaretVisible() const { return mCaretVisible; }
   S32 getTextX() const { return mTextOffsetX; }

   // Text edits awake in the process (they drive the input method).
   static S32 awakeCount() { return sAwakeCount; }

protected:
   // Runs Command (with "$ThisControl") and sets the bound variable. False
   // when a script deleted the control meanwhile.
   bool notifyChange();
   void saveUndoState();
   void removeSelection();
   void playDeniedSound();
   // The cursor position of a canvas point: 0 before the control, the length
   // at or after its right edge, else the first character whose advances
   // reach past the point.
   S32 positionAtPoint(const Point2I& canvasPoint);
   // The text as drawn: the text itself, or the mask once per character.
   UnicodeTextBuffer displayText() const;
   bool isRenderable(UTF16 character) const;

   UnicodeTextBuffer mTextBuffer;
   S32 mCursorPos = 0;
   S32 mSelectionStart = 0;
   // 0: no selection.
   S32 mSelectionEnd = 0;
   bool mInsertMode = true;
   bool mChanged = false;
   bool mDragging = false;
   bool mReanchor = true;
   S32 mTextOffsetX = 0;
   S32 mTextOffsetY = 0;
   bool mSinkAllKeyEvents = false;

private:
   bool handleShiftKey(const GuiEventInfo& event, S32 length);
   bool handleCtrlKey(const GuiEventInfo& event);
   bool handlePlainKey(const GuiEventInfo& event, S32 length);
   bool handleUnhandledKey(const GuiEventInfo& event, S32 length);
   bool handleTab(const GuiEventInfo& event, bool shift);
   bool handleReturn();
   bool typeCharacter(UTF16 character, S32 length);
   void copySelection(bool cut);
   void paste();
   void swapUndoState();
   void clearText();
   // Records the text as the newest history entry when it differs from it;
   // moving the index puts it past the newest.
   void recordHistory(bool moveIndex);
   void historyBack();
   void historyForward();
   // False when the control was deleted by a script meanwhile.
   bool runValidate();

   StringEntry mValidateCommand = nullptr;
   StringEntry mEscapeCommand = nullptr;
   AudioDataBlockPtr<AudioProfile> mDeniedSound;
   S32 mBlinkFrames = 0;
   U32 mBlinkTime = 0;
   bool mCaretVisible = false;
   S32 mDragStart = 0;
   bool mTabComplete = false;
   S32 mDragScroll = 0;
   UnicodeTextBuffer mUndoText;
   S32 mUndoSelectionStart = 0;
   S32 mUndoSelectionEnd = 0;
   S32 mUndoCursor = 0;
   S32 mHistoryLast = -1;
   S32 mHistoryIndex = 0;
   S32 mHistorySize = 0;
   bool mPassword = false;
   StringEntry mPasswordMask = nullptr;
   std::vector<UnicodeTextBuffer> mHistory;

   static S32 sAwakeCount;
};
