// The ruler's ticks: 9 pixels long every 100, 6 every 20, 4 every 10.
#include "gui/editor/guiEditorRuler.h"

#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "dgl/dgl.h"
#include "gui/containers/guiScrollCtrl.h"

// Draws a pixel ruler whose ticks belong to content coordinates, not to screen pixels. Each render
// looks up the scroll control by name again and reads its first child's position, so the ruler
// holds no pointer that could outlive that control.
DEFINE_SCRIPT_CLASS(GuiEditorRuler);

void GuiEditorRuler::declareFields()
{
   Parent::declareFields();
   registerField("refCtrl", TypeString, fieldOffset(&GuiEditorRuler::mRefCtrl),
                 "The scroll control whose scrolling the ticks follow.");
}

Point2I GuiEditorRuler::contentPosition() const
{
   // An unset name, an unknown object and one of another class all end as null here and count as
   // unscrolled.
   GuiScrollCtrl* scroll = mRefCtrl ? dynamic_cast<GuiScrollCtrl*>(Sim::lookupObject(mRefCtrl)) : nullptr;
   if (!scroll || !scroll->first())
      return Point2I(0, 0);
   GuiControl* child = dynamic_cast<GuiControl*>(scroll->first());
   return child ? child->getPosition() : Point2I(0, 0);
}

void GuiEditorRuler::renderControl(const Point2I& offset, const RectI& updateRect)
{
   DGL::fillRect(updateRect, ColorI(255, 255, 255, 255));
   const Point2I scrolled = contentPosition();
   const bool horizontal = mExtent.x > mExtent.y;
   const S32 length = horizontal ? mExtent.x : mExtent.y;
   const S32 shift = horizontal ? scrolled.x : scrolled.y;
   const ColorI black(0, 0, 0, 255);
   for (S32 along = 0; along < length; ++along)
   {
      // The content coordinate shown at this pixel; negative ones tick alike.
      const S32 value = along - shift;
      // With the content scrolled to -30, pixel 70 shows coordinate 100 and gets the longest tick.
      if (value % 10 != 0)
         continue;
      // Ticks all end at 10, so a later start means a shorter tick: 1, 4 and 6 leave 9, 6 and 4
      // pixels.
      const S32 start = value % 100 == 0 ? 1 : (value % 20 == 0 ? 4 : 6);
      if (horizontal)
         DGL::drawLineXY(offset.x + along, offset.y + start, offset.x + along, offset.y + 10, black);
      else
         DGL::drawLineXY(offset.x + start, offset.y + along, offset.x + 10, offset.y + along, black);
   }
}
