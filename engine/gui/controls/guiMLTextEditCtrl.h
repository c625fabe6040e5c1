// GuiMLTextEditCtrl: the markup control made editable. The user types into
// the markup source itself (tags take effect at the next reflow), moves a
// steady caret, selects with the mouse and uses the clipboard.
#pragma once

#include "gui/controls/guiMLTextCtrl.h"

class GuiMLTextEditCtrl : public GuiMLTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiMLTextEditCtrl, GuiMLTextCtrl);

public:
   GuiMLTextEditCtrl();
   static void declareFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   bool showsOwnFocus() const override { return true; }

   // UTF-8 text inserted at a position as far as "maxChars" lets it.
   void insertText(const char* text, U32 byteCount, U32 position);
   void removeRange(U32 start, U32 end);
   void removeSelection();

private:
   bool handleCursorKey(U8 keyCode);
   bool typeCharacter(const GuiEventInfo& event);
   void copySelection(bool cut);
   // The first line whose text end is at or after the cursor (else the last).
   const MarkupLine* cursorLine() const;

   StringEntry mEscapeCommand = nullptr;
};
