// Particles in real frames of a 640 x 480 window, drawn by the scene's render
// as a scene window drives it (one world unit per pixel, y down): a frame at
// the effect's place in the colour of the life graphs, additive and mixed
// blending over a grey backdrop, the order of particles and of emitters, an
// attached emitter following its effect, the batch's draw calls, and the
// frames animated particles reached.
#include "drawCallCounter.h"
#include "pixelColours.h"
#include "k2dImageFolderFixture.h"

#include "K2D/core/k2dSceneGraph.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resManager.h"
#include "dgl/bitmapResources.h"
#include "platform/glBinding.h"
#include "platform/platformPaths.h"
#include "support/imageSheets.h"
#include "support/scratchFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Draws a particle effect placed at (320, 240) and compares window pixels with the colours of the
// sheet's cells. The image map and animation are declared before the window opens; SetUp then puts
// one effect into a new scene. A case adds its emitters, starts the effect, gets particles by
// ticking the scene or creating them by hand, and renders. Expected colours come from the cell
// colour, scaled or blended as the case has set the graphs, particle colours and backdrop.
ColorI cellColour(U32 index)
{
   return ImageSheets::cellColour(index);
}

void setConstant(k2dGraphField& graph, F32 value)
{
   // Old keys go first, so that the one at time 0 is the graph's only key and its value holds
   // throughout.
   graph.clearDataKeys();
   graph.addDataKey(0.0f, value);
}

class ParticleDrawing : public K2DImageFolderFixture
{
protected:
   void beforeWindowOpens() override
   {
      mFolder.makeFolder("img");
      // 128 x 32 pixels in cells of 32 give four frames, 0 to 3, the ones the animation walks
      // through.
      ASSERT_TRUE(ImageSheets::writePng(*ImageSheets::grid(128, 32, 32, 32), mFolder / "img/cells.png"));
      startInFolder();
      // Needs startInFolder first, for the simulation and the search path that finds the image.
      // Four frames in 0.128 seconds last 32 ms each, and NONE filtering keeps cell colours
      // unmixed.
      Con::evaluateText(
         "datablock k2dImageMapDatablock(ParticleCells) { imageName = \"img/cells\"; cellWidth = 32;"
         " cellHeight = 32; filterMode = NONE; };"
         "datablock k2dAnimationDatablock(ParticleWalk) { imageMap = ParticleCells;"
         " animationFrames = \"0 1 2 3\"; animationTime = 0.128; };");
      // The script's own result is not looked at, so a failed declaration shows up here.
      ASSERT_NE(nullptr, Sim::lookupObject("ParticleWalk"));
   }

   void SetUp() override
   {
      OpenGLWindowFixture::SetUp();
      // Leaving early keeps scene null, which TearDown tests before deleting it.
      if (IsSkipped() || HasFatalFailure())
         return;
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulation());
      effect = new k2dParticleEffect;
      ASSERT_TRUE(effect->addToSimulation());
      effect->setPosition(Point2F(320, 240));
      scene->addToScene(effect, false);
   }

   void TearDown() override
   {
      // The scene goes while the simulation and the window still stand; the base tear-down closes
      // both.
      if (scene)
         scene->deleteSelf();
      K2DImageFolderFixture::TearDown();
   }

   // An emitter of 64 x 64 particles of a frame of ParticleCells that emits
   // nothing by itself.
   k2dParticleEmitter* addEmitter(U32 frame)
   {
      k2dParticleEmitter* emitter = effect->addEmitter(nullptr);
      EXPECT_TRUE(emitter->setImageMap("ParticleCells", frame));
      // At one unit per pixel, a particle at (320, 240) covers x 288 to 352 and y 208 to 272,
      // which decides where the cases probe.
      setConstant(emitter->mSizeX.base, 64.0f);
      // The force belongs to the effect, not the emitter; at zero it does not push particles away
      // from the probed point.
      setConstant(effect->mEmissionForce.base, 0.0f);
      return emitter;
   }

   void play()
   {
      // Emission is stopped only on emitters already added, so a case adds all of them before
      // calling this. Particles made by createParticle afterwards are then the ones on screen.
      ASSERT_TRUE(effect->playEffect(true));
      for (U32 i = 0; i < effect->getEmitterCount(); ++i)
         effect->getEmitter(i)->stopEmission();
   }

   void renderFrame(F32 backdrop = 0.0f) { renderScene(*scene, backdrop); }

   static void expectNear(const Pixel& actual, F32 red, F32 green, F32 blue, S32 tolerance = 3)
   {
      const F32 expected[3] = {red, green, blue};
      // Adding 0.5 before the cut to an integer rounds: 127.5 becomes 128, so a tolerance of 3
      // accepts 125 to 131. A tolerance of 0 asks for the exact level. Alpha is not compared.
      for (size_t i = 0; i < 3; ++i)
         EXPECT_LE(std::abs(S32(actual[i]) - S32(expected[i] + 0.5f)), tolerance)
            << "channel " << i << ": " << S32(actual[i]) << " for " << expected[i];
   }

   k2dSceneGraph* scene = nullptr;
   k2dParticleEffect* effect = nullptr;
};

TEST_F(ParticleDrawing, ASingleParticleShowsItsFrameInTheColourOfItsLifeGraphs)
{
   k2dParticleEmitter* emitter = addEmitter(1);
   emitter->setSingleParticle(true);
   setConstant(emitter->mGreenLife.graph, 0.0f);
   setConstant(emitter->mBlueLife.graph, 0.5f);
   // Not play(), which would stop emission: here the emitter has to produce its one particle
   // itself during the tick.
   ASSERT_TRUE(effect->playEffect(true));
   scene->processTick();
   ASSERT_EQ(1u, emitter->getLiveCount());
   renderFrame();
   const ColorI cell = cellColour(1);
   expectNear(windowPixel(320, 240), cell.red, 0, cell.blue * 0.5f);
   // 20 pixels left of and above the centre is still inside the half side of 32; the next probe,
   // 40 to the right, is 8 beyond the edge.
   expectNear(windowPixel(300, 220), cell.red, 0, cell.blue * 0.5f);
   expectNear(windowPixel(360, 240), 0, 0, 0, 0);
   // A stopped effect draws nothing.
   effect->stopEffect(false, false);
   renderFrame();
   expectNear(windowPixel(320, 240), 0, 0, 0, 0);
}

TEST_F(ParticleDrawing, IntenseParticlesAddToTheBackdropWhereNormalOnesMix)
{
   k2dParticleEmitter* emitter = addEmitter(2);
   setConstant(emitter->mVisibilityLife.graph, 0.5f);
   play();
   emitter->createParticle();
   const ColorI cell = cellColour(2);
   // The backdrop level is 102. For a cell channel of 200 at half visibility, mixing gives 100 +
   // 51 = 151 and adding gives 102 + 100 = 202, capped at 255.
   const F32 grey = 0.4f * 255.0f;
   renderFrame(0.4f);
   expectNear(windowPixel(320, 240), 0.5f * cell.red + 0.5f * grey, 0.5f * cell.green + 0.5f * grey,
              0.5f * cell.blue + 0.5f * grey);
   // The particle already alive is drawn again, so the switch has to act at drawing time.
   emitter->setIntenseParticles(true);
   renderFrame(0.4f);
   expectNear(windowPixel(320, 240), std::min(255.0f, grey + 0.5f * cell.red),
              std::min(255.0f, grey + 0.5f * cell.green), std::min(255.0f, grey + 0.5f * cell.blue));
}

TEST_F(ParticleDrawing, FirstInFrontOrderPutsTheOldestParticleOnTop)
{
   k2dParticleEmitter* emitter = addEmitter(0);
   play();
   // Both particles lie on the same spot, and no tick runs before the drawing, so the colours set
   // by hand are the ones drawn. Each tints the cell, leaving just its red or its green channel.
   emitter->createParticle()->color = ColorF(1, 0, 0, 1);
   emitter->createParticle()->color = ColorF(0, 1, 0, 1);
   const ColorI cell = cellColour(0);
   renderFrame();
   expectNear(windowPixel(320, 240), 0, cell.green, 0);
   emitter->setFirstInFrontOrder(true);
   renderFrame();
   expectNear(windowPixel(320, 240), cell.red, 0, 0);
}

TEST_F(ParticleDrawing, TheFirstEmittersParticlesAreDrawnOverTheSeconds)
{
   k2dParticleEmitter* first = addEmitter(0);
   k2dParticleEmitter* second = addEmitter(3);
   play();
   first->createParticle();
   second->createParticle();
   renderFrame();
   const ColorI cell = cellColour(0);
   expectNear(windowPixel(320, 240), cell.red, cell.green, cell.blue);
   // Moving the first emitter to index 1 brings the second to index 0, and the same two particles
   // swap places in depth.
   effect->moveEmitter(0, 1);
   renderFrame();
   const ColorI other = cellColour(3);
   expectNear(windowPixel(320, 240), other.red, other.green, other.blue);
}

TEST_F(ParticleDrawing, AnAttachedEmittersParticleFollowsItsMovingEffect)
{
   k2dParticleEmitter* emitter = addEmitter(1);
   emitter->setAttachPositionToEmitter(true);
   play();
   emitter->createParticle();
   effect->setPosition(Point2F(100, 100));
   // No tick runs in this case, so the step that precedes drawing is called by hand after the
   // move.
   effect->interpolateTick(0.0f);
   renderFrame();
   const ColorI cell = cellColour(1);
   expectNear(windowPixel(100, 100), cell.red, cell.green, cell.blue);
   expectNear(windowPixel(320, 240), 0, 0, 0, 0);
}

TEST_F(ParticleDrawing, FiveHundredParticlesTakeThreeBatchedDrawCalls)
{
   k2dParticleEmitter* emitter = addEmitter(1);
   play();
   for (int i = 0; i < 500; ++i)
      emitter->createParticle();
   // Made after the particles and just before the frame, so only the frame's calls are counted.
   DrawCallCounter counter;
   renderFrame();
   // Three calls for 500 particles mean that at least one of them draws 167 or more.
   EXPECT_EQ(3, counter.drawElements());
   EXPECT_EQ(0, counter.begins());
}

TEST_F(ParticleDrawing, AnimatedParticlesShowTheFrameTheirControllersReached)
{
   k2dParticleEmitter* emitter = addEmitter(0);
   ASSERT_TRUE(emitter->setAnimationName("ParticleWalk"));
   ASSERT_TRUE(effect->playEffect(true));
   // Stopped before the ticks, so that they add no younger particles, at earlier frames, over the
   // one made by hand.
   emitter->stopEmission();
   emitter->createParticle();
   // 32 ms a frame: two ticks reach the animation's third frame.
   scene->processTick();
   scene->processTick();
   effect->interpolateTick(0.0f);
   renderFrame();
   // Two ticks make 64 ms, and 64 / 32 is index 2.
   const ColorI cell = cellColour(2);
   expectNear(windowPixel(320, 240), cell.red, cell.green, cell.blue);
}
} // namespace
