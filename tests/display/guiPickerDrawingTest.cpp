// The value and display controls in frames of a 640 x 480 canvas, read back
// from the buffer just drawn: the colour picker's fields and its read-back
// (gradient stops, blend corners, the dropper, the frame delay, the action
// on each read), the slider's printed value, pieces and degenerate forms,
// the splash on a driven tick clock (also across the counter's wrap), the
// progress bar, chunked pictures (PNG files named in another letter case)
// stretched and tiled, and the video panel with a missing clip and a real one.
#include "openGLWindowFixture.h"
#include "pixelColours.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "dgl/chunkedTexture.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiColorPickerCtrl.h"
#include "gui/controls/guiSliderCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/game/guiChunkedBitmapCtrl.h"
#include "gui/game/guiFadeinBitmapCtrl.h"
#include "gui/game/guiTheoraCtrl.h"
#include "gui/support/bitmapArrayPicture.h"
#include "platform/glBinding.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "platform/platformWindow.h"
#include "support/consoleCapture.h"
#include "support/drivenClock.h"
#include "support/scratchFolder.h"
#include "support/theoraFixtures.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A picture of one colour, or of two split at column split.
GBitmap* solidPicture(U32 width, U32 height, const ColorI& left, const ColorI& right = ColorI(), U32 split = ~0u)
{
   GBitmap* picture = new GBitmap(width, height, false, GBitmap::RGBA);
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         const ColorI& colour = x < split ? left : right;
         U8* texel = picture->getBits() + (size_t(y) * width + x) * 4;
         texel[0] = colour.red;
         texel[1] = colour.green;
         texel[2] = colour.blue;
         texel[3] = colour.alpha;
      }
   return picture;
}

bool near(const Pixel& expected, const Pixel& actual, S32 tolerance)
{
   for (size_t i = 0; i < 3; ++i)
      if (std::abs(S32(expected[i]) - S32(actual[i])) > tolerance)
         return false;
   return true;
}

std::string text(const Pixel& pixel)
{
   return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
}

class PickersOnDesktop : public OpenGLWindowFixture
{
protected:
   PickersOnDesktop() : OpenGLWindowFixture(GuiWindowSize) {}

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      if (IsSkipped() || HasFatalFailure())
         return;
      Sim::startUp();
      mPreviousDirectory = Platform::getWorkingDirectory();
      Platform::setWorkingDirectory(mFolder.path().c_str());
      ResManager::startUp();
      registerBitmapResourceTypes();
      ResManager::setWritableDirectories(mFolder.path().c_str());
      Con::writeVariable("$GUI::fontCacheDirectory", mFolder.path().c_str());
      mCanvas = new GuiCanvas;
      ASSERT_TRUE(mCanvas->addToSimulationWithName("Canvas"));
      mGame.services().setCanvas(canvas());
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(BorderProfile) { border = 1; borderColor = \"0 255 0 255\"; };"
          "new GuiControlProfile(RedProfile) { opaque = 1; fillColor = \"255 0 0 255\"; };"
          "new GuiControlProfile(GuiSliderProfile) { fontType = \"DejaVu Sans\"; fontSize = 14;"
          "  fontColor = \"255 255 255 255\"; fillColor = \"0 0 255 255\"; };"
          "new GuiControlProfile(GuiProgressProfile) { fillColor = \"0 255 0 255\"; };");
   }

   void TearDown() override
   {
      if (!IsSkipped())
      {
         if (mCanvas.get())
            mCanvas->deleteSelf();
         Sim::closeDown();
         ResManager::closeDown();
         Platform::setWorkingDirectory(mPreviousDirectory.c_str());
         TextureManager::resetChunkedTexturesForTests();
      }
      OpenGLWindowFixture::TearDown();
   }

   GuiCanvas* canvas() const { return mCanvas.getAs<GuiCanvas>(); }

   static void run(const std::string& script) { Con::evaluateText(script.c_str()); }
   static std::string eval(const std::string& expression)
   {
      return Con::evaluateText(("return " + expression + ";").c_str());
   }
   template <class T = GuiControl>
   static T* find(const char* name)
   {
      return dynamic_cast<T*>(Sim::lookupObject(name));
   }

   // A content of the whole canvas holding the declared controls.
   void show(const std::string& declarations)
   {
      run("new GuiControl(Screen) { extent = \"640 480\"; " + declarations + " }; Canvas.setContent(Screen);");
   }

   // One frame into the back buffer over a black one, not presented.
   void frame()
   {
      glDrawBuffer(GL_BACK);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      canvas()->renderFrame(false, false);
   }

   // The picked colour as bytes.
   static Pixel picked(const char* name)
   {
      const ColorI colour(find<GuiColorPickerCtrl>(name)->getPickColor());
      return Pixel{colour.red, colour.green, colour.blue, 255};
   }

   // Read by the video player's thread too.
   DrivenClock mClock{0};
   ScratchFolder mFolder;
   std::string mPreviousDirectory;
   SafeObjectPtr mCanvas;
};

// The hue bar's colour at fraction f of its span, from its stops.
Pixel hueAt(F64 f)
{
   static const Pixel stops[7] = {Magenta, Blue, Cyan, Green, Yellow, Red, Black};
   const F64 scaled = std::clamp(f, 0.0, 1.0) * 6.0;
   const S32 segment = std::min(S32(scaled), 5);
   const F64 t = scaled - segment;
   Pixel colour(4, 255);
   for (S32 c = 0; c < 3; ++c)
      colour[c] = U8(stops[segment][c] + (stops[segment + 1][c] - stops[segment][c]) * t + 0.5);
   return colour;
}
} // namespace

TEST_F(PickersOnDesktop, APalletFillsItsInsideWithTheBaseColour)
{
   show("new GuiColorPickerCtrl(Swatch) { profile = BorderProfile; position = \"10 10\"; BaseColor = \"1 0 0 1\"; };");
   frame();
   EXPECT_EQ(Red, windowPixel(11, 11));
   EXPECT_EQ(Red, windowPixel(148, 38));
   EXPECT_EQ(Green, windowPixel(10, 10));
   EXPECT_EQ(Black, windowPixel(150, 20));
   run("Swatch.setValue(\"0 0 1\");");
   frame();
   EXPECT_EQ(Blue, windowPixel(80, 20));
}

TEST_F(PickersOnDesktop, AHueBarReadsItsGradientOneFrameAfterTheSelectorMoves)
{
   // Inner span from x = 11 to 149 (138 pixels, segments of 23, the last
   // one ending at the far edge).
   show("new GuiColorPickerCtrl(Hue) { position = \"10 10\"; DisplayMode = \"HorizColor\"; };");
   frame();
   for (S32 x : {1, 12, 23, 40, 69, 100, 114, 120, 136, 137})
   {
      SCOPED_TRACE(x);
      run("Hue.setSelectorPos(\"" + std::to_string(x) + " 10\");");
      frame();
      // Read at pixel column 10 + x + 1, whose centre sits x + 0.5 into the span.
      const Pixel expected = hueAt((x + 0.5) / 138.0);
      EXPECT_TRUE(near(expected, picked("Hue"), 8)) << text(picked("Hue")) << " vs " << text(expected);
   }
   // The far edge column reads the last stop.
   EXPECT_TRUE(near(Black, picked("Hue"), 8)) << text(picked("Hue"));

   // One frame later, not before; updateColor reads again in place.
   run("Hue.setSelectorPos(\"12 10\");");
   const Pixel before = picked("Hue");
   EXPECT_EQ(before, picked("Hue"));
   frame();
   const Pixel after = picked("Hue");
   EXPECT_NE(before, after);
   find<GuiColorPickerCtrl>("Hue")->requestColorUpdate();
   run("Hue.PickColor = \"0.5 0.5 0.5 1\";");
   frame();
   EXPECT_EQ(after, picked("Hue"));
   EXPECT_EQ("12 10", eval("Hue.getSelectorPos()"));
}

TEST_F(PickersOnDesktop, TheSelectorsGuideLinesLeaveAGapAroundIt)
{
   // Guide lines are white at 0.75 over the field: every channel >= 191.
   const auto onGuide = [](const Pixel& colour) { return colour[0] >= 190 && colour[1] >= 190 && colour[2] >= 190; };
   // Across: the selector (40, 10) at window (51, 21), a vertical guide at
   // x = 51 from row 11 to 18 and from 23, rows 18 to 22 left open (a line
   // leaves out its last pixel).
   show("new GuiColorPickerCtrl(Hue) { position = \"10 10\"; DisplayMode = \"HorizColor\"; };");
   run("Hue.setSelectorPos(\"40 10\");");
   frame();
   for (S32 y : {12, 17, 23, 38})
      EXPECT_TRUE(onGuide(windowPixel(51, y))) << y << ": " << text(windowPixel(51, y));
   for (S32 y : {18, 22})
      EXPECT_FALSE(onGuide(windowPixel(51, y))) << y << ": " << text(windowPixel(51, y));
   EXPECT_FALSE(onGuide(windowPixel(52, 12)));
   run("Screen.delete();");

   // Downward: the selector (20, 40) at window (31, 51), a horizontal guide
   // at y = 50 open from x = 29 to 32.
   show("new GuiColorPickerCtrl(Down) { position = \"10 10\"; extent = \"60 100\"; DisplayMode = \"VertColor\"; };");
   run("Down.setSelectorPos(\"20 40\");");
   frame();
   for (S32 x : {12, 28, 33, 60})
      EXPECT_TRUE(onGuide(windowPixel(x, 50))) << x << ": " << text(windowPixel(x, 50));
   for (S32 x : {29, 32})
      EXPECT_FALSE(onGuide(windowPixel(x, 50))) << x << ": " << text(windowPixel(x, 50));
   EXPECT_FALSE(onGuide(windowPixel(40, 51)));
}

TEST_F(PickersOnDesktop, ABlendBoxShowsWhiteTheBaseColourAndBlackInItsCorners)
{
   show("new GuiColorPickerCtrl(Blend) { position = \"10 10\"; extent = \"100 100\"; DisplayMode = \"BlendColor\";"
        "  BaseColor = \"0 0 1 1\"; };");
   frame();
   EXPECT_TRUE(near(White, windowPixel(11, 11), 8)) << text(windowPixel(11, 11));
   EXPECT_TRUE(near(Blue, windowPixel(107, 11), 8)) << text(windowPixel(107, 11));
   // Column 11 holds the selector's guide line.
   EXPECT_TRUE(near(Black, windowPixel(12, 107), 8)) << text(windowPixel(12, 107));
   EXPECT_TRUE(near(Black, windowPixel(107, 107), 8)) << text(windowPixel(107, 107));
   run("Blend.setSelectorPos(\"0 0\");");
   frame();
   EXPECT_TRUE(near(White, picked("Blend"), 8)) << text(picked("Blend"));
}

TEST_F(PickersOnDesktop, EachFieldShadesTowardItsCornerColours)
{
         struct Case
   {
      const char* mode;
      Point2I at;
      Pixel colour;
   };
   // A 100 x 100 picker at (10, 10): the inside runs from 11 to 109.
   const std::vector<Case> cases = {
      {"HorizAlpha", Point2I(12, 60), Black},        {"HorizAlpha", Point2I(108, 60), White},
      {"VertAlpha", Point2I(60, 12), Black},         {"VertAlpha", Point2I(60, 108), White},
      {"VertColor", Point2I(60, 11), Magenta},       {"VertColor", Point2I(60, 108), Black},
      {"HorizBrightnessColor", Point2I(12, 12), White}, {"HorizBrightnessColor", Point2I(60, 108), Black},
      {"VertBrightnessColor", Point2I(12, 12), White}, {"VertBrightnessColor", Point2I(108, 60), Black},
      {"Dropper", Point2I(60, 60), Black},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.mode);
      SCOPED_TRACE(test.at.x);
      show(std::string("new GuiColorPickerCtrl(Field) { position = \"10 10\"; extent = \"100 100\"; DisplayMode = \"") +
           test.mode + "\"; };");
      frame();
      EXPECT_TRUE(near(test.colour, windowPixel(test.at.x, test.at.y), 10)) << text(windowPixel(test.at.x, test.at.y));
      run("Screen.delete();");
   }
}

TEST_F(PickersOnDesktop, ACommandThatDeletesThePickerAtItsReadBackEndsTheFrameQuietly)
{
   show("new GuiColorPickerCtrl(Hue) { position = \"10 10\"; DisplayMode = \"HorizColor\"; ActionOnMove = 1;"
        "  command = \"Screen.delete();\"; new GuiControl(Inside) { profile = RedProfile; extent = \"5 5\"; }; };");
   run("Hue.setSelectorPos(\"30 10\");");
   frame();
   EXPECT_EQ(nullptr, Sim::lookupObject("Hue"));
   EXPECT_EQ(nullptr, Sim::lookupObject("Inside"));
   frame();
}

TEST_F(PickersOnDesktop, ADropperReadsWhatASiblingDrewUnderIt)
{
   show("new GuiControl(Under) { profile = RedProfile; position = \"10 10\"; extent = \"50 50\"; };"
        "new GuiColorPickerCtrl(Drop) { position = \"0 0\"; extent = \"200 200\"; DisplayMode = \"Dropper\"; };");
   run("Drop.setSelectorPos(\"30 30\");");
   frame();
   EXPECT_EQ(Red, picked("Drop"));
   run("Drop.setSelectorPos(\"100 100\");");
   frame();
   EXPECT_EQ(Black, picked("Drop"));
}

TEST_F(PickersOnDesktop, WithActionOnMoveEachReadBackRunsTheCommand)
{
   run("$reads = 0;");
   show("new GuiColorPickerCtrl(Hue) { position = \"10 10\"; DisplayMode = \"HorizColor\"; ActionOnMove = 1;"
        "  command = \"$reads++;\"; };");
   frame();
   EXPECT_EQ("0", eval("$reads"));
   run("Hue.setSelectorPos(\"30 10\");");
   frame();
   frame();
   EXPECT_EQ("1", eval("$reads"));
   run("Hue.updateColor();");
   frame();
   EXPECT_EQ("2", eval("$reads"));
}

TEST_F(PickersOnDesktop, APickerPartlyOffTheWindowKeepsItsColourForPointsOutside)
{
   show("new GuiColorPickerCtrl(Hue) { position = \"600 10\"; DisplayMode = \"HorizColor\"; };");
   run("Hue.setSelectorPos(\"10 10\");");
   frame();
   const Pixel inside = picked("Hue");
   EXPECT_NE(Black, inside);
   run("Hue.setSelectorPos(\"100 10\");");
   frame();
   EXPECT_EQ(inside, picked("Hue"));
}

TEST_F(PickersOnDesktop, TheSliderPrintsItsValueFromTheFontHeightPlus16Pixels)
{
   GuiControlProfile* profile = find<GuiControlProfile>("GuiSliderProfile");
   profile->addUser();
   const S32 fontHeight = S32(profile->getFont()->getHeight());
   profile->removeUser();
   for (S32 height : {fontHeight + 16, fontHeight + 15})
   {
      SCOPED_TRACE(height);
      show("new GuiSliderCtrl(Volume) { position = \"100 100\"; extent = \"120 " + std::to_string(height) +
           "\"; value = 0.5; };");
      frame();
      const bool displayed = find<GuiSliderCtrl>("Volume")->isValueDisplayed();
      EXPECT_EQ(height == fontHeight + 16, displayed);
      // White ink below the thumb's bottom (y 120 in the window) only when
      // the value is printed.
      bool ink = false;
      for (S32 y = 117; y < 100 + height; ++y)
         for (S32 x = 140; x < 200; ++x)
            ink = ink || (windowPixel(x, y)[0] > 200 && windowPixel(x, y)[1] > 200 && windowPixel(x, y)[2] > 200);
      EXPECT_EQ(displayed, ink);
      run("Screen.delete();");
   }
}

TEST_F(PickersOnDesktop, DegenerateSlidersDrawAndKeepTheirThumbOnTheTrack)
{
   struct Case
   {
      const char* name;
      const char* fields;
      S32 thumbX;
   };
   const std::vector<Case> cases = {
      {"empty range", "range = \"5 5\"; value = 5;", -4},
      {"ticks -1", "ticks = -1; value = 0;", -4},
      {"two billion ticks", "ticks = 2000000000; value = 1;", 111 - 4},
      {"width 10", "extent = \"10 8\"; value = 1;", 1 - 4},
   };
   for (const Case& test : cases)
   {
      SCOPED_TRACE(test.name);
      show(std::string("new GuiSliderCtrl(Probe) { position = \"10 10\"; extent = \"120 30\"; ") + test.fields +
           " };");
      frame();
      EXPECT_EQ(test.thumbX, find<GuiSliderCtrl>("Probe")->getThumb().point.x);
      // The thumb's raised box is filled blue.
      const RectI& thumb = find<GuiSliderCtrl>("Probe")->getThumb();
      EXPECT_EQ(Blue, windowPixel(10 + 5 + thumb.point.x + thumb.extent.x / 2, 10 + thumb.point.y + thumb.extent.y / 2));
      run("Screen.delete();");
   }
}

TEST_F(PickersOnDesktop, ASliderWithFivePiecesDrawsItsTrackAndThumbFromThem)
{
   // Ends 6 x 10, middle 10 x 10, thumb and hovered thumb 8 x 20.
   BitmapArrayPicture made = makeBitmapArrayPicture({{Point2I(6, 10), Point2I(10, 10), Point2I(6, 10)},
                                                     {Point2I(8, 20), Point2I(8, 20)}},
                                                    ColorI(255, 0, 255));
   TextureRef held = TextureManager::installBitmap("sliderPieces", made.bitmap.release(), KeepBitmapTexture, false);
   ASSERT_TRUE(held);
   run("new GuiControlProfile(PiecesProfile) { bitmap = \"sliderPieces\"; modal = 1; };");
   show("new GuiSliderCtrl(Volume) { profile = PiecesProfile; position = \"10 10\"; extent = \"120 40\"; };");
   frame();
   const auto fill = [](U32 piece) { return Pixel{pieceFill(piece).red, pieceFill(piece).green, pieceFill(piece).blue, 255}; };
   // The track at y = 10 + 40 / 4: the ends at their size, the middle
   // stretched between them from its inside: 8 texels over 108 pixels, so
   // a ring column would tint the 13 pixels at each end.
   EXPECT_EQ(fill(0), windowPixel(12, 24));
   EXPECT_EQ(fill(2), windowPixel(127, 24));
   EXPECT_EQ(fill(1), windowPixel(24, 24));
   EXPECT_EQ(fill(1), windowPixel(115, 24));
   // Value 0.5: the thumb at 5 + 111 / 2 - 4 from the control's left.
   EXPECT_EQ(fill(3), windowPixel(10 + 5 + 51 + 4, 14));
   EXPECT_EQ(Black, windowPixel(10 + 5 + 51 - 1, 14));
   // The marks' grey halves, one pixel right of the black ones, down to
   // y = 10 + 20 + 5 + 9.
   const Pixel grey{230, 230, 230, 255};
   for (S32 i : {0, 1, 11})
   {
      SCOPED_TRACE(i);
      EXPECT_EQ(grey, windowPixel(10 + 5 + S32(111.0 / 11.0 * i) + 2, 43));
   }
   canvas()->handleAbsoluteMouseMove(MouseMotionEvent{70, 25, 0});
   frame();
   EXPECT_EQ(fill(4), windowPixel(10 + 5 + 51 + 4, 14));
}

TEST_F(PickersOnDesktop, TheSplashFadesInHoldsAndFadesOutOnTheTickCount)
{
   // Held here: the splashes come and go, the picture has no file.
   TextureRef white = TextureManager::installBitmap("splashWhite", solidPicture(4, 4, ColorI(255, 255, 255)),
                                                   PlainTexture, true);
   ASSERT_TRUE(white);
   struct Case
   {
      U32 elapsed;
      U8 grey;
      bool done;
   };
   const std::vector<Case> cases = {{0, 0, false},     {500, 128, false},  {1500, 255, false},
                                    {3500, 128, false}, {4000, 0, true},   {9000, 0, true}};
   for (U64 wake : {U64(100), (U64(1) << 32) - 244})
   {
      SCOPED_TRACE(wake);
      mClock.setMs(wake);
      show("new GuiFadeinBitmapCtrl(FB) { bitmap = \"splashWhite\"; extent = \"100 100\"; };");
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.elapsed);
         mClock.setMs(wake + test.elapsed);
         frame();
         EXPECT_NEAR(test.grey, windowPixel(50, 50)[0], 1);
         EXPECT_EQ(test.done, find<GuiFadeinBitmapCtrl>("FB")->isDone());
      }
      run("Screen.delete();");
   }

   struct TimeCase
   {
      const char* fields;
      U32 elapsed;
      U8 grey;
      bool done;
   };
   const std::vector<TimeCase> times = {
      {"fadeinTime = 0;", 0, 255, false},
      {"fadeinTime = -100;", 0, 255, false},
      {"fadeinTime = -100;", 1000, 255, false},
      {"fadeoutTime = 0;", 3000, 255, true},
      {"fadeoutTime = 0;", 50000, 255, true},
      {"waitTime = -5; fadeoutTime = 1000;", 1500, 128, false},
   };
   for (const TimeCase& test : times)
   {
      SCOPED_TRACE(test.fields);
      SCOPED_TRACE(test.elapsed);
      mClock.setMs(1000);
      show(std::string("new GuiFadeinBitmapCtrl(FB) { bitmap = \"splashWhite\"; extent = \"100 100\"; ") +
           test.fields + " };");
      mClock.setMs(1000 + test.elapsed);
      frame();
      EXPECT_NEAR(test.grey, windowPixel(50, 50)[0], 1);
      EXPECT_EQ(test.done, find<GuiFadeinBitmapCtrl>("FB")->isDone());
      run("Screen.delete();");
   }
}

TEST_F(PickersOnDesktop, AProgressBarFollowsItsVariableOnTheNextFrame)
{
   run("$loading = 0.5;");
   show("new GuiProgressCtrl(Bar) { position = \"0 0\"; extent = \"200 20\"; variable = \"$loading\"; };");
   frame();
   EXPECT_EQ(Green, windowPixel(99, 10));
   EXPECT_EQ(Black, windowPixel(100, 10));
   EXPECT_EQ("0.5", eval("Bar.getValue()"));
   run("$loading = 2;");
   frame();
   EXPECT_EQ(Green, windowPixel(199, 10));
   EXPECT_EQ("1", eval("Bar.getValue()"));
}

TEST_F(PickersOnDesktop, AChunkedPictureIsStretchedTileByTileOrRepeatedAtItsOwnSize)
{
   // PNG files in folders whose letter case the controls don't match.
   mFolder.makeFolder("Art");
   const auto writePicture = [this](const char* name, GBitmap* picture) {
      const std::unique_ptr<GBitmap> owned(picture);
      FileStream file;
      ASSERT_TRUE(file.openFile((mFolder / name).c_str(), File::Write));
      ASSERT_TRUE(owned->encodePng(file));
   };
   writePicture("Art/Split.png", solidPicture(300, 200, ColorI(255, 0, 0), ColorI(0, 0, 255), 256));
   writePicture("Art/Small.png", solidPicture(100, 100, ColorI(0, 255, 0), ColorI(0, 0, 255), 50));
   ResManager::addSearchPath(mFolder.path().c_str(), true);
   show("new GuiChunkedBitmapCtrl(Big) { extent = \"600 400\"; bitmap = \"art/split.png\"; };");
   frame();
   EXPECT_EQ(Red, windowPixel(0, 100));
   EXPECT_EQ(Red, windowPixel(511, 100));
   EXPECT_EQ(Blue, windowPixel(512, 100));
   EXPECT_EQ(Blue, windowPixel(599, 399));
   EXPECT_EQ(Black, windowPixel(600, 100));

   run("Big.setBitmap(\"art/small.png\");");
   frame();
   EXPECT_EQ(Green, windowPixel(10, 10));
   EXPECT_EQ(Blue, windowPixel(590, 390));
   run("Screen.delete();");

   show("new GuiChunkedBitmapCtrl(Tiled) { extent = \"250 250\"; tile = 1; bitmap = \"art/small.png\"; };");
   frame();
   for (S32 at : {0, 100, 200})
   {
      SCOPED_TRACE(at);
      EXPECT_EQ(Green, windowPixel(at, at + 10));
      EXPECT_EQ(Green, windowPixel(at + 49, 10));
      if (at + 50 < 250)
      {
         EXPECT_EQ(Blue, windowPixel(at + 50, 10));
      }
   }
   EXPECT_EQ(Black, windowPixel(250, 10));
   EXPECT_EQ(Black, windowPixel(10, 250));
   run("Screen.delete();");

   run("$picture = \"art/split.png\";");
   show("new GuiChunkedBitmapCtrl(ByName) { extent = \"300 200\"; useVariable = 1; variable = \"$picture\";"
        "  bitmap = \"art/small.png\"; };");
   frame();
   EXPECT_EQ(Red, windowPixel(10, 10));
   EXPECT_EQ(Blue, windowPixel(290, 10));
   run("Screen.delete();");

   show("new GuiChunkedBitmapCtrl(Missing) { profile = RedProfile; extent = \"50 50\"; bitmap = \"noSuchPicture\"; };");
   frame();
   EXPECT_FALSE(find<GuiChunkedBitmapCtrl>("Missing")->hasPicture());
   EXPECT_EQ(Red, windowPixel(25, 25));
}

TEST_F(PickersOnDesktop, AVideoPanelWithoutItsClipShowsItsBackgroundAndIsDone)
{
   OutputCapture capture;
   show("new GuiTheoraCtrl(Video) { extent = \"100 80\"; theoraFile = \"missing.ogv\";"
        "  backgroundColor = \"0 0 255 255\"; };");
   EXPECT_EQ("0", eval("Video.done"));
   frame();
   EXPECT_EQ(Blue, windowPixel(50, 40));
   EXPECT_EQ("1", eval("Video.done"));
   const std::vector<std::string> lines = capture.texts();
   EXPECT_NE(lines.end(),
             std::find(lines.begin(), lines.end(), "TheoraTexture::setFile - Theora file 'missing.ogv' not found."));
}

TEST_F(PickersOnDesktop, AVideoPanelPlaysItsClipToTheEndAndAgainAfterSetFile)
{
   // Half a second of grey frames without sound, on the driven clock that
   // moves 10 ms after each frame drawn here: however slowly a busy machine
   // draws and decodes, the clip's frames come due one after another. The
   // wall clock only ends a player that never finishes.
   TheoraClipSpec spec = clipB();
   spec.frames = 5;
   mFolder.writeFile("clip.ogv", makeTheoraClip(spec));
   ResManager::addSearchPath(mFolder.path().c_str(), true);

   show("new GuiTheoraCtrl(Video) { extent = \"64 48\"; theoraFile = \"clip.ogv\"; backgroundColor = \"0 0 255 255\"; };");
   bool sawClipFrame = false;
   F32 lastTime = -1.0f;
   bool timeRose = false;
   U64 tickMs = 0;
   const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
   while (eval("Video.done") == "0" && std::chrono::steady_clock::now() < end)
   {
      frame();
      // Frame 0 is black, as the panel is before the first frame comes.
      const Pixel shown = windowPixel(32, 24);
      const U32 shownFrame = frameOfGrey(shown[1]);
      const bool grey = near(Pixel{shown[1], shown[1], shown[1]}, shown, 2);
      sawClipFrame = sawClipFrame || (eval("Video.done") == "0" && grey && shownFrame >= 1 && shownFrame < spec.frames);
      const F32 time = find<GuiTheoraCtrl>("Video")->getCurrentTime();
      timeRose = timeRose || (lastTime >= 0.0f && time > lastTime);
      lastTime = time;
      tickMs += 10;
      mClock.setMs(tickMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
   }
   EXPECT_TRUE(sawClipFrame);
   EXPECT_TRUE(timeRose);
   EXPECT_EQ("1", eval("Video.done"));
   EXPECT_EQ(Blue, windowPixel(32, 24));

   // Asleep and awake again: the clip is still loaded, so nothing restarts.
   run("Canvas.setContent(0); Canvas.setContent(Screen);");
   frame();
   EXPECT_EQ(Blue, windowPixel(32, 24));
   run("Video.setFile(\"clip.ogv\");");
   EXPECT_EQ("0", eval("Video.done"));
   frame();
   EXPECT_NE(Blue, windowPixel(32, 24));
   run("Video.stop();");
   EXPECT_EQ("1", eval("Video.done"));
   frame();
   EXPECT_EQ(Blue, windowPixel(32, 24));
}
