// The canvas: one frame of a 2,000-control screen (every control opaque with
// a one-pixel border) in an 800 x 600 window, against a bare loop that fills
// and outlines the same rectangles with one clip rectangle each; and, without
// drawing, absolute mouse moves over that screen and a key matched against
// 200 accelerators. The frames need a desktop (DISPLAY, e.g. Xvfb with
// Mesa's software renderer), timed in real time since the renderer works on
// threads of its own; without a desktop they are skipped.
#include "benchConsole.h"
#include "benchWindow.h"
#include "guiTrees.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/gameInterface.h"
#include "platform/glBinding.h"
#include "platform/keyCodes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const Point2I screenSize = benchWindowSize;

// The canvas with the wide tree as its content; every control takes the
// mouse, is opaque and has a border of kind 1.
GuiCanvas* makeScreen()
{
   ensureSimulationStarted();
   GuiControlProfile* profile = makeModalProfile();
   profile->mOpaque = true;
   profile->mBorder = 1;
   profile->mFillColor = ColorI(40, 80, 120);
   profile->mBorderColor = ColorI(200, 200, 200);
   GuiCanvas* canvas = new GuiCanvas;
   canvas->addToSimulation();
   canvas->setContent(makeWideTree(profile));
   return canvas;
}

// Each control's rectangle in canvas pixels and the clip it is drawn in (its
// rectangle cut by its parents'), in drawing order.
void collectRects(GuiControl* control, const Point2I& offset, const RectI& parentClip, std::vector<RectI>& rects,
                  std::vector<RectI>& clips)
{
   for (U32 i = 0; i < control->count(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(control->at(i));
      const RectI rect(offset + child->getPosition(), child->getExtent());
      RectI clip = rect;
      if (!clip.intersectWith(parentClip))
         continue;
      rects.push_back(rect);
      clips.push_back(clip);
      collectRects(child, rect.point, clip, rects, clips);
   }
}

void frameCounters(benchmark::State& state)
{
   state.counters["framesPerSecond"] = benchmark::Counter(F64(state.iterations()), benchmark::Counter::kIsRate);
}

void CanvasFrameOfAWideScreen(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop");
      return;
   }
   GuiCanvas* canvas = makeScreen();
   canvas->renderFrame(false, false);
   for (auto _ : state)
      canvas->renderFrame(false, false);
   frameCounters(state);
   canvas->deleteSelf();
}
BENCHMARK(CanvasFrameOfAWideScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareLoopOverTheSameRectangles(benchmark::State& state)
{
   if (!openBenchWindow())
   {
      state.SkipWithError("no desktop");
      return;
   }
   GuiCanvas* canvas = makeScreen();
   canvas->renderFrame(false, false);
   std::vector<RectI> rects;
   std::vector<RectI> clips;
   collectRects(canvas, Point2I(0, 0), RectI(Point2I(0, 0), screenSize), rects, clips);
   const ColorI fill(40, 80, 120);
   const ColorI border(200, 200, 200);
   for (auto _ : state)
   {
      glDrawBuffer(GL_BACK);
      for (size_t i = 0; i < rects.size(); ++i)
      {
         DGL::setDrawClipRect(clips[i]);
         DGL::fillRect(rects[i], fill);
         DGL::drawRectOutline(rects[i], border);
      }
      glFinish();
   }
   frameCounters(state);
   state.counters["rectangles"] = F64(rects.size());
   canvas->deleteSelf();
}
BENCHMARK(BareLoopOverTheSameRectangles)->Unit(benchmark::kMillisecond)->UseRealTime();

void CanvasAbsoluteMouseMoves(benchmark::State& state)
{
   GuiCanvas* canvas = makeScreen();
   const S32 moves = 1000;
   for (auto _ : state)
   {
      for (S32 i = 0; i < moves; ++i)
         canvas->handleAbsoluteMouseMove(MouseMotionEvent{(i * 37) % screenSize.x, (i * 53) % screenSize.y, 0});
   }
   state.SetItemsProcessed(state.iterations() * moves);
   canvas->deleteSelf();
}
BENCHMARK(CanvasAbsoluteMouseMoves)->Unit(benchmark::kMicrosecond);

void CanvasKeyAgainst200Accelerators(benchmark::State& state)
{
   GuiCanvas* canvas = makeScreen();
   // Letters under eight modifier masks; the key pressed matches the last.
   const U32 masks[] = {0, InputModifier::Shift, InputModifier::Control, InputModifier::Alt,
                        InputModifier::Shift | InputModifier::Control, InputModifier::Shift | InputModifier::Alt,
                        InputModifier::Control | InputModifier::Alt,
                        InputModifier::Shift | InputModifier::Control | InputModifier::Alt};
   GuiControl* content = canvas->getContent();
   for (U32 i = 0; i < 200; ++i)
      canvas->addAccelerator(content, S32(i), KeyCode::A + i % 26, masks[i / 26]);
   InputEvent key{};
   key.deviceType = InputDeviceType::Keyboard;
   key.objType = InputObjectType::Key;
   key.objInst = U16(KeyCode::A + 199 % 26);
   key.action = InputAction::Make;
   key.fValue = 1.0f;
   key.modifier = InputModifier::LeftShift | InputModifier::RightControl | InputModifier::LeftAlt;
   for (auto _ : state)
      benchmark::DoNotOptimize(canvas->handleInputEvent(key));
   canvas->deleteSelf();
}
BENCHMARK(CanvasKeyAgainst200Accelerators)->Unit(benchmark::kNanosecond);
} // namespace
