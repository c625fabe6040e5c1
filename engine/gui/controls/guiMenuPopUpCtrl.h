// GuiMenuPopUpCtrl: a menu drawn by the engine on the canvas, the way the
// system shows a context menu elsewhere. It is the pop-up control's open list
// without the control: a canvas-sized background on dialog layer 99 holding a
// scroll control and a text list per open level, rows with separators, check
// and radio marks, greyed items and submenus opening beside their item. It
// knows menus only as the item trees below; whoever owns the menu fills them
// and learns the outcome when the background goes.
#pragma once

#include "gui/controls/guiTextListCtrl.h"

#include <string>
#include <vector>

class GuiCanvas;
class GuiControlProfile;
class GuiScrollCtrl;
class GuiMenuPopUpCtrl;

struct MenuPopUpItem
{
   // "title\taccelerator" (the accelerator drawn right-aligned), or a title.
   std::string text;
   // What choosing the item answers.
   U32 id = 0;
   bool separator = false;
   bool enabled = true;
   bool checked = false;
   bool radio = false;
   bool hasSubMenu = false;
   std::vector<MenuPopUpItem> subItems;
};

// Written when the pop-up leaves the simulation, however that happens (a
// choice, Escape, a press outside, a script deleting it or the canvas).
struct MenuPopUpOutcome
{
   bool closed = false;
   // The chosen item's id, 0 for none.
   U32 chosen = 0;
};

// One level's rows; row n shows item n of the level.
class GuiMenuListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   GuiMenuListCtrl(GuiMenuPopUpCtrl* popUp, const std::vector<MenuPopUpItem>* items, U32 level);

   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override { onMouseMove(event); }
   bool onKeyDown(const GuiEventInfo& event) override;
   // Rows are made current without telling scripts.
   void onSelect(S32 column, S32 row) override {}
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;

   U32 level() const { return mLevel; }
   const MenuPopUpItem* itemAt(S32 row) const;
   // Makes the first row that can be current current; false when none can.
   bool selectFirst();

   // Room on the left of a row for its mark, and on the right for the
   // submenu arrow, in pixels.
   static const S32 MarkWidth = 14;
   static const S32 ArrowWidth = 12;

private:
   GuiMenuPopUpCtrl* popUp() const;
   // Moves the current row by step (+1 or -1), past separators, wrapping.
   void step(S32 direction);
   void makeCurrent(S32 row);

   SafeObjectPtr mPopUp;
   const std::vector<MenuPopUpItem>* mItems;
   U32 mLevel;
};

class GuiMenuPopUpCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   // Opens the items at the canvas point (the pointer when it is (-1, -1)),
   // moved inside the canvas; null, with outcome closed, when the canvas has
   // no profile with a font to draw them.
   static GuiMenuPopUpCtrl* open(GuiCanvas* canvas, std::vector<MenuPopUpItem> items, Point2I at,
                                 MenuPopUpOutcome* outcome);

   // The profile menus are drawn with: the pop-up control's profile (or its
   // children's profile) when one is defined, else the default profile.
   static GuiControlProfile* findProfile();

   void onMouseDown(const GuiEventInfo& event) override { close(0); }
   void onRightMouseDown(const GuiEventInfo& event) override { close(0); }
   void renderControl(const Point2I& offset, const RectI& updateRect) override { renderChildren(offset, updateRect); }
   void onUnregister() override;

   // Closes every level with the id as the outcome (0: no choice).
   void close(U32 chosen);
   // Opens the row's submenu as the next level (closing deeper ones); with
   // selectFirst its first row becomes current and it takes the keys.
   void openSubMenu(GuiMenuListCtrl* list, S32 row, bool selectFirst);
   // Closes the levels deeper than the given one.
   void closeLevelsAbove(U32 level);
   // The list of an open level, null when it is not open.
   GuiMenuListCtrl* levelList(U32 level) const;
   U32 levelCount() const { return U32(mLevels.size()); }
   // A release chooses only after the pointer moved over a level or pressed
   // on one: the release of the press that opened the menu chooses nothing.
   void arm() { mArmed = true; }
   bool isArmed() const { return mArmed; }

private:
   explicit GuiMenuPopUpCtrl(std::vector<MenuPopUpItem> items, MenuPopUpOutcome* outcome);
   // Opens a level at the point, inside the canvas; beside, when given, is
   // the parent level's scroll control, whose other side it takes when the
   // right edge is too near.
   GuiMenuListCtrl* openLevel(const std::vector<MenuPopUpItem>* items, Point2I at, const GuiControl* beside);

   std::vector<MenuPopUpItem> mItems;
   MenuPopUpOutcome* mOutcome;
   // The scroll control of each open level, outermost first.
   std::vector<SafeObjectPtr> mLevels;
   bool mArmed = false;
   // The copy of the menu profile this pop-up draws with; it goes with it.
   SafeObjectPtr mOwnProfile;
};
