// Text objects in real frames of a 640 x 480 canvas whose scene window shows
// 64 x 48 units about (0, 0): ten pixels a unit, the world origin at the pixel
// (320, 240). The ink of a text lies in its layout's boxes in the text colour
// and turns with the object, the font size follows the zoom while a line
// keeps its height in the world, hidden overflow and snapping place the
// glyphs' edges, a glyph cut on any side shows its own pixels in place, and
// the text cursor stands where its layout record is.
#include "k2dFillObject.h"
#include "pixelColours.h"
#include "k2dSceneCanvasFixture.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/objects/k2dTextObject.h"
#include "K2D/window/k2dSceneWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "platform/glBinding.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The box of the pixels that are not black.
struct Ink
{
   S32 left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
   U32 count = 0;
   struct Inked
   {
      S32 x, y;
      U8 red, green, blue;
   };
   std::vector<Inked> pixels;
   bool empty() const { return count == 0; }
   S32 width() const { return right - left + 1; }
   S32 height() const { return bottom - top + 1; }
};

// A text object that shows its cursor after its text, while asked to.
class CursorText : public k2dTextObject
{
public:
   void renderObject(const RectF& view, const RectF& clip) override
   {
      k2dTextObject::renderObject(view, clip);
      if (GFont* font = findFontSize(getLastRenderFontSize()); font && showCursor)
         renderCursor(*font);
   }
   bool showCursor = false;
};

class TextObjectDrawing : public K2DSceneCanvasFixture
{
protected:
   TextObjectDrawing() : K2DSceneCanvasFixture("TextScene", "TextView") {}

   // A red text at the origin, sized 16 and 32, fitted to its text.
   k2dTextObject* makeText(const char* text, F32 lineHeight)
   {
      run(std::string("new k2dTextObject(Shown) { scenegraph = TextScene; font = \"DejaVu Sans\"; fontSizes = \"16 32\";"
                      " textColor = \"1 0 0 1\"; lineHeight = ") +
          std::to_string(lineHeight) + "; text = \"" + text + "\"; };");
      auto* object = dynamic_cast<k2dTextObject*>(Sim::lookupObject("Shown"));
      EXPECT_NE(nullptr, object);
      object->setPosition(Point2F(0, 0));
      object->updateSpatialConfig(true);
      return object;
   }

   // The frame as rows of RGBA pixels from the top.
   static std::vector<U8> grab()
   {
      std::vector<U8> rows(size_t(GuiWindowSize.x * GuiWindowSize.y * 4));
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, GuiWindowSize.x, GuiWindowSize.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
      std::vector<U8> flipped(rows.size());
      const size_t row = size_t(GuiWindowSize.x * 4);
      for (S32 y = 0; y < GuiWindowSize.y; ++y)
         std::copy_n(rows.begin() + std::ptrdiff_t(row * size_t(GuiWindowSize.y - 1 - y)), row,
                     flipped.begin() + std::ptrdiff_t(row * size_t(y)));
      return flipped;
   }

   // A frame without the text: what the canvas draws anyway (its cursor)
   // is no ink.
   void takeBaseline()
   {
      auto* shown = dynamic_cast<k2dTextObject*>(Sim::lookupObject("Shown"));
      shown->setVisible(false);
      frame();
      mBaseline = grab();
      shown->setVisible(true);
      frame();
   }

   // Where the frame differs from the baseline.
   Ink ink() const
   {
      const std::vector<U8> pixels = grab();
      Ink box;
      for (S32 y = 0; y < GuiWindowSize.y; ++y)
         for (S32 x = 0; x < GuiWindowSize.x; ++x)
         {
            const size_t at = size_t((y * GuiWindowSize.x + x) * 4);
            if (std::equal(pixels.begin() + std::ptrdiff_t(at), pixels.begin() + std::ptrdiff_t(at + 3),
                           mBaseline.begin() + std::ptrdiff_t(at)))
               continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
            box.pixels.push_back({x, y, pixels[at], pixels[at + 1], pixels[at + 2]});
         }
      return box;
   }

   static S32 pixelX(F32 worldX) { return S32(320 + worldX * 10); }
   static S32 pixelY(F32 worldY) { return S32(240 + worldY * 10); }

   std::vector<U8> mBaseline;
};
} // namespace

TEST_F(TextObjectDrawing, InkLiesInTheLayoutsBoxesInTheTextColourAndTurnsWithTheObject)
{
   k2dTextObject* text = makeText("HI", 2);
   takeBaseline();
   const auto& records = text->getLayout();
   const Ink flat = ink();
   U32 solid = 0;
   for (const Ink::Inked& pixel : flat.pixels)
   {
      solid += pixel.red == 255;
      EXPECT_EQ(0, pixel.green);
      EXPECT_EQ(0, pixel.blue);
      bool inBox = false;
      for (size_t i = 0; i < 2; ++i)
         inBox = inBox || (pixel.x >= pixelX(records[i].x) - 1 && pixel.x <= pixelX(records[i].x + records[i].width) + 1 &&
                           pixel.y >= pixelY(records[i].y) - 1 && pixel.y <= pixelY(records[i].y + records[i].height) + 1);
      EXPECT_TRUE(inBox) << pixel.x << " " << pixel.y;
   }
   EXPECT_GT(flat.count, 40u);
   EXPECT_GT(solid, 10u);

   // Turned a quarter round its centre, the ink's box turns with it.
   text->setRotation(90);
   text->updateSpatialConfig(true);
   text->interpolateTick(0);
   frame();
   const Ink turned = ink();
   ASSERT_FALSE(turned.empty());
   EXPECT_NEAR(flat.width(), turned.height(), 2);
   EXPECT_NEAR(flat.height(), turned.width(), 2);
   EXPECT_GT(flat.width(), flat.height());
}

TEST_F(TextObjectDrawing, TheFontSizeFollowsTheZoomWhileALineKeepsItsWorldHeight)
{
   struct Case
   {
      F32 lineHeight;
      F32 zoom;
      S32 size;
   };
   const Case cases[] = {{1.2f, 1, 16}, {2, 1, 32}, {1.2f, 2, 32}, {0.8f, 1, 16}, {4, 1, 32}};
   for (const Case& c : cases)
   {
      k2dTextObject* text = makeText("H", c.lineHeight);
      run("TextView.setCurrentCameraZoom(" + std::to_string(c.zoom) + ");");
      takeBaseline();
      EXPECT_EQ(c.size, text->getLastRenderFontSize()) << c.lineHeight << " at " << c.zoom;
      // The ink of "H" is its glyph's height in the font drawn, scaled to the
      // line's height in the world and the window's pixels.
      auto* font = text->findFontSize(c.size);
      ASSERT_NE(nullptr, font);
      const F32 glyphPixels = F32(font->lookupGlyph('H').height) * c.lineHeight / F32(font->getHeight()) * 10 * c.zoom;
      EXPECT_NEAR(glyphPixels, F32(ink().height()), 2.0f) << c.lineHeight << " at " << c.zoom;
      text->deleteSelf();
      run("TextView.setCurrentCameraZoom(1);");
   }
}

TEST_F(TextObjectDrawing, HiddenOverflowCutsAGlyphAtTheEdgeAndSnappingPutsEdgesOnWholeUnits)
{
   k2dTextObject* text = makeText("HH", 4);
   takeBaseline();
   const Ink whole = ink();
   ASSERT_FALSE(whole.empty());
   // The right edge through the middle of the second H.
   const F32 edgePixel = F32(whole.right) - F32(whole.width()) / 4;
   const F32 left = text->getWorldClip().point.x;
   const F32 width = (edgePixel - 320) / 10 - left;
   text->k2dSceneObject::setSize(Point2F(width, text->getPhysics().getSize().y));
   text->setPosition(Point2F(left + width / 2, 0));
   text->updateSpatialConfig(true);
   // Laid out again in the narrower box (the base setter leaves the layout).
   text->setTextAlign(k2dTextObject::AlignLeft);
   for (bool hide : {true, false})
   {
      text->setHideOverflow(hide);
      frame();
      const Ink cut = ink();
      ASSERT_FALSE(cut.empty());
      const S32 edge = pixelX(text->getWorldClip().point.x + text->getWorldClip().extent.x);
      if (hide)
      {
         EXPECT_LE(cut.right, edge) << "ink right of the edge";
         EXPECT_GE(cut.right, edge - 2) << "the straddling glyph shows up to the edge";
      }
      else
         EXPECT_NEAR(whole.right, cut.right, 1);
   }

   text->setHideOverflow(false);
   text->setPosition(Point2F(0.37f, 0.41f));
   text->updateSpatialConfig(true);
   text->setSnapToInteger(true);
   frame();
   const Ink snapped = ink();
   ASSERT_FALSE(snapped.empty());
   EXPECT_EQ(0, (snapped.left - 320) % 10) << snapped.left;
   EXPECT_EQ(0, (snapped.top - 240) % 10) << snapped.top;
}

TEST_F(TextObjectDrawing, TheCursorIsALineOfTheLinesHeightAtItsRecordInItsColourWhileItsBlinkShowsIt)
{
   // White behind the text, so that the black cursor shows.
   auto* scene = dynamic_cast<k2dSceneGraph*>(Sim::lookupObject("TextScene"));
   ASSERT_NE(nullptr, scene);
   auto* back = new FillObject;
   ASSERT_TRUE(back->addToSimulation());
   back->setSize(Point2F(40, 40));
   back->setLayer(1);
   scene->addToScene(back, false);
   auto* text = new CursorText;
   ASSERT_TRUE(text->addToSimulation());
   scene->addToScene(text, false);
   text->setFont("DejaVu Sans");
   ASSERT_TRUE(text->addFontSize(16));
   ASSERT_TRUE(text->addFontSize(32));
   text->setLineHeight(2);
   text->setBlendColor(ColorF(1, 0, 0, 1));
   text->setText("HI");
   text->setPosition(Point2F(0, 0));
   text->updateSpatialConfig(true);
   frame();
   mBaseline = grab();
   const auto& records = text->getLayout();
   ASSERT_EQ(4u, records.size());

   text->showCursor = true;
   for (U32 index : {1u, 2u, 0u})
   {
      SCOPED_TRACE(index);
      text->setCursorIndex(index);
      frame();
      const Ink cursor = ink();
      ASSERT_FALSE(cursor.empty());
      for (const Ink::Inked& pixel : cursor.pixels)
      {
         EXPECT_EQ(0, pixel.red);
         EXPECT_EQ(0, pixel.green);
         EXPECT_EQ(0, pixel.blue);
      }
      EXPECT_EQ(1, cursor.width());
      EXPECT_NEAR(pixelX(records[index].x), cursor.left, 1);
      EXPECT_NEAR(pixelY(records[index].y), cursor.top, 1);
      EXPECT_NEAR(20, cursor.height(), 1);
   }

   // The blink hides it for a while, then shows it again.
   text->integrateObject(0, 0.8f);
   EXPECT_EQ(0, text->getCursorColour().alpha);
   frame();
   EXPECT_TRUE(ink().empty());
   text->integrateObject(0, 0.8f);
   frame();
   EXPECT_FALSE(ink().empty());
}

TEST_F(TextObjectDrawing, AGlyphCutOnAnySideKeepsItsPixelsWhereTheyWere)
{
   // Letters unlike their mirror images, so a texture cut from the wrong
   // side, or shifted, shows.
   k2dTextObject* text = makeText("WL", 8);
   text->setHideOverflow(false);
   takeBaseline();
   const std::vector<U8> whole = grab();
   const Ink wholeInk = ink();
   ASSERT_FALSE(wholeInk.empty());

   // The bounds shrunk about the object's centre, the layout left where it
   // was (the base setter), so that each edge runs through the ink.
   const RectF bounds = text->getWorldClip();
   const S32 centreX = pixelX(bounds.point.x + bounds.extent.x / 2);
   const S32 centreY = pixelY(bounds.point.y + bounds.extent.y / 2);
   const F32 halfWidth = F32(std::min(centreX - wholeInk.left, wholeInk.right - centreX)) * 0.7f / 10;
   const F32 halfHeight = F32(std::min(centreY - wholeInk.top, wholeInk.bottom - centreY)) * 0.7f / 10;
   text->k2dSceneObject::setSize(Point2F(halfWidth * 2, halfHeight * 2));
   text->updateSpatialConfig(true);
   text->setHideOverflow(true);
   frame();
   const std::vector<U8> cut = grab();
   const RectF& clip = text->getWorldClip();
   const S32 left = pixelX(clip.point.x);
   const S32 top = pixelY(clip.point.y);
   const S32 right = pixelX(clip.point.x + clip.extent.x);
   const S32 bottom = pixelY(clip.point.y + clip.extent.y);
   ASSERT_TRUE(wholeInk.left < left && right < wholeInk.right && wholeInk.top < top && bottom < wholeInk.bottom);

   // Inside the bounds (a pixel's margin at the edges) the cut frame's red,
   // the text's colour, is the whole one's; outside them nothing is drawn.
   U32 inside = 0, differing = 0, outside = 0;
   for (S32 y = 0; y < GuiWindowSize.y; ++y)
      for (S32 x = 0; x < GuiWindowSize.x; ++x)
      {
         const size_t at = size_t((y * GuiWindowSize.x + x) * 4);
         const bool kept = x > left && x < right - 1 && y > top && y < bottom - 1;
         const bool nearEdge = !kept && x >= left - 1 && x <= right && y >= top - 1 && y <= bottom;
         if (kept)
         {
            inside += whole[at] != mBaseline[at];
            differing += std::abs(S32(cut[at]) - S32(whole[at])) > 24;
         }
         else if (!nearEdge)
            outside += !std::equal(cut.begin() + std::ptrdiff_t(at), cut.begin() + std::ptrdiff_t(at + 3),
                                   mBaseline.begin() + std::ptrdiff_t(at));
      }
   EXPECT_GT(inside, 100u);
   EXPECT_LE(differing, inside / 50) << "of " << inside << " inked pixels";
   EXPECT_EQ(0u, outside);
}
