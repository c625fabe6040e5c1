// DbgFileView: the source pane of the script debugger's screens. A one-column
// list of a script's lines that marks where breakpoints may be and are set
// and where execution stands, asks scripts for breakpoints on margin clicks,
// selects text with the mouse, searches, and names the script variable under
// the pointer. It talks to no debugger: scripts answer through its methods.
// Lines may be of any length: measuring, hit tests, highlights and searches
// work on the whole line.
#pragma once

#include "gui/core/guiArrayCtrl.h"

#include <string>
#include <vector>

class GFont;

class DbgFileView : public GuiArrayCtrl
{
   DECLARE_SCRIPT_CLASS(DbgFileView, GuiArrayCtrl);

public:
   // Pixels from a cell's left edge to the breakpoint sign, then to the
   // current-line sign, then to the text.
   static const S32 BreakSignX = 4;
   static const S32 CurrentSignStep = 8;
   static const S32 TextStep = 32;
   static const S32 TextX = BreakSignX + CurrentSignStep + TextStep;
   // A click at or left of this x lands in the breakpoint margin.
   static const S32 MarginWidth = 12;
   // The longest variable name reported under the pointer.
   static const U32 MaxVariableName = 255;

   struct Line
   {
      bool breakable = false;
      bool breakpoint = false;
      std::string text;
      // The width of the text's first i bytes at i, measured once in the
      // view's font when the line is first measured; empty until then.
      mutable std::vector<U32> widths;
   };

   DbgFileView();

   bool onWake() override;
   void onPreRender() override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;

   // False (with a message) when the file can't be read; true at once for
   // the file already shown.
   bool openFile(const char* path);
   void setCurrentLine(S32 line, bool selected);
   // "%s\t%d": the current line's file ("" for none) and the line.
   std::string currentLineText() const;
   void clearBreakPositions();
   // Lines are 1-based; others are ignored.
   void setBreakPosition(S32 line);
   void setBreak(S32 line);
   void removeBreak(S32 line);
   bool findString(const char* text);
   void scrollToLine(S32 line);

   // The character under pixel x of the line, -1 past its end or for an
   // empty line.
   S32 charIndexAtPixel(const Line& line, S32 x) const;
   // Width in pixels of the line's first count bytes.
   S32 prefixWidth(const Line& line, S32 count) const;

   U32 lineCount() const { return U32(mLines.size()); }
   const Line& line(U32 index) const { return mLines[index]; }
   S32 highlightStart() const { return mHighlightStart; }
   S32 highlightEnd() const { return mHighlightEnd; }
   const std::string& mouseOverVariable() const { return mMouseOverVariable; }
   // Finds the variable under the canvas's cursor; false when there is none
   // (the previous name is kept when the cursor is outside the grid).
   bool findMouseOverVariable();

private:
   void addLine(const char* text, U32 length);
   void computeCellSize();
   // The line's running widths, measured now when they aren't yet.
   const std::vector<U32>& runningWidths(const Line& line) const;
   GFont* font() const;
   Line* lineAt(S32 oneBased);
   // The cell under a canvas point as the mouse handlers take it; false
   // outside the grid.
   bool localCell(const Point2I& canvasPoint, Point2I& local, S32& row) const;

   std::vector<Line> mLines;
   StringEntry mFileName = nullptr;
   StringEntry mCurrentLineFile = nullptr;
   S32 mCurrentLine = -1;
   bool mTextSelecting = false;
   S32 mSelectionAnchor = 0;
   S32 mHighlightStart = -1;
   S32 mHighlightEnd = -1;
   std::string mMouseOverVariable;
   S32 mVariableStart = 0;
   S32 mVariableEnd = 0;
   std::string mFindText;
   S32 mFindLine = -1;
};
