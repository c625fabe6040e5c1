// The in-game console's three controls: GuiConsole, the log view (one row
// per log line, coloured by level, growing and following the bottom);
// GuiConsoleEditCtrl, the command line with Tab completion that hands Page
// Up and Page Down to the scroll control beside it; GuiConsoleTextCtrl, an
// expression shown re-evaluated every frame.
#pragma once

#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiArrayCtrl.h"

#include <string>

class GuiScrollCtrl;

// The log view. It reads the log the way every log reader does: lock, copy
// what it needs, unlock; it never draws, prints or runs script while holding
// the lock. Lines are measured once, by their running number.
class GuiConsole : public GuiArrayCtrl
{
   DECLARE_SCRIPT_CLASS(GuiConsole, GuiArrayCtrl);

public:
   GuiConsole();

   void onPreRender() override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;

private:
   // The running number of the next line to measure; none before the first frame.
   U64 mNextToMeasure = 0;
   bool mMeasuredOnce = false;
   U64 mLinesSeen = 0;
};

class GuiConsoleEditCtrl : public GuiTextEditCtrl
{
   DECLARE_SCRIPT_CLASS(GuiConsoleEditCtrl, GuiTextEditCtrl);

public:
   // The buffer completion works in, in bytes with the terminator.
   static const U32 CompletionCapacity = 4096;

   GuiConsoleEditCtrl();
   static void declareFields();

   bool onKeyDown(const GuiEventInfo& event) override;

private:
   void completeAtCursor(bool forward);
   GuiScrollCtrl* findSiblingScroller();

   bool mUseSiblingScroller = true;
   SafeObjectPtr mSiblingScroller;
};

class GuiConsoleTextCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiConsoleTextCtrl, GuiControl);

public:
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getValue() override { return mExpression ? mExpression : ""; }
   void setValue(const char* value) override { setExpression(value); }

   virtual void setExpression(const char* expression);
   const char* getResult() const { return mResult.c_str(); }

private:
   StringEntry mExpression = nullptr;
   std::string mResult;
   bool mHasResult = false;
   ResourceRef mFont;
};
