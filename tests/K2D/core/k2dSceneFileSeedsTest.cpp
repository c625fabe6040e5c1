// The scene-file fuzz target's seeds: a scene for every kind of object a
// scene file holds (sprites of each kind, scroller, shape vector, text,
// particle effect with its emitters and particles, tile map with layers of
// every kind of tile, 3-D shape, trigger, path and path grid), built in the
// seeds' world (support/k2dSceneSeedWorld.h), ticked and saved by the engine
// as a game saves it. The seeds in tests/fuzz/corpus/k2dSceneFile must be what
// today's engine writes: with KORVAL_WRITE_FUZZ_SEEDS=1 in the environment the
// test writes them there instead of comparing.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/particles/k2dGraphField.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "K2D/astar/pathAStar2d.h"
#include "K2D/astar/pathGrid2d.h"
#include "K2D/objects/k2dShapeVector.h"
#include "K2D/objects/k2dTextObject.h"
#include "K2D/objects/k2dTrigger.h"
#include "K2D/paths/k2dPath.h"
#include "K2D/shape3D/k2dShape3D.h"
#include "K2D/sprites/k2dAnimatedSprite.h"
#include "K2D/sprites/k2dChunkedSprite.h"
#include "K2D/sprites/k2dScroller.h"
#include "K2D/sprites/k2dStaticSprite.h"
#include "K2D/support/k2dFileBytes.h"
#include "K2D/support/k2dSceneTest.h"
#include "K2D/tiles/k2dTileLayer.h"
#include "K2D/tiles/k2dTileMap.h"
#include "console/console.h"
#include "core/resManager.h"
#include "dgl/gFont.h"
#include "game/demoGame.h"
#include "platform/resourceTypes.h"
#include "math/processRandom.h"
#include "support/buildPaths.h"
#include "support/consoleCapture.h"
#include "support/folderResources.h"
#include "support/k2dSceneSeedWorld.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace World = K2DSceneSeedWorld;

template <class T>
T* add(k2dSceneGraph* scene, const Point2F& position, const Point2F& size = Point2F(8, 8))
{
   return joinScene<T>(scene, position, size);
}

void fillSprites(k2dSceneGraph* scene)
{
   auto* still = add<k2dStaticSprite>(scene, Point2F(-20, 0));
   EXPECT_TRUE(still->setImageMap(World::cells, 2));
   auto* cut = add<k2dStaticSprite>(scene, Point2F(-10, 0));
   EXPECT_TRUE(cut->setImageMap(World::cells, 1));
   const RectI rect(4, 4, 16, 16);
   cut->setSourceRect(&rect);
   cut->setUseSourceRect(true);
   cut->setFlip(true, false);
   auto* playing = add<k2dAnimatedSprite>(scene, Point2F(0, 0));
   EXPECT_TRUE(playing->playAnimation(World::spin, false, -1, false));
   auto* chunked = add<k2dChunkedSprite>(scene, Point2F(10, 0), Point2F(30, 20));
   EXPECT_TRUE(chunked->setChunkedImage(World::wide));
   chunked->setRepeat(2, 3);
}

void fillScroller(k2dSceneGraph* scene)
{
   auto* scroller = add<k2dScroller>(scene, Point2F(0, 0), Point2F(40, 30));
   EXPECT_TRUE(scroller->setImageMap(World::sky));
   scroller->setRepeat(2, 1.5f);
   scroller->setScroll(10, -5);
}

void fillShapeVector(k2dSceneGraph* scene)
{
   auto* shape = add<k2dShapeVector>(scene, Point2F(0, 0), Point2F(12, 10));
   EXPECT_TRUE(shape->setPolyCustom(5, "-1 -1 1 -1 1 0.5 0 1 -1 0.5"));
   EXPECT_TRUE(shape->setLineColourString("1 0 0 1"));
   EXPECT_TRUE(shape->setFillColourString("0 0.5 1 0.5"));
   shape->setFillMode(true);
   EXPECT_TRUE(shape->setPolyScale(Point2F(0.5f, 0.75f)));
   auto* square = add<k2dShapeVector>(scene, Point2F(20, 0));
   EXPECT_TRUE(square->setPolyPrimitive(4));
}

void fillTextObject(k2dSceneGraph* scene)
{
   auto* text = add<k2dTextObject>(scene, Point2F(0, 0), Point2F(40, 10));
   text->setAutoSize(false);
   text->setFont("DejaVu Sans");
   EXPECT_TRUE(text->addFontSize(16));
   EXPECT_TRUE(text->addFontSize(32));
   text->setText("Seeds grow\nin two lines");
   text->setWordWrap(true);
   text->setTextAlign(k2dTextObject::AlignCenter);
   text->setLineSpacing(1.5f);
   text->setCharacterSpacing(0.25f);
}

void fillParticleEffect(k2dSceneGraph* scene)
{
   auto* effect = add<k2dParticleEffect>(scene, Point2F(0, 0), Point2F(10, 10));
   k2dParticleEmitter* pictured = effect->addEmitter(nullptr);
   EXPECT_TRUE(pictured->setImageMap(World::cells, 1));
   k2dParticleEmitter* animated = effect->addEmitter(nullptr);
   EXPECT_TRUE(animated->setAnimationName(World::spin));
   animated->setEmitterName("SeedSparks");
   for (k2dGraphDirectory* graphs : {&effect->graphs(), &pictured->graphs(), &animated->graphs()})
      EXPECT_TRUE(graphs->select(graphs == &effect->graphs() ? "quantity_scale" : "quantity_base"));
   effect->graphs().selected()->addDataKey(0.5f, 2);
   pictured->graphs().selected()->addDataKey(0, 20);
   pictured->graphs().selected()->addDataKey(0.5f, 40);
   animated->graphs().selected()->addDataKey(0, 10);
   effect->setEffectLifeMode(k2dParticleEffect::LifeCycle, 2);
   EXPECT_TRUE(effect->playEffect(true));
}

void fillTileMap(k2dSceneGraph* scene)
{
   auto* map = static_cast<k2dTileMap*>(scene->getGlobalTileMap());
   auto* ground = dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(map->createTileLayer(4, 3, 8, 8))));
   ASSERT_NE(nullptr, ground);
   EXPECT_TRUE(ground->setStaticTile(0, 0, World::cells, 0));
   EXPECT_TRUE(ground->setStaticTile(1, 0, World::cells, 3));
   EXPECT_TRUE(ground->setStaticTile(2, 0, World::cells, 3));
   EXPECT_TRUE(ground->setAnimatedTile(0, 1, World::spin, false));
   EXPECT_TRUE(ground->setAnimatedTile(1, 1, World::spin, false));
   EXPECT_TRUE(ground->setAnimatedTile(2, 1, World::spin, true));
   EXPECT_NE(0, ground->setActiveTile(0, 2, "k2dTestTile", World::testTile));
   EXPECT_NE(0, ground->setActiveTile(1, 2, "k2dGunTurret", ""));
   EXPECT_TRUE(ground->setTileCustomData(0, 0, "seedDoor"));
   EXPECT_TRUE(ground->setTileScript(1, 0, "echo(\"seedStep\");"));
   EXPECT_TRUE(ground->setTileFlip(2, 0, true, true));
   EXPECT_TRUE(ground->setTileCollisionActive(0, 0, true));
   const Point2F wedge[] = {{-1, -1}, {1, -1}, {1, 1}};
   EXPECT_TRUE(ground->setTileCollisionActive(1, 1, true));
   EXPECT_TRUE(ground->setTileCollisionPolyCustom(1, 1, 3, wedge));
   auto* sky = dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(map->createTileLayer(2, 2, 16, 16))));
   ASSERT_NE(nullptr, sky);
   EXPECT_TRUE(sky->setStaticTile(1, 1, World::cells, 2));
   sky->setWrap(true, false);
   sky->setAutoPan(3, -1);
}

void fillShape3D(k2dSceneGraph* scene)
{
   auto* shape = add<k2dShape3D>(scene, Point2F(0, 0), Point2F(20, 20));
   EXPECT_TRUE(shape->setShape(World::shapeFile));
   EXPECT_TRUE(shape->playAnimation("spin", 0, 0));
   EXPECT_TRUE(shape->setShapeScale(Point3F(1, 2, 1)));
   shape->setShapeAngularVelocity(Point3F(0, 1, 0));
}

void fillTrigger(k2dSceneGraph* scene)
{
   auto* trigger = add<k2dTrigger>(scene, Point2F(0, 0), Point2F(20, 20));
   trigger->setEnterCallback(true);
   trigger->setLeaveCallback(true);
   add<k2dSceneObject>(scene, Point2F(2, 2), Point2F(4, 4));
}

void fillPaths(k2dSceneGraph* scene)
{
   auto* path = add<k2dPath>(scene, Point2F(0, 0), Point2F(40, 40));
   for (const Point2F& node : {Point2F(-10, -10), Point2F(10, -10), Point2F(10, 10), Point2F(-10, 10)})
      path->addNode(node, 0, 1, -1);
   auto* walker = add<k2dSceneObject>(scene, Point2F(-10, -10), Point2F(2, 2));
   EXPECT_TRUE(path->attachObject(walker, 5, 1, true, 0, 3, k2dPath::Wrap, 0, true));
   auto* map = static_cast<k2dTileMap*>(scene->getGlobalTileMap());
   auto* layer = dynamic_cast<k2dTileLayer*>(Sim::findObjectById(SimId(map->createTileLayer(4, 4, 5, 5))));
   ASSERT_NE(nullptr, layer);
   EXPECT_TRUE(layer->setStaticTile(1, 1, World::cells, 0));
   auto* grid = add<pathGrid2d>(scene, Point2F(0, 0), Point2F(20, 20));
   EXPECT_TRUE(grid->setTileLayer(layer));
   add<pathAStar2d>(scene, Point2F(0, 0));
}

struct SeedScene
{
   const char* name;
   std::function<void(k2dSceneGraph*)> fill;
};

const SeedScene seedScenes[] = {
   {"spritesScene.bin", fillSprites},
   {"scrollerScene.bin", fillScroller},
   {"shapeVectorScene.bin", fillShapeVector},
   {"textObjectScene.bin", fillTextObject},
   {"particleEffectScene.bin", fillParticleEffect},
   {"tileMapScene.bin", fillTileMap},
   {"shape3DScene.bin", fillShape3D},
   {"triggerScene.bin", fillTrigger},
   {"pathsScene.bin", fillPaths},
};

class K2DSceneFileSeeds : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      mResources.start(mGame.path(), FolderResources::Textures);
      // The text object's fonts read a cache file an earlier run left in
      // the per-user folder as korval reads it.
      registerFontResourceType();
      ResManager::addSearchPath(mGame.path().c_str(), false);
      DemoGame game;
      game.services().resourceTypes().registerShapeType();
      World::writeFiles(mGame.path());
      World::declareDatablocks();
   }
   void TearDown() override
   {
      SimTest::TearDown();
      // Fonts write their cache files from their sheets as they go, before
      // the texture manager does.
      ResManager::purgeUnlocked();
      Con::writeVariable("$pref::K2D::imageMapFixedMaxTextureSize", "");
      mResources.stop();
   }

   // The seed as the target reads it: one operation byte, even (a scene
   // file), then the scene saved after three ticks.
   std::vector<U8> seedOf(const SeedScene& seed)
   {
      // Every object is what its seed means it to be: nothing is refused.
      OutputCapture capture;
      auto* scene = new k2dSceneGraph;
      EXPECT_TRUE(scene->addToSimulation());
      seed.fill(scene);
      for (int tick = 0; tick < 3; ++tick)
         scene->processTick();
      EXPECT_TRUE(scene->saveScene((mGame / "seed.scn").c_str()));
      scene->deleteSelf();
      EXPECT_EQ(std::vector<std::string>(), capture.texts());
      std::vector<U8> bytes = {1, 0};
      const std::vector<U8> file = readFileBytes(mGame, "seed.scn");
      bytes.insert(bytes.end(), file.begin(), file.end());
      return bytes;
   }

   ScratchFolder mGame;
   FolderResources mResources;
};

std::vector<U8> readWhole(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::vector<U8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(K2DSceneFileSeeds, TheCorpusHoldsTheScenesTodaysEngineWrites)
{
   const std::string corpus = buildPaths::sourceDir() + "/tests/fuzz/corpus/k2dSceneFile/";
   const char* write = std::getenv("KORVAL_WRITE_FUZZ_SEEDS");
   // Particles and active tiles draw from the general generator.
   generalRandom().setSeedValue(2006);
   for (const SeedScene& seed : seedScenes)
   {
      SCOPED_TRACE(seed.name);
      const std::vector<U8> bytes = seedOf(seed);
      if (write && *write == '1')
      {
         std::ofstream out(corpus + seed.name, std::ios::binary | std::ios::trunc);
         out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
         ASSERT_TRUE(out.good());
         continue;
      }
      EXPECT_EQ(bytes, readWhole(corpus + seed.name))
         << "a stale seed: run this test with KORVAL_WRITE_FUZZ_SEEDS=1 to write today's";
   }
}
} // namespace
