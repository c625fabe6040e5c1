// Triggers and text objects. The scene's tick with one trigger holding 5,000
// moving objects, and with 1,000 triggers holding five each, every mover
// sending collisions and the triggers' callbacks undefined; and the layout of
// one 20,000-character text object with word wrap and Justify after a change
// of its text, beside its floor: a bare loop summing the same glyph advances
// with one blank test per character.
#include "benchConsole.h"
#include "triggerScenes.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/objects/k2dTextObject.h"
#include "K2D/objects/k2dTrigger.h"
#include "core/resManager.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// The scene of korval's side: one k2dTrigger per trigger, every mover a
// scene object that sends collisions and receives none.
struct TriggerScene
{
   TriggerScene(int triggers, int moversEach)
   {
      ensureSimulationStarted();
      scene = new k2dSceneGraph;
      scene->addToSimulation();
      const TriggerScenes::Scene source = TriggerScenes::make(triggers, moversEach);
      for (const TriggerScenes::Box& box : source.triggers)
         add(new k2dTrigger, box);
      for (const TriggerScenes::Box& box : source.movers)
      {
         auto* mover = new k2dSceneObject;
         add(mover, box);
         mover->setCollisionActive(true, false);
         mover->getPhysics().setLinearVelocity(Point2F(box.velocityX, box.velocityY));
      }
   }
   ~TriggerScene() { scene->deleteSelf(); }

   void add(k2dSceneObject* object, const TriggerScenes::Box& box)
   {
      object->addToSimulation();
      object->setSize(Point2F(box.side, box.side));
      object->setPosition(Point2F(box.x, box.y));
      scene->addToScene(object, false);
      object->updateSpatialConfig(true);
   }

   k2dSceneGraph* scene;
};

void triggerTick(benchmark::State& state, int triggers, int moversEach)
{
   TriggerScene triggerScene(triggers, moversEach);
   for (int i = 0; i < 5; ++i)
      triggerScene.scene->processTick();
   for (auto _ : state)
      triggerScene.scene->processTick();
   state.counters["objects"] = double(triggers * moversEach);
}

void BM_TriggerTick_OneTriggerFiveThousandObjects(benchmark::State& state)
{
   triggerTick(state, 1, 5000);
}
BENCHMARK(BM_TriggerTick_OneTriggerFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_TriggerTick_ThousandTriggersFiveObjectsEach(benchmark::State& state)
{
   triggerTick(state, 1000, 5);
}
BENCHMARK(BM_TriggerTick_ThousandTriggersFiveObjectsEach)->Unit(benchmark::kMillisecond);

// Words of three to nine letters, the text a wrapped paragraph holds.
std::string paragraph(size_t length)
{
   std::string text;
   for (size_t word = 0; text.size() < length; ++word)
   {
      text.append(3 + word % 7, char('a' + word % 26));
      text += ' ';
   }
   text.resize(length);
   return text;
}

// The resource and texture managers that fonts need, started once.
void startFonts()
{
   static const bool started = [] {
      ensureSimulationStarted();
      ResManager::startUp();
      registerFontResourceType();
      TextureManager::create();
      return true;
   }();
   (void)started;
}

void BM_TextLayout_TwentyThousandJustified(benchmark::State& state)
{
   startFonts();
   auto* text = new k2dTextObject;
   text->addToSimulation();
   text->setFont("DejaVu Sans");
   text->addFontSize(16);
   text->setWordWrap(true);
   text->setTextAlign(k2dTextObject::AlignJustify);
   text->setSize(Point2F(400, 400));
   text->setLineHeight(12);
   const std::string content = paragraph(20000);
   text->setText(content.c_str());
   for (auto _ : state)
   {
      text->setText(content.c_str());
      benchmark::DoNotOptimize(text->getLayout().data());
   }
   text->deleteSelf();
}
BENCHMARK(BM_TextLayout_TwentyThousandJustified)->Unit(benchmark::kMicrosecond);

void BM_TextLayout_Floor(benchmark::State& state)
{
   startFonts();
   ResourceRef font;
   GFont::findOrCreate(font, "DejaVu Sans", 16, "", 0);
   GFont* face = font.as<GFont>();
   const std::string content = paragraph(20000);
   std::vector<UTF16> units(content.begin(), content.end());
   for (auto _ : state)
   {
      F32 x = 0;
      U32 blanks = 0;
      for (UTF16 unit : units)
      {
         blanks += unit == ' ';
         x += F32(face->lookupGlyph(unit).xIncrement);
      }
      benchmark::DoNotOptimize(x);
      benchmark::DoNotOptimize(blanks);
   }
}
BENCHMARK(BM_TextLayout_Floor)->Unit(benchmark::kMicrosecond);
} // namespace
