// The colour picker: its fields, gradient and blend drawing in immediate
// mode, the selector's guide lines, the read-back of the picked pixel and
// the mouse.
#include "gui/controls/guiColorPickerCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "platform/glBinding.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"

#include <algorithm>

// Draws a colour field and picks from it by reading the drawn pixel back, so no colour is computed
// from the selector's position. The mouse handlers move the selector and mark an update as
// pending; the next renderControl draws field and guide lines, then reads the pixel into the pick
// colour. Commands and actions run script that may remove the picker, so isRegistered is checked
// before members are used again. Pallet mode has no selector and shows the base colour alone.
DEFINE_SCRIPT_CLASS(GuiColorPickerCtrl);

namespace
{
const EnumNameTable::Entry displayModeEntries[] = {
   {GuiColorPickerCtrl::Pallet, "Pallet"},
   {GuiColorPickerCtrl::HorizColor, "HorizColor"},
   {GuiColorPickerCtrl::VertColor, "VertColor"},
   {GuiColorPickerCtrl::HorizBrightnessColor, "HorizBrightnessColor"},
   {GuiColorPickerCtrl::VertBrightnessColor, "VertBrightnessColor"},
   {GuiColorPickerCtrl::BlendColor, "BlendColor"},
   {GuiColorPickerCtrl::HorizAlpha, "HorizAlpha"},
   {GuiColorPickerCtrl::VertAlpha, "VertAlpha"},
   {GuiColorPickerCtrl::Dropper, "Dropper"},
};
const EnumNameTable displayModeTable = {S32(countOf(displayModeEntries)), displayModeEntries};

const ColorI hueStops[7] = {ColorI(255, 0, 255), ColorI(0, 0, 255),   ColorI(0, 255, 255), ColorI(0, 255, 0),
                            ColorI(255, 255, 0), ColorI(255, 0, 0), ColorI(0, 0, 0)};
// The doubled white makes the first of the eight segments plain white, which gives white a stretch
// of its own on the bar.
const ColorI brightnessStops[9] = {ColorI(255, 255, 255), ColorI(255, 255, 255), ColorI(255, 0, 255),
                                   ColorI(0, 0, 255),     ColorI(0, 255, 255),   ColorI(0, 255, 0),
                                   ColorI(255, 255, 0),   ColorI(255, 0, 0),     ColorI(0, 0, 0)};
const ColorI White(255, 255, 255);
const ColorI pickerBlack(0, 0, 0);
// Transparent black, so that blending towards opaque black only darkens what lies below and adds
// no tint of its own.
const ColorI Clear(0, 0, 0, 0);
// (1, 1, 1, 0.75)
const ColorI SelectorColor(255, 255, 255, 191);

void vertex(S32 x, S32 y, const ColorI& colour)
{
   // The colour goes first because OpenGL gives a vertex the colour that is current when glVertex
   // is called.
   glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
   glVertex2i(x, y);
}

void startBlendedShading()
{
   // Blending lets the Clear corners show the bar drawn underneath. Texturing goes off because a
   // texture left enabled would mix into the vertex colours.
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glDisable(GL_TEXTURE_2D);
}

// n - 1 quads between the stops, across or downward; the last one ends at
// the far edge.
void drawGradientBar(const RectI& rect, bool downward, S32 count, const ColorI* stops)
{
   const S32 left = rect.point.x, top = rect.point.y;
   const S32 right = left + rect.extent.x - 1, bottom = top + rect.extent.y - 1;
   const S32 far = downward ? bottom : right;
   S32 position = downward ? top : left;
   // Integer division drops a remainder that the last quad takes up. A rect 139 wide with 9 stops
   // spans 138, so the step is 17: seven quads cover 119 and the last one 19. The count must be at
   // least 2, or this divides by zero.
   const S32 step = (far - position) / (count - 1);
   startBlendedShading();
   glBegin(GL_QUADS);
   for (S32 i = 0; i < count - 1; ++i)
   {
      const S32 end = i == count - 2 ? far : position + step;
      if (downward)
      {
         vertex(left, position, stops[i]);
         vertex(right, position, stops[i]);
         vertex(right, end, stops[i + 1]);
         vertex(left, end, stops[i + 1]);
      }
      else
      {
         vertex(position, top, stops[i]);
         vertex(end, top, stops[i + 1]);
         vertex(end, bottom, stops[i + 1]);
         vertex(position, bottom, stops[i]);
      }
      // The next quad starts on this one's end, so the bar has no gaps between stops.
      position = end;
   }
   glEnd();
}

// Corner colours clockwise from the top left; the first and last rows are
// strips of their own.
void drawBlendBox(const RectI& rect, const ColorI& topLeft, const ColorI& topRight, const ColorI& bottomRight,
                  const ColorI& bottomLeft)
{
   const S32 left = rect.point.x, right = left + rect.extent.x - 1;
   const S32 top = rect.point.y, bottom = top + rect.extent.y - 1;
   startBlendedShading();
   glBegin(GL_QUADS);
   // Both ends of this strip have the same colours, so the top edge shows the pure blend of the
   // top corners before the downward fade begins; the last strip does the same for the bottom.
   vertex(left, top, topLeft);
   vertex(right, top, topRight);
   vertex(right, top + 1, topRight);
   vertex(left, top + 1, topLeft);

   vertex(left, top + 1, topLeft);
   vertex(right, top + 1, topRight);
   vertex(right, bottom - 1, bottomRight);
   vertex(left, bottom - 1, bottomLeft);

   vertex(left, bottom - 1, bottomLeft);
   vertex(right, bottom - 1, bottomRight);
   vertex(right, bottom, bottomRight);
   vertex(left, bottom, bottomLeft);
   glEnd();
}
} // namespace

GuiColorPickerCtrl::GuiColorPickerCtrl()
{
   mExtent = Point2I(140, 30);
   mActive = true;
}

void GuiColorPickerCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("ColorPicker");
   registerField("BaseColor", TypeColorF, fieldOffset(&GuiColorPickerCtrl::mBaseColor));
   registerField("PickColor", TypeColorF, fieldOffset(&GuiColorPickerCtrl::mPickColor));
   registerField("SelectorGap", TypeS32, fieldOffset(&GuiColorPickerCtrl::mSelectorGap));
   registerFieldArray("DisplayMode", TypeEnum, fieldOffset(&GuiColorPickerCtrl::mDisplayMode), 1,
                      &displayModeTable);
   registerField("ActionOnMove", TypeBool, fieldOffset(&GuiColorPickerCtrl::mActionOnMove));
   closeFieldGroup("ColorPicker");
}

const char* GuiColorPickerCtrl::getValue()
{
   // A swatch never reads a pixel back, so its value is the base colour.
   const ColorF& colour = mDisplayMode == Pallet ? mBaseColor : mPickColor;
   char text[256];
   formatString(text, sizeof(text), "%f %f %f %f", colour.red, colour.green, colour.blue, colour.alpha);
   // Kept in a member because the returned pointer must outlive the local buffer; the next
   // getValue call overwrites it.
   mValueText = text;
   return mValueText.c_str();
}

void GuiColorPickerCtrl::setValue(const char* value)
{
   // Starting from the current colour lets a short value change only its leading parts: "1 0" sets
   // red and green and leaves blue and alpha.
   F32 parts[4] = {mBaseColor.red, mBaseColor.green, mBaseColor.blue, mBaseColor.alpha};
   scanString(value ? value : "", "%f %f %f %f", &parts[0], &parts[1], &parts[2], &parts[3]);
   // The pick colour doesn't follow by itself: a blend box redraws with the new base, but the
   // pixel is read again only after a selector move or requestColorUpdate.
   mBaseColor = ColorF(parts[0], parts[1], parts[2], parts[3]);
   invalidate();
}

void GuiColorPickerCtrl::setSelectorPos(const Point2I& point)
{
   // Outside Dropper mode the selector stays off the border. A picker of 140 by 30 allows x from 1
   // to 137 and y from 1 to 28, so a point at (200, -5) ends at (137, 1).
   const RectI area = mDisplayMode == Dropper ? RectI(0, 0, mExtent.x, mExtent.y)
                                              : RectI(1, 1, mExtent.x - 3, mExtent.y - 2);
   if (area.containsPoint(point))
      mSelectorPos = point;
   else
   {
      // std::clamp wants low <= high, which a tiny picker breaks.
      mSelectorPos.x = std::max(std::min(point.x, area.point.x + area.extent.x - 1), area.point.x);
      mSelectorPos.y = std::max(std::min(point.y, area.point.y + area.extent.y - 1), area.point.y);
   }
   // The colour can't be read here, since the pixel has to be drawn first; renderControl picks
   // this flag up.
   mUpdatePending = true;
   invalidate();
}

void GuiColorPickerCtrl::renderSelectorLines(const RectI& inner, const Point2I& selector, bool vertical,
                                             bool horizontal)
{
   // The two lines would meet on the pixel that readPickedColor reads, at (selector.x, selector.y
   // - 1). They are drawn before the read, so the gap keeps their translucent white out of the
   // picked colour. With the default gap of 1 the vertical line stops at selector.y - 3 and
   // resumes at selector.y + 2.
   const S32 gap = 2 * mSelectorGap;
   if (vertical)
   {
      // With the selector in the topmost row it can be placed in, there is no room for the upper
      // line.
      if (selector.y != inner.point.y + 1)
         DGL::drawLineXY(selector.x, inner.point.y, selector.x, selector.y - gap - 1, SelectorColor);
      if (selector.y != inner.point.y + inner.extent.y)
         DGL::drawLineXY(selector.x, selector.y + gap, selector.x, inner.point.y + inner.extent.y, SelectorColor);
   }
   if (horizontal && selector.x != inner.point.x)
   {
      DGL::drawLineXY(inner.point.x, selector.y - 1, selector.x - gap, selector.y - 1, SelectorColor);
      DGL::drawLineXY(selector.x + gap, selector.y - 1, inner.point.x + inner.extent.x, selector.y - 1,
                      SelectorColor);
   }
}

void GuiColorPickerCtrl::renderField(const RectI& inner)
{
   switch (mDisplayMode)
   {
   case HorizColor: drawGradientBar(inner, false, 7, hueStops); break;
   case VertColor: drawGradientBar(inner, true, 7, hueStops); break;
   case HorizBrightnessColor:
   {
      drawGradientBar(inner, false, 9, brightnessStops);
      // The shade starts one row below the bar's top, so the pure colours stay visible and can be
      // picked there.
      const RectI shaded(inner.point.x, inner.point.y + 1, inner.extent.x, inner.extent.y - 2);
      drawBlendBox(shaded, Clear, Clear, pickerBlack, pickerBlack);
      // Two rows high, to cover the last shaded row and the bar's bottom row below it, which the
      // shade leaves uncovered.
      DGL::drawRectOutline(RectI(shaded.point.x, shaded.point.y + shaded.extent.y - 1, shaded.extent.x, 2), pickerBlack);
      break;
   }
   case VertBrightnessColor:
      drawGradientBar(inner, true, 9, brightnessStops);
      // Here the hues run downward, so the shade runs across, from clear on the left to black on
      // the right.
      drawBlendBox(inner, Clear, pickerBlack, pickerBlack, Clear);
      break;
   // The base colour fades to white towards the left and to black towards the bottom.
   case BlendColor: drawBlendBox(inner, White, ColorI(mBaseColor), pickerBlack, pickerBlack); break;
   case HorizAlpha: drawBlendBox(inner, pickerBlack, White, White, pickerBlack); break;
   case VertAlpha: drawBlendBox(inner, pickerBlack, pickerBlack, White, White); break;
   case Dropper: break;
   default: DGL::fillRect(inner, ColorI(mBaseColor)); break;
   }
}

void GuiColorPickerCtrl::readPickedColor(const Point2I& offset)
{
   // The extra 1 matches the selector position in renderControl, so the guide lines point at the
   // pixel that is read.
   const S32 x = offset.x + mSelectorPos.x + 1;
   const S32 row = offset.y + mSelectorPos.y;
   const S32 height = DGL::drawableHeight();
   // A picker partly off the window keeps its colour rather than read
   // outside the frame.
   if (x < 0 || row < 0 || x >= Platform::currentWindowSize().x || row >= height)
      return;
   U8 pixel[3] = {0, 0, 0};
   glReadBuffer(GL_BACK);
   // Tight packing, because the pixel is three bytes and the buffer has no room for padding.
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   // OpenGL counts rows from the bottom and the controls from the top: in a drawable 600 high, row
   // 10 is read at 589.
   glReadPixels(x, height - row - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
   // No alpha is read, so a pick is fully opaque. In the alpha modes the chosen level shows as the
   // grey of the pixel, from black to white.
   mPickColor = ColorF(ColorI(pixel[0], pixel[1], pixel[2], 255));
   if (mActionOnMove)
      onAction();
}

void GuiColorPickerCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   // Starts one pixel in, so that the field leaves the outline's top and left edges visible.
   const RectI inner(offset.x + 1, offset.y + 1, mExtent.x - 1, mExtent.y - 1);
   const GuiControlProfile& profile = *getProfile();
   if (profile.mBorder != 0)
      DGL::drawRectOutline(RectI(offset, mExtent), profile.mBorderColor);

   renderField(inner);
   const Point2I selector = offset + mSelectorPos + Point2I(1, 1);
   switch (mDisplayMode)
   {
   case HorizColor:
   case HorizAlpha: renderSelectorLines(inner, selector, true, false); break;
   case VertColor:
   case VertAlpha: renderSelectorLines(inner, selector, false, true); break;
   case HorizBrightnessColor:
   case VertBrightnessColor:
   case BlendColor: renderSelectorLines(inner, selector, true, true); break;
   default: break;
   }

   // The read happens before the children are drawn, so a child lying over the selector doesn't
   // affect the pick. Reading only on request also keeps ActionOnMove from firing on every frame.
   if (mUpdatePending)
   {
      // Cleared before the read, because the action it may run can ask for another update, and
      // clearing afterwards would lose that request.
      mUpdatePending = false;
      if (mDisplayMode != Pallet)
      {
         readPickedColor(offset);
         if (!isRegistered())
            return;
      }
   }
   renderChildren(offset, updateRect);
}

void GuiColorPickerCtrl::onMouseDown(const GuiEventInfo& event)
{
   // Dropper mode takes no press: its selector follows plain mouse moves, and the release runs the
   // alternate command.
   if (!mActive || mDisplayMode == Dropper)
      return;
   lockMouse();
   if (getProfile()->mCanKeyFocus)
   {
      setFirstResponder();
      if (!isRegistered())
         return;
   }
   if (mDisplayMode != Pallet)
      setSelectorPos(toLocalCoords(event.mousePoint));
   mMouseDown = true;
}

void GuiColorPickerCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!mActive)
      return;
   // Dropper mode has to be let through by name, since onMouseDown returns before it sets
   // mMouseDown there.
   if ((mMouseDown || mDisplayMode == Dropper) && mDisplayMode != Pallet)
      setSelectorPos(toLocalCoords(event.mousePoint));
   // With ActionOnMove set, the action comes from the read after the next draw instead, when the
   // new colour is known.
   if (!mActionOnMove && mAltCommand && *mAltCommand)
      runAltCommand();
}

void GuiColorPickerCtrl::onMouseMove(const GuiEventInfo& event)
{
   if (mActive && mDisplayMode == Dropper)
      setSelectorPos(toLocalCoords(event.mousePoint));
}

void GuiColorPickerCtrl::onMouseUp(const GuiEventInfo&)
{
   if (!mActive)
      return;
   // A release counts as a pick only if the press began on this picker.
   if (mMouseDown && mDisplayMode != Dropper)
   {
      onAction();
      if (!isRegistered())
         return;
      mMouseDown = false;
   }
   else if (mDisplayMode == Dropper && mAltCommand && *mAltCommand)
   {
      runAltCommand();
      if (!isRegistered())
         return;
   }
   unlockMouse();
}
