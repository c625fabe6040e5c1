// The pane (collapse and restore, header hover and clicks, language-table
// captions) and the form (one content child, the menu bar, header drags and
// the shortened caption), with the header bar both draw.
#include "gui/containers/guiPaneCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultRender.h"
#include "gui/core/guiTickCtrl.h"

#include <algorithm>

// Two containers share a header bar drawn from the profile's bitmap pieces, and both measure it on
// waking because layout, hit tests and drawing use mHeaderSize. The pane gives its first child the
// area below the header and shrinks to the header when a click collapses it. The form holds one
// content child plus an optional menu bar and can be dragged by its header within its parent.
// Resizing either one runs other controls' code on the way, so both test isRemoved() before going
// on.
DEFINE_SCRIPT_CLASS(GuiPaneControl);
DEFINE_SCRIPT_CLASS(GuiFormCtrl);

// Takes the larger width and height of the first two pieces, which the pane draws as its collapsed
// and open images, then raises the height to the font's. Pieces of 16x16 and 18x14 with a font 19
// high give 18x19. The bitmap array should be built before the call, because the 20x20 fallback is
// used when fewer than two pieces are there.
Point2I measureHeader(GuiControlProfile* profile)
{
   const Vector<RectI>& pieces = profile->bitmapArrayRects();
   if (pieces.count() < 2)
      return Point2I(20, 20);
   Point2I size(std::max(pieces[0].extent.x, pieces[1].extent.x), std::max(pieces[0].extent.y, pieces[1].extent.y));
   if (GFont* font = profile->getFont())
      size.y = std::max(size.y, S32(font->getHeight()));
   return size;
}

// Piece 2 is the left end, piece 4 the right end, and piece 3 is stretched between them; with
// fewer than five pieces or no texture nothing is drawn.
void drawHeaderBar(const GuiControlProfile& profile, S32 left, S32 right, S32 top, S32 headerHeight)
{
   const Vector<RectI>& pieces = profile.bitmapArrayRects();
   const TextureEntry* texture = profile.getTexture().entry();
   if (pieces.count() < 5 || !texture)
      return;
   DGL::resetDrawModulation();
   // Centred by the middle piece's height: a 16 high piece in a 20 high header starts 2 below the
   // top.
   const S32 y = top + headerHeight / 2 - pieces[3].extent.y / 2;
   DGL::blitTextureRegion(texture, Point2I(left, y), pieces[2], 0);
   const S32 middleLeft = left + pieces[2].extent.x;
   const S32 middleRight = right - pieces[4].extent.x;
   if (middleRight > middleLeft)
   {
      // The stretched source leaves out one pixel column at each side of the piece, so those edge
      // pixels are not spread along the bar.
      const RectI source(pieces[3].point.x + 1, pieces[3].point.y, pieces[3].extent.x - 2, pieces[3].extent.y);
      DGL::blitTexture(texture, RectI(middleLeft, y, middleRight - middleLeft, pieces[3].extent.y), source, 0, 0.0f,
                       false);
   }
   DGL::blitTextureRegion(texture, Point2I(middleRight, y), pieces[4], 0);
}

// ---------------------------------------------------------------------------
// Pane

GuiPaneControl::GuiPaneControl()
{
   mMinExtent = Point2I(10, 10);
   mActive = true;
   mIsContainer = true;
   mCaption = StringTable::intern("A Pane");
   mCaptionID = StringTable::intern("");
}

void GuiPaneControl::declareFields()
{
   Parent::declareFields();
   registerField("caption", TypeString, fieldOffset(&GuiPaneControl::mCaption));
   registerField("captionID", TypeString, fieldOffset(&GuiPaneControl::mCaptionID));
   registerField("collapsable", TypeBool, fieldOffset(&GuiPaneControl::mCollapsable));
   registerField("barBehindText", TypeBool, fieldOffset(&GuiPaneControl::mBarBehindText));
}

bool GuiPaneControl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Setting the captionID field stores just the variable's name; the text is looked up here, on
   // each wake.
   if (mCaptionID && mCaptionID[0])
      setCaptionID(mCaptionID);
   GuiControlProfile* profile = getProfile();
   profile->buildBitmapArray();
   mHeaderSize = measureHeader(profile);
   return true;
}

void GuiPaneControl::setCaptionID(const char* variableName)
{
   // -1 stands for a variable that is not there, so one holding -1 is treated the same and the
   // caption stays as it was.
   const S32 id = Con::readIntVariable(variableName, -1);
   if (id == -1)
      return;
   mCaptionID = StringTable::intern(variableName);
   setCaptionFromId(id);
}

void GuiPaneControl::setCaptionFromId(S32 id)
{
   if (const char* text = lookupLangString(id))
      mCaption = StringTable::intern(text, true);
}

void GuiPaneControl::setCollapsed(bool collapse)
{
   if (mObjects.isEmpty() || !mCollapsable || collapse == mCollapsed)
      return;
   GuiControl* first = static_cast<GuiControl*>(mObjects[0]);
   // resize() notifies the parent, which may remove the child, so the child is held through a
   // SafeObjectPtr across the call.
   SafeObjectPtr held(first);
   if (collapse)
   {
      // The full size is saved and the flag set before resize(), which would otherwise lay the
      // child out in the header's height. A pane of 200x150 with a 20 high header becomes 200x20
      // and later returns to 200x150.
      mExpandedExtent = mExtent;
      mCollapsed = true;
      resize(mPosition, Point2I(mExtent.x, mHeaderSize.y));
      if (GuiControl* child = held.getAs<GuiControl>())
         child->setVisible(false);
   }
   else
   {
      // Cleared first so that resize() places the child again.
      mCollapsed = false;
      resize(mPosition, mExpandedExtent);
      if (GuiControl* child = held.getAs<GuiControl>())
         child->setVisible(true);
   }
}

void GuiPaneControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   invalidate();
   mPosition = newPosition;
   mExtent = Point2I(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   // The width is kept up to date while collapsed, so a pane widened from 200 to 300 in that state
   // opens 300 wide with its old height.
   mExpandedExtent.x = mExtent.x;
   if (GuiControl* parent = getParent())
      parent->onChildResized(this);
   if (isRemoved())
      return;
   invalidate();
   if (!mObjects.isEmpty() && !mCollapsed)
      static_cast<GuiControl*>(mObjects[0])
         ->resize(Point2I(0, mHeaderSize.y), Point2I(newExtent.x, newExtent.y - mHeaderSize.y));
}

void GuiPaneControl::onMouseDown(const GuiEventInfo& event)
{
   if (!mCollapsable || toLocalCoords(event.mousePoint).y >= mHeaderSize.y)
      return;
   lockMouse();
   mPressed = true;
   invalidate();
}

void GuiPaneControl::onMouseUp(const GuiEventInfo& event)
{
   if (!mActive || !mCollapsable)
      return;
   unlockMouse();
   invalidate();
   // A click toggles when the press is still armed and the release falls in the header; mPressed
   // is cleared afterwards on either outcome.
   if (mPressed && toLocalCoords(event.mousePoint).y < mHeaderSize.y)
      setCollapsed(!mCollapsed);
   mPressed = false;
}

void GuiPaneControl::onMouseMove(const GuiEventInfo& event)
{
   mMouseOver = toLocalCoords(event.mousePoint).y < mHeaderSize.y;
   // While this pane holds the mouse lock, moving off the header disarms the click and coming back
   // arms it again.
   if (holdsMouseLock())
      mPressed = mMouseOver;
}

void GuiPaneControl::onMouseEnter(const GuiEventInfo& event)
{
   mMouseOver = true;
   if (holdsMouseLock())
      mPressed = true;
}

void GuiPaneControl::onMouseLeave(const GuiEventInfo& event)
{
   mMouseOver = false;
   if (holdsMouseLock())
      mPressed = false;
}

void GuiPaneControl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   const Vector<RectI>& pieces = profile->bitmapArrayRects();
   const TextureEntry* texture = profile->getTexture().entry();
   if (pieces.count() >= 2 && mCollapsable && texture)
   {
      DGL::resetDrawModulation();
      DGL::blitTextureRegion(texture, offset, pieces[mCollapsed ? 0 : 1], 0);
   }
   GFont* font = profile->getFont();
   const Point2I captionAt(offset.x + mHeaderSize.x, offset.y);
   const auto drawCaption = [&] {
      if (!font)
         return;
      DGL::setModulationColor(mMouseOver ? profile->mFontColorHL : profile->mFontColor);
      DGL::drawTextUtf8(font, captionAt, mCaption, profile->mFontColors);
   };
   if (mBarBehindText)
   {
      drawHeaderBar(*profile, offset.x + mHeaderSize.x, offset.x + mExtent.x, offset.y, mHeaderSize.y);
      drawCaption();
   }
   else
   {
      drawCaption();
      // Here the bar starts where the caption ends: a header image 18 wide and a caption of 60 put
      // it 78 from the left.
      const S32 captionWidth = font ? S32(font->textWidth(mCaption)) : 0;
      drawHeaderBar(*profile, captionAt.x + captionWidth, offset.x + mExtent.x, offset.y, mHeaderSize.y);
   }
   if (!mCollapsed)
      renderChildren(offset, updateRect);
}

// ---------------------------------------------------------------------------
// Form

GuiFormCtrl::GuiFormCtrl()
{
   mMinExtent = Point2I(10, 10);
   mActive = true;
   mIsContainer = true;
   mCaption = StringTable::intern("[none]", true);
   mContentLibrary = StringTable::intern("");
   mContent = StringTable::intern("");
   setCanSaveDynamicFields(true);
}

void GuiFormCtrl::declareFields()
{
   registerField("Caption", TypeCaseString, fieldOffset(&GuiFormCtrl::mCaption));
   registerField("ContentLibrary", TypeString, fieldOffset(&GuiFormCtrl::mContentLibrary));
   registerField("Content", TypeString, fieldOffset(&GuiFormCtrl::mContent));
   registerField("Movable", TypeBool, fieldOffset(&GuiFormCtrl::mMovable));
   registerField("HasMenu", TypeBool, fieldOffset(&GuiFormCtrl::mHasMenu));
   Parent::declareFields();
}

bool GuiFormCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (mHasMenu && !mMenuBar)
   {
      // The menu bar belongs to the GUI tools above this layer: it is made by
      // its class name.
      ConsoleObject* made = ConsoleObject::createByClassName("GuiMenuBar");
      GuiTickCtrl* menuBar = dynamic_cast<GuiTickCtrl*>(made);
      // The form is still added when its menu bar cannot be made. An object of the wrong type is
      // deleted here because it was never registered or given to a group.
      if (!menuBar)
      {
         delete made;
         return true;
      }
      const auto assign = [menuBar](const char* field, const char* value) {
         menuBar->assignFieldValue(StringTable::intern(field), nullptr, value);
      };
      // The fields are set before registration, so the control joins the simulation already
      // configured.
      assign("profile", "GuiFormMenuBarProfile");
      assign("horizSizing", "right");
      assign("vertSizing", "bottom");
      assign("extent", "16 16");
      assign("minExtent", "16 16");
      assign("position", "0 0");
      assign("class", "FormMenuBarClass");
      if (!menuBar->addToSimulation())
      {
         delete menuBar;
         return true;
      }
      menuBar->setProcessTicks(true);
      mMenuBar = menuBar;
      addObject(menuBar);
   }
   return true;
}

SimId GuiFormCtrl::getMenuId() const
{
   SimObject* menuBar = mMenuBar.get();
   return menuBar ? menuBar->getId() : 0;
}

bool GuiFormCtrl::hasContentChild() const
{
   for (SimObject* child : mObjects)
      if (child != mMenuBar.get())
         return true;
   return false;
}

void GuiFormCtrl::addObject(SimObject* object)
{
   GuiControl* control = dynamic_cast<GuiControl*>(object);
   if (!control || control->getGroup() == this)
      return;
   // The limit covers the menu bar as well, so a form with a menu takes two children. A surplus
   // child goes to the form's parent, or is not added if there is none.
   if (mObjects.count() >= (mHasMenu ? 2u : 1u))
   {
      Con::printWarning("GuiFormCtrl::addObject - Forms may only have one *direct* child - Placing on Parent!");
      if (GuiControl* parent = getParent())
         parent->addObject(object);
      return;
   }
   // Children are marked as not saved unless they are forms themselves; this covers the menu bar
   // too.
   control->setCanSave(dynamic_cast<GuiFormCtrl*>(control) != nullptr);
   Parent::addObject(object);
}

bool GuiFormCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = getProfile();
   profile->buildBitmapArray();
   mHeaderSize = measureHeader(profile);
   return true;
}

void GuiFormCtrl::updateShortCaption()
{
   GuiControlProfile* profile = getProfile();
   const Vector<RectI>& pieces = profile->bitmapArrayRects();
   GFont* font = profile->getFont();
   if (pieces.count() < 5 || !font)
      return;
   // The same width renderControl() gives the caption: a form 200 wide with an 18 wide header
   // image and a 10 wide right end leaves 172. A caption of exactly that width is already
   // shortened.
   const S32 available = mExtent.x - pieces[4].extent.x - mHeaderSize.x;
   const std::string caption = mCaption ? mCaption : "";
   mUseShortCaption = S32(font->textWidth(caption.c_str())) >= available;
   mShortCaption.clear();
   if (!mUseShortCaption)
      return;
   // Prefixes end on whole code points, from one shorter than the caption.
   for (size_t length = caption.size(); length-- > 0;)
   {
      // The byte at length is the first one cut; if it continues a UTF-8 sequence, the prefix
      // would end inside a character. When not even "..." fits, mShortCaption stays empty and no
      // caption text shows.
      if ((U8(caption[length]) & 0xC0) == 0x80)
         continue;
      const std::string shortened = caption.substr(0, length) + "...";
      if (S32(font->textWidth(shortened.c_str())) < available)
      {
         mShortCaption = shortened;
         return;
      }
   }
}

void GuiFormCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   if (isRemoved())
      return;
   if (mAwake)
      updateShortCaption();
   callIfDefined("onResize");
}

void GuiFormCtrl::onMouseDown(const GuiEventInfo& event)
{
   const Point2I point = toLocalCoords(event.mousePoint);
   if (point.y < mHeaderSize.y)
   {
      lockMouse();
      mMoving = mMovable;
      invalidate();
   }
   // Start bounds and mouse point are kept so that each drag step is computed from the press, not
   // from the step before.
   mBoundsAtMouseDown = getBounds();
   mMouseDownPoint = event.mousePoint;
   if (mMoving)
   {
      lockMouse();
      return;
   }
   // A press that starts no move is passed on to the child under it.
   GuiControl* hit = findHitControl(point);
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiFormCtrl::onMouseDragged(const GuiEventInfo& event)
{
   GuiCanvas* canvas = getCanvas();
   GuiControl* parent = getParent();
   if (!canvas || !parent || !mMoving)
      return;
   const Point2I& room = parent->getExtent();
   // Bounds starting at 50 50, a press at 60 60 and a mouse at 100 40 give 90 30.
   Point2I position(mBoundsAtMouseDown.point.x + (event.mousePoint.x - mMouseDownPoint.x),
                    mBoundsAtMouseDown.point.y + (event.mousePoint.y - mMouseDownPoint.y));
   // The lower limit is applied last, so a form larger than its parent stays at 0 instead of going
   // negative.
   position.x = std::max(std::min(position.x, room.x - mExtent.x), 0);
   position.y = std::max(std::min(position.y, room.y - mExtent.y), 0);
   const Point2I global = toGlobalCoords(Point2I(0, 0));
   // The old area is marked before the move, while the form's global place is still the old one.
   canvas->addDirtyRect(global.x, global.y, mExtent.x, mExtent.y);
   resize(position, mExtent);
}

void GuiFormCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!mActive)
      return;
   unlockMouse();
   invalidate();
   mMoving = false;
}

void GuiFormCtrl::onMouseMove(const GuiEventInfo& event)
{
   mMouseOver = toLocalCoords(event.mousePoint).y < mHeaderSize.y;
}

void GuiFormCtrl::onMouseEnter(const GuiEventInfo& event)
{
   mMouseOver = true;
}

void GuiFormCtrl::onMouseLeave(const GuiEventInfo& event)
{
   mMouseOver = false;
}

void GuiFormCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   const RectI body(offset.x, offset.y + mHeaderSize.y, mExtent.x, mExtent.y - mHeaderSize.y);
   if (profile->mOpaque)
      DGL::fillRect(body, profile->mFillColor);
   if (profile->mBorder)
      drawProfileBorder(body, *profile);
   if (!hasContentChild())
   {
      DGL::setModulationColor(ColorI(0, 0, 0, 255));
      renderJustifiedText(body.point, body.extent, "[none]");
   }
   const Vector<RectI>& pieces = profile->bitmapArrayRects();
   if (pieces.count() >= 5)
   {
      // With a menu, the bar leaves the header image's width free at the left; otherwise it starts
      // just inside the border.
      const S32 barLeft = offset.x + (mHasMenu ? mHeaderSize.x : profile->mBorderThickness + 1);
      drawHeaderBar(*profile, barLeft, offset.x + mExtent.x, offset.y, mHeaderSize.y);
      DGL::setModulationColor(mMouseOver ? profile->mFontColorHL : profile->mFontColor);
      renderJustifiedText(Point2I(offset.x + mHeaderSize.x, offset.y),
                          Point2I(mExtent.x - pieces[4].extent.x - mHeaderSize.x, mHeaderSize.y),
                          mUseShortCaption ? mShortCaption.c_str() : mCaption);
   }
   renderChildren(offset, updateRect);
}
