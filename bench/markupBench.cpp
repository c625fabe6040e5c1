// The markup control on a generated 100 KB text of words with about 5% tags
// (two faces at two sizes, colours, links, tab stops, a 32 x 32 picture every
// 50 lines) in a 600-pixel control: one reflow, a reflow of 100 pictures that
// are not there, the font's own measuring of the same text without its tags,
// and one frame scrolled to the middle against a frame of a 1 KB text.
#include "benchConsole.h"
#include "glBenchContext.h"

#include "core/unicodeTextBuffer.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "platform/glBinding.h"
#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
class MarkupBench
{
public:
   MarkupBench()
   {
      mHasContext = GLBench::startTextDrawing(mFolder, mEnvironment);
      ensureSimulationStarted();
      mPicture = TextureManager::installBitmap("bench/picture", new GBitmap(32, 32, false, GBitmap::RGBA),
                                               PlainTexture, false);
      Con::evaluateText("new GuiControlProfile(BenchMarkupProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };");
   }

   bool hasContext() const { return mHasContext; }

   // About `bytes` of words, one tag in twenty pieces, a picture every 50 lines.
   static std::string markup(size_t bytes, bool withTags)
   {
      static const char* const words[] = {"engine", "markup", "layout", "the", "of", "glyph", "window", "scroll"};
      static const char* const tags[] = {"<font:DejaVu Sans:18>", "<font:DejaVu Serif:14>", "<color:ff8040>",
                                         "<a:gamelink_2>", "</a>", "<tab:40,120,300>\t", "<font:DejaVu Sans:14>",
                                         "<color:dcdcdc>"};
      std::string text;
      U32 piece = 0;
      U32 line = 0;
      while (text.size() < bytes)
      {
         ++piece;
         if (withTags && piece % 20 == 0)
            text += tags[(piece / 20) % 8];
         text += words[piece % 8];
         text += ' ';
         if (piece % 12 == 0)
         {
            text += '\n';
            if (withTags && ++line % 50 == 0)
               text += "<bitmap:bench/picture>";
         }
      }
      return text;
   }

   GuiMLTextCtrl* control(const std::string& text)
   {
      auto* control = new GuiMLTextCtrl;
      control->addToSimulation();
      Con::evaluateText((std::string(control->idText()) + ".Profile = BenchMarkupProfile;").c_str());
      control->setExtent(Point2I(600, 10));
      control->setText(text.c_str(), U32(text.size()));
      control->reflow();
      return control;
   }

private:
   ScratchFolder mFolder;
   ScopedEnvironment mEnvironment;
   bool mHasContext = false;
   TextureRef mPicture;
};

MarkupBench& bench()
{
   static MarkupBench instance;
   return instance;
}

void MarkupReflow100KB(benchmark::State& state)
{
   GuiMLTextCtrl* control = bench().control(MarkupBench::markup(100 * 1024, true));
   for (auto _ : state)
      control->reflow();
   state.counters["lines"] = double(control->lines().size());
   control->deleteSelf();
}
BENCHMARK(MarkupReflow100KB)->Unit(benchmark::kMillisecond);

// A reflow of 100 pictures that are not there: half named with a run of 250
// '/', half in a folder 60 levels deep.
void MarkupReflow100MissingPictures(benchmark::State& state)
{
   std::string text;
   std::string deep;
   for (int level = 0; level < 60; ++level)
      deep += "f/";
   for (int i = 0; i < 50; ++i)
      text += "<bitmap:a" + std::string(250, '/') + std::to_string(i) + ">" + "<bitmap:" + deep + "none" +
              std::to_string(i) + "> picture\n";
   GuiMLTextCtrl* control = bench().control(text);
   for (auto _ : state)
      control->reflow();
   control->deleteSelf();
}
BENCHMARK(MarkupReflow100MissingPictures)->Unit(benchmark::kMillisecond);

void MarkupMeasureWithoutTags100KB(benchmark::State& state)
{
   bench();
   ResourceRef font;
   GFont::findOrCreate(font, "DejaVu Sans", 14, "", 0);
   const UnicodeTextBuffer text(MarkupBench::markup(100 * 1024, false).c_str());
   for (auto _ : state)
      benchmark::DoNotOptimize(font.as<GFont>()->textWidthWideN(text.utf16Text(), text.length()));
}
BENCHMARK(MarkupMeasureWithoutTags100KB)->Unit(benchmark::kMillisecond);

// One frame of the control scrolled so that its middle fills a 600 x 480 view.
void drawFrame(benchmark::State& state, size_t bytes)
{
   if (!bench().hasContext())
   {
      state.SkipWithError("no desktop display");
      return;
   }
   GuiMLTextCtrl* control = bench().control(MarkupBench::markup(bytes, true));
   const RectI view(0, 0, 600, 480);
   const Point2I offset(0, -std::max(0, control->getExtent().y / 2 - 240));
   for (auto _ : state)
   {
      DGL::setDrawClipRect(view);
      control->renderControl(offset, view);
      glFinish();
   }
   control->deleteSelf();
}

void MarkupFrame100KB(benchmark::State& state)
{
   drawFrame(state, 100 * 1024);
}
BENCHMARK(MarkupFrame100KB)->Unit(benchmark::kMillisecond);

void MarkupFrame1KB(benchmark::State& state)
{
   drawFrame(state, 1024);
}
BENCHMARK(MarkupFrame1KB)->Unit(benchmark::kMillisecond);
} // namespace
