// GuiMessageVectorCtrl: shows the lines of an attached MessageVector as
// word-wrapped rows (continued rows indented), with addresses found by the
// "allowedMatches" prefixes underlined and clickable. It is the vector's
// spectator: each inserted or deleted line updates the layout, and inside a
// scroll container it stays at the bottom when it was there.
#pragma once

#include "gui/core/guiControl.h"
#include "gui/utility/messageVector.h"

#include <vector>

class GuiMessageVectorCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiMessageVectorCtrl, GuiControl);

public:
   static const S32 MaxAllowedMatches = 16;

   // Byte ranges of a line's text; ends are inclusive (end = start - 1 for
   // an empty row).
   struct Marker
   {
      S32 matchIndex;
      S32 start;
      S32 end;
   };
   struct Fragment
   {
      S32 start;
      S32 end;
      // -1 plain, else the index of the line's marker.
      S32 marker;
   };
   struct Row
   {
      S32 start;
      S32 end;
      std::vector<Fragment> fragments;
   };
   struct LineLayout
   {
      std::vector<Marker> markers;
      std::vector<Row> rows;
      S32 firstRow = 0;
   };

   GuiMessageVectorCtrl();
   ~GuiMessageVectorCtrl() override;
   static void declareFields();

   void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;

   virtual void lineInserted(U32 index);
   virtual void lineDeleted(U32 index);
   virtual void vectorDeleted();

   // False without a vector or while asleep.
   bool attach(MessageVector* vector);
   void detach();
   bool isAttached() const { return mVector.get() != nullptr; }
   const std::vector<LineLayout>& layouts() const { return mLayouts; }
   S32 rowHeight() const;
   // The (line, marker) under a point in control coordinates; false for none.
   bool findMarkerAt(const Point2I& localPoint, S32& line, S32& marker) const;

private:
   static void spectatorCallback(uintptr_t key, MessageVector::MessageCode code, U32 lineIndex);
   MessageVector* vector() const { return static_cast<MessageVector*>(mVector.get()); }
   void findMarkers(const char* text, LineLayout& layout) const;
   void wrapRows(const char* text, LineLayout& layout) const;
   void splitFragments(LineLayout& layout) const;
   // First rows recomputed from the line on, and the height fitted to the rows.
   void refitRows(U32 from);

   S32 mLineSpacing = 0;
   S32 mLineContinuedIndex = 10;
   StringEntry mAllowedMatches[MaxAllowedMatches] = {};
   ColorI mMatchColor = ColorI(0, 0, 255, 255);
   S32 mMaxColorIndex = 9;

   SafeObjectPtr mVector;
   std::vector<LineLayout> mLayouts;
   bool mMousePressed = false;
   S32 mPressedLine = -1;
   S32 mPressedMarker = -1;
};
