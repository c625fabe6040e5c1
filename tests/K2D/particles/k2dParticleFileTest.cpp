// Particle effect and emitter files: the bytes an effect file holds, emitter
// blocks read back with their particles, older versions, and damaged or
// hostile files refused with the effect left exactly as it was.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/particles/k2dParticleEffect.h"
#include "K2D/particles/k2dParticleEmitter.h"
#include "K2D/support/k2dFileBytes.h"
#include "K2D/support/k2dSpriteFixture.h"
#include "core/fileStream.h"
#include "core/growingMemStream.h"
#include "core/memStream.h"
#include "support/consoleCapture.h"


#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<U8>;

// Copies the bytes out because the offsets are not aligned, such as 71 for the emitter type; a
// cast pointer could not read there portably. There is no bounds check: offset + sizeof(T) must
// lie within bytes.
template <class T>
T readAt(const Bytes& bytes, size_t offset)
{
   T value;
   std::memcpy(&value, bytes.data() + offset, sizeof(T));
   return value;
}

// T sets how many bytes are overwritten, so callers name it: writeAt<U32>(b, offset, 9) replaces
// four bytes and leaves the length alone. The range must already exist.
template <class T>
void writeAt(Bytes& bytes, size_t offset, T value)
{
   std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Offsets of an emitter block's fields from the end of its emitter name.
namespace EmitterField
{
constexpr size_t emissionTime = 32;
constexpr size_t orientationMode = 50;
constexpr size_t emitterType = 71;
// From here to the collision status at 100 lie the ten bytes a version 1 block lacks: 1 + 4 + 4 +
// 1.
constexpr size_t blending = 91;
constexpr size_t srcBlendFactor = 92;
constexpr size_t dstBlendFactor = 96;
constexpr size_t collisionStatus = 100;
// Holds only while the image map name is empty. A name is stored as a length byte and its
// characters, so "IM" would move the count to 109.
constexpr size_t particleCount = 107;
} // namespace EmitterField

// From the end of the effect block: the play state.
constexpr size_t playStateBytes = 1 + 4 + 1 + 1 + 4 + 4;
} // namespace

class K2DParticleFile : public K2DSpriteTest
{
protected:
   void TearDown() override
   {
      Con::writeVariable("$pref::K2D::warnFileDeprecated", "");
      K2DSpriteTest::TearDown();
   }

   k2dParticleEffect* makeEffect(U32 emitters)
   {
      auto* effect = join<k2dParticleEffect>(Point2F(0, 0), Point2F(10, 4));
      // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
      // be used in a function that returns one.
      for (U32 i = 0; i < emitters; ++i)
         EXPECT_NE(nullptr, effect->addEmitter(nullptr));
      return effect;
   }

   // A particle with every stored field set apart from the others.
   static void fillParticle(k2dParticleNode* p, F32 seed)
   {
      // The seed keeps the particles of one test apart. The lifetime stays 1.5 above the age: seed
      // 100 gives 102 and 100.5, a particle still alive.
      p->lifetime = seed + 2;
      p->age = seed + 0.5f;
      p->position = Point2F(seed + 10, seed + 11);
      p->velocity = Point2F(seed + 12, seed - 13);
      p->rotation = seed + 14;
      for (int i = 0; i < 4; ++i)
         p->worldCorners[i] = Point2F(seed + 20 + i, seed - 20 - i);
      p->matrix = Matrix2F(seed + 1, seed + 2, seed + 3, seed + 4);
      p->lastSize = Point2F(seed + 5, seed + 6);
      p->size = Point2F(seed + 7, seed + 8);
      p->speed = seed + 30;
      p->spin = seed + 31;
      p->fixedForce = seed + 32;
      p->randomMotion = seed + 33;
      p->baseWidth = seed + 34;
      p->baseHeight = seed + 35;
      p->baseSpeed = seed + 36;
      p->baseSpin = seed + 37;
      p->baseFixedForce = seed + 38;
      p->baseRandomMotion = seed + 39;
      p->color = ColorF(1, 0.4f, 0.2f, 0.6f);
   }

   Bytes emitterBlock(k2dParticleEmitter* emitter)
   {
      // Calls saveStream directly, which keeps the live particles in the block; saving through
      // saveEmitter or saveEffect drops them first. The bytes are copied because the stream ends
      // with this function.
      GrowingMemStream stream;
      EXPECT_TRUE(emitter->saveStream(stream, scene->beginSavePass()));
      return Bytes(stream.data(), stream.data() + stream.totalSize());
   }

   bool loadEmitterBlock(k2dParticleEmitter* emitter, const Bytes& bytes)
   {
      MemStream stream(U32(bytes.size()), const_cast<U8*>(bytes.data()), true, false);
      return emitter->loadStream(stream);
   }

   // Saved as the game folder's own file ("./name"), where the test reads it.
   Bytes saveEffectFile(k2dParticleEffect* effect, const char* name)
   {
      EXPECT_TRUE(effect->saveEffect(("./" + std::string(name)).c_str()));
      return readFileBytes(mGame, name);
   }

   void writeFile(const char* name, const Bytes& bytes) { writeFileBytes(mGame, name, bytes); }
};

TEST_F(K2DParticleFile, AnEffectFileHoldsItsSceneObjectBlockThenTheEffectBlockStoppedAndEmpty)
{
   k2dParticleEffect* effect = makeEffect(1);
   fillParticle(effect->getEmitter(0)->takeParticle(), 1);
   GrowingMemStream objectBlock;
   // The qualified call writes the base class's part alone. Its length is where the effect's own
   // block begins in the file.
   ASSERT_TRUE(effect->k2dSceneObject::saveStream(objectBlock, scene->beginSavePass(), 1));

   const Bytes bytes = saveEffectFile(effect, "one.eff");
   const size_t start = objectBlock.totalSize();
   // Guards the comparisons below, which read 13 + 22 = 35 bytes past start.
   ASSERT_GT(bytes.size(), start + 40);
   EXPECT_EQ(0, std::memcmp(bytes.data(), objectBlock.data(), start));
   const U8 header[] = {0x32, 0x44, 0x50, 0x46, 0x02, 0, 0, 0, 0x0F, 0, 0, 0, 0x12};
   EXPECT_EQ(0, std::memcmp(bytes.data() + start, header, sizeof(header)));
   // The header's last byte, 0x12, is 18, the length of "particlelife_scale". The 22 bytes
   // compared are those characters and the four of "2DGF", which follow without a terminator.
   EXPECT_EQ(0, std::memcmp(bytes.data() + start + sizeof(header), "particlelife_scale2DGF", 22));

   // The play state ends the file and the single emitter block ends just before it. With no
   // particles stored, that block's last four bytes are its particle count.
   const size_t play = bytes.size() - playStateBytes;
   EXPECT_EQ(0, bytes[play]);                          // not playing
   EXPECT_EQ(0u, readAt<U32>(bytes, play - 4));        // the emitter's particle count
   EXPECT_EQ(0u, effect->getEmitter(0)->getLiveCount());  // saving dropped them
}

TEST_F(K2DParticleFile, AnEmitterFileHoldsNoParticlesAndSavingDropsThem)
{
   k2dParticleEffect* effect = makeEffect(2);
   k2dParticleEmitter* saved = effect->getEmitter(0);
   fillParticle(saved->takeParticle(), 1);
   // The second emitter's particle shows that saving one emitter drops the particles of the whole
   // effect, even though it is not playing.
   fillParticle(effect->getEmitter(1)->takeParticle(), 2);
   ASSERT_FALSE(effect->getIsEffectPlaying());

   ASSERT_TRUE(saved->saveEmitter("./one.emt"));
   const Bytes bytes = readFileBytes(mGame, "one.emt");
   ASSERT_GT(bytes.size(), 4u);
   EXPECT_EQ(0u, readAt<U32>(bytes, bytes.size() - 4));  // the particle count, last
   EXPECT_EQ(0u, saved->getLiveCount());
   EXPECT_EQ(0u, effect->getEmitter(1)->getLiveCount());
}

TEST_F(K2DParticleFile, AVersion3EmitterBlockReadsBackWithItsParticlesAndControllers)
{
   ASSERT_NE(nullptr, makeAnimation("SparkAnim", "animationFrames = \"0 1 2\"; animationTime = 1;"));
   struct Case
   {
      const char* look;
      bool animated;
   };
   const Case cases[] = {{"image map frame", false}, {"animation", true}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.look);
      k2dParticleEmitter* source = makeEffect(1)->getEmitter(0);
      source->setEmitterName("Sparks");
      if (c.animated)
         ASSERT_TRUE(source->setAnimationName("SparkAnim"));
      else
         ASSERT_TRUE(source->setImageMap("IM", 2));
      source->setEmitterType(k2dParticleEmitter::TypeArea);
      source->setOrientationMode(k2dParticleEmitter::OrientRandom);
      source->setBlending(true, 0x0302, 1);
      source->setCollisionStatus(false);
      source->setPivotPoint(Point2F(0.25f, 0.75f));
      // addDataKey returns the new key's index; the default key is 0, so this one is 1.
      ASSERT_EQ(1, source->mSizeX.life.addDataKey(0.5f, 3));
      // The selection is stored too. After the load it must point at the target's own field, not
      // at the source's.
      source->graphs().select("sizex_life");
      for (int i = 0; i < 3; ++i)
      {
         k2dParticleNode* particle = source->takeParticle();
         fillParticle(particle, F32(i * 100));
         if (c.animated)
         {
            ASSERT_TRUE(particle->animation.playAnimation("SparkAnim", false, -1, false));
         }
      }
      const Bytes saved = emitterBlock(source);

      k2dParticleEmitter* target = makeEffect(1)->getEmitter(0);
      ASSERT_TRUE(loadEmitterBlock(target, saved));
      EXPECT_STREQ("Sparks", target->getEmitterName());
      EXPECT_EQ(c.animated, target->getUsingAnimation());
      EXPECT_EQ(k2dParticleEmitter::TypeArea, target->getEmitterType());
      EXPECT_EQ(1, target->getDstBlendFactor());
      EXPECT_FALSE(target->getCollisionStatus());
      EXPECT_FLOAT_EQ(3, target->mSizeX.life.getGraphValue(0.5f));
      EXPECT_EQ(&target->mSizeX.life, target->graphs().selected());
      ASSERT_EQ(3u, target->getLiveCount());
      // Oldest first, as saved.
      const k2dParticleNode* oldest = target->liveHead()->newer;
      // The oldest particle was filled with seed 0, so its lifetime is 0 + 2, its x is 0 + 10 and
      // the matrix's last element is 0 + 4. renderPosition is not set by fillParticle; the load
      // has to take it from the position.
      EXPECT_FLOAT_EQ(2, oldest->lifetime);
      EXPECT_FLOAT_EQ(10, oldest->position.x);
      EXPECT_FLOAT_EQ(10, oldest->renderPosition.x);
      EXPECT_FLOAT_EQ(4, oldest->matrix.m3);
      if (c.animated)
      {
         EXPECT_STREQ("SparkAnim", oldest->animation.getAnimationName());
      }
      // Everything the block holds came back: it is written again byte for
      // byte.
      EXPECT_EQ(saved, emitterBlock(target));
   }
}

TEST_F(K2DParticleFile, ABrokenControllerOfAStoredParticleRefusesTheBlockWithTheEmitterAsItWas)
{
   ASSERT_NE(nullptr, makeAnimation("SparkAnim", "animationFrames = \"0 1 2\"; animationTime = 1;"));
   k2dParticleEmitter* source = makeEffect(1)->getEmitter(0);
   source->setEmitterName("Sparks");
   ASSERT_TRUE(source->setAnimationName("SparkAnim"));
   for (int i = 0; i < 2; ++i)
   {
      k2dParticleNode* particle = source->takeParticle();
      fillParticle(particle, F32(i * 100));
      ASSERT_TRUE(particle->animation.playAnimation("SparkAnim", false, -1, false));
   }
   Bytes block = emitterBlock(source);
   // The emitter's own controller block, then one for each particle.
   size_t controller = findBytes(block, "2DAC");
   // Steps past the four-byte tag just found, from the emitter's controller to the first
   // particle's and on to the second's. The first particle is left intact, so the refusal must
   // also discard what was already read.
   for (int i = 0; i < 2; ++i)
      controller = findBytes(block, "2DAC", controller + 4);
   ASSERT_NE(std::string::npos, controller);
   block[controller + 3] = 'X';

   // The target differs from the block in name, look and particles, so a field taken over before
   // the failure would show.
   k2dParticleEmitter* target = makeEffect(1)->getEmitter(0);
   target->setEmitterName("Kept");
   ASSERT_TRUE(target->setImageMap("IM", 1));
   fillParticle(target->takeParticle(), 7);
   OutputCapture capture;
   EXPECT_FALSE(loadEmitterBlock(target, block));
   EXPECT_EQ(std::vector<std::string>{"k2dAnimationController::loadStream() - Invalid Stream Header ID!"},
             capture.texts());
   EXPECT_STREQ("Kept", target->getEmitterName());
   EXPECT_FALSE(target->getUsingAnimation());
   EXPECT_EQ(map, target->getImageMap());
   ASSERT_EQ(1u, target->getLiveCount());
   EXPECT_FLOAT_EQ(17, target->liveHead()->newer->position.x);
}

TEST_F(K2DParticleFile, AVersion1EmitterBlockTakesTheDefaultBlendingAndWarnsOnlyWhenAsked)
{
   k2dParticleEmitter* source = makeEffect(1)->getEmitter(0);
   // Values unlike the defaults, so the ones found after the load cannot have come from the stored
   // block.
   source->setBlending(false, 1, 1);
   source->setCollisionStatus(false);
   Bytes block = emitterBlock(source);
   // Version 1 lacks the blending triple and the collision status, which
   // sit before the image map's empty name, frame and particle count.
   writeAt<U32>(block, 4, 1);
   const size_t tail = 1 + 1 + 4 + 4;
   // Cuts 1 + 4 + 4 + 1 = 10 bytes that end 10 bytes before the block's end. The distances hold
   // because the source has no image map name and no particles.
   block.erase(block.end() - tail - 10, block.end() - tail);

   for (const char* warn : {"0", "1"})
   {
      SCOPED_TRACE(warn);
      Con::writeVariable("$pref::K2D::warnFileDeprecated", warn);
      k2dParticleEmitter* target = makeEffect(1)->getEmitter(0);
      OutputCapture capture;
      ASSERT_TRUE(loadEmitterBlock(target, block));
      EXPECT_TRUE(target->getBlendingEnabled());
      EXPECT_EQ(0x302, target->getSrcBlendFactor());
      EXPECT_EQ(0x303, target->getDstBlendFactor());
      EXPECT_TRUE(target->getCollisionStatus());
      // The preference governs the message alone: the same block loads with the same defaults
      // under "0" and "1".
      EXPECT_EQ(warn[0] == '1',
                hasLine(capture, "k2dParticleEmitter::loadStream() - Loading Deprecated Version 1! (Save as higher "
                                 "version!)"));
   }
}

TEST_F(K2DParticleFile, AnUnknownGraphNameFailsTheWholeEmitterBlock)
{
   Bytes block = emitterBlock(makeEffect(1)->getEmitter(0));
   const size_t name = findBytes(block, "quantity_var");
   ASSERT_NE(std::string::npos, name);
   // Index 11 is the last letter, so the name becomes "quantity_vax". The length stays the same
   // and the bytes after it keep their places, which leaves the name as the one thing wrong.
   block[name + 11] = 'x';

   k2dParticleEmitter* target = makeEffect(1)->getEmitter(0);
   target->setEmitterName("Kept");
   ASSERT_EQ(1, target->mQuantity.base.addDataKey(1, 50));
   OutputCapture capture;
   EXPECT_FALSE(loadEmitterBlock(target, block));
   EXPECT_TRUE(hasLine(capture, "k2dParticleEmitter::loadStream() - Invalid stream contents!"));
   EXPECT_STREQ("Kept", target->getEmitterName());
   // The default key and the one added above; a graph overwritten or reset by the failed load
   // would lose the second.
   EXPECT_EQ(2u, target->mQuantity.base.getDataKeyCount());
}

TEST_F(K2DParticleFile, AnEmitterBlockWhoseLookThisGameLacksKeepsItsNameAndDrawsNothing)
{
   k2dParticleEmitter* source = makeEffect(1)->getEmitter(0);
   ASSERT_TRUE(source->setImageMap("IM", 2));
   const Bytes saved = emitterBlock(source);
   // Searching with the length byte in front avoids a chance "IM" elsewhere in the block. name + 2
   // is then the "M" and name + 3 the start of the four-byte frame.
   const size_t name = findBytes(saved, std::string("\x02" "IM"));
   ASSERT_NE(std::string::npos, name);

   using Craft = std::function<void(Bytes&)>;
   struct Case
   {
      const char* what;
      Craft craft;
      const char* mapName;
      U32 frame;
   };
   const Case cases[] = {
      {"a map this game lacks", [=](Bytes& b) { b[name + 2] = 'X'; }, "IX", 2},
      {"a frame the map lacks", [=](Bytes& b) { writeAt<U32>(b, name + 3, 9); }, "IM", 9},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      Bytes block = saved;
      c.craft(block);
      // The emitter held a look of its own before.
      k2dParticleEmitter* target = makeEffect(1)->getEmitter(0);
      ASSERT_TRUE(target->setImageMap("IM", 1));
      // A look the game cannot supply is not damage: the load succeeds, but the old map must go,
      // or the emitter would draw something the block does not name.
      ASSERT_TRUE(loadEmitterBlock(target, block));
      EXPECT_STREQ(c.mapName, target->getImageMapName());
      EXPECT_EQ(c.frame, target->getFrame());
      EXPECT_EQ(nullptr, target->getImageMap());
      // The stored look goes into the next save unchanged.
      EXPECT_EQ(block, emitterBlock(target));
   }
}

TEST_F(K2DParticleFile, RefusedEffectFilesLeaveTheEffectAsItWas)
{
   // An engine-written file of two named emitters, one holding a particle.
   k2dParticleEffect* source = makeEffect(2);
   // Distinct names give the offsets below something to find; the numbers added to them, 11 and
   // 12, are the names' lengths, so first and second point at the end of a name, where the
   // EmitterField offsets start.
   source->getEmitter(0)->setEmitterName("FirstMarker");
   source->getEmitter(1)->setEmitterName("SecondMarker");
   source->setEffectLifeMode(k2dParticleEffect::LifeStop, 3);
   const Bytes file = saveEffectFile(source, "good.eff");
   const size_t first = findBytes(file, "FirstMarker") + 11;
   const size_t second = findBytes(file, "SecondMarker") + 12;
   const size_t secondBlock = findBytes(file, "2DPE", findBytes(file, "2DPE") + 4);
   const size_t effectBlock = findBytes(file, "2DPF");
   ASSERT_NE(std::string::npos, secondBlock);
   const size_t lifeMode = file.size() - 8;

   using Craft = std::function<void(Bytes&)>;
   // The lambdas copy offset and value, since a Craft runs long after the helper that made it has
   // returned.
   auto setF32 = [](size_t offset, F32 value) { return Craft([=](Bytes& b) { writeAt<F32>(b, offset, value); }); };
   auto setU32 = [](size_t offset, U32 value) { return Craft([=](Bytes& b) { writeAt<U32>(b, offset, value); }); };
   auto cutAt = [](size_t length) { return Craft([=](Bytes& b) { b.resize(length); }); };
   const char* emitterInvalid = "k2dParticleEmitter::loadStream() - Invalid stream contents!";
   const char* emitterHeader = "k2dParticleEmitter::loadStream() - Invalid Stream Header ID!";
   const char* effectInvalid = "k2dParticleEffect::loadStream() - Invalid stream contents!";
   const char* effectHeader = "k2dParticleEffect::loadStream() - Invalid Stream Header ID!";
   const char* objectInvalid = "k2dPhysics::loadStream() - Invalid stream contents!";
   struct Case
   {
      const char* what;
      Craft craft;
      // The reader's own warning, printed before the load's.
      const char* warning;
   };
   // The expected warning tells which reader has to refuse: a cut at secondBlock leaves no tag to
   // read and gives the emitter's header error, while a cut inside the settings gives its contents
   // error. One particle claimed by the second emitter is too many, because just the 15 bytes of
   // play state follow. NaN needs its own row, as it compares false with both ends of a range.
   const Case cases[] = {
      {"emission time infinite",
       setF32(first + EmitterField::emissionTime, std::numeric_limits<F32>::infinity()), emitterInvalid},
      {"emission time NaN", setF32(first + EmitterField::emissionTime, std::nanf("")), emitterInvalid},
      {"emission time -5", setF32(second + EmitterField::emissionTime, -5), emitterInvalid},
      {"emitter type 9", setU32(first + EmitterField::emitterType, 9), emitterInvalid},
      {"orientation mode 7", setU32(second + EmitterField::orientationMode, 7), emitterInvalid},
      {"life mode 12", setU32(lifeMode, 12), effectInvalid},
      {"source blend factor 0x9999", setU32(first + EmitterField::srcBlendFactor, 0x9999), emitterInvalid},
      {"destination blend factor 0x9999", setU32(second + EmitterField::dstBlendFactor, 0x9999), emitterInvalid},
      {"particle count beyond the bytes left", setU32(second + EmitterField::particleCount, 1), emitterInvalid},
      {"huge particle count", setU32(first + EmitterField::particleCount, 0x7fffffff), emitterInvalid},
      {"corrupt second emitter block", [=](Bytes& b) { b[secondBlock + 3] = 'X'; }, emitterHeader},
      {"emitter count beyond the bytes left", setU32(findBytes(file, "2DPE") - 4, 40000), effectInvalid},
      {"cut inside the scene-object block", cutAt(effectBlock - 10), objectInvalid},
      {"cut after the scene-object block", cutAt(effectBlock), effectHeader},
      {"cut after the effect header", cutAt(effectBlock + 8), effectInvalid},
      {"cut inside the graphs", cutAt(effectBlock + 200), effectInvalid},
      {"cut inside the first emitter", cutAt(first), emitterInvalid},
      {"cut after the first emitter", cutAt(secondBlock), emitterHeader},
      {"cut inside the second emitter's settings", cutAt(second + EmitterField::blending), emitterInvalid},
      {"cut before the play state", cutAt(file.size() - playStateBytes), effectInvalid},
      {"cut before the effect time", cutAt(file.size() - 4), effectInvalid},
   };

   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      Bytes bytes = file;
      c.craft(bytes);
      writeFile("bad.eff", bytes);

      // A fresh effect for each case, with its state set apart from the file's: position (7, 8),
      // LifeCycle 5 against LifeStop 3, and an extra key.
      k2dParticleEffect* effect = makeEffect(2);
      effect->setPosition(Point2F(7, 8));
      effect->setEffectLifeMode(k2dParticleEffect::LifeCycle, 5);
      ASSERT_EQ(1, effect->mSpinScale.graph.addDataKey(2, 40));
      // Comparing ids shows that the emitters are the same objects and were not rebuilt from a
      // backup.
      const SimId ids[] = {effect->getEmitterId(0), effect->getEmitterId(1)};
      // Counted before and after the load, so a file left open on a refused path is noticed.
      const size_t filesOpen = openDescriptorCount();

      OutputCapture capture;
      EXPECT_FALSE(effect->loadEffect("bad.eff"));
      EXPECT_EQ((std::vector<std::string>{c.warning, "k2dParticleEffect::loadEffect() - Error Loading "
                                                     "Effect/Emitter(s) from File 'bad.eff'!"}),
                capture.texts());
      EXPECT_EQ(filesOpen, openDescriptorCount());
      ASSERT_EQ(2u, effect->getEmitterCount());
      EXPECT_EQ(ids[0], effect->getEmitterId(0));
      EXPECT_EQ(ids[1], effect->getEmitterId(1));
      EXPECT_EQ(2u, effect->mSpinScale.graph.getDataKeyCount());
      EXPECT_EQ(k2dParticleEffect::LifeCycle, effect->getEffectLifeMode());
      EXPECT_FLOAT_EQ(5, effect->getEffectTime());
      EXPECT_FLOAT_EQ(7, effect->getPhysics().getPosition().x);
      EXPECT_FLOAT_EQ(8, effect->getPhysics().getPosition().y);
      EXPECT_STREQ("", effect->getEffectFile());
      effect->deleteSelf();
   }

   // The file as written loads, replacing the emitters with its own.
   k2dParticleEffect* effect = makeEffect(5);
   // Shows that the unedited file is good, so the refusals above came from the edits. Going from
   // five emitters to two shows that the old ones are replaced, not added to.
   ASSERT_TRUE(effect->loadEffect("good.eff"));
   ASSERT_EQ(2u, effect->getEmitterCount());
   EXPECT_STREQ("SecondMarker", effect->getEmitter(1)->getEmitterName());
   EXPECT_EQ(k2dParticleEffect::LifeStop, effect->getEffectLifeMode());
}

TEST_F(K2DParticleFile, AnOnStopEffectThatDeletesTheEffectEndsASaveOrLoadTheEngineCalls)
{
   // Called from the engine, not from a script method of the effect, the
   // save or load is all that keeps the effect in memory while its callback
   // deletes it.
   ASSERT_TRUE(makeEffect(1)->saveEffect("./kept.eff"));
   // The function's namespace is the name the effect registers under below, which routes the
   // callback here. The delete then runs in the middle of the engine's call.
   Con::evaluateText("function DeletedOnStop::onStopEffect(%this) { %this.delete(); }");
   struct Case
   {
      const char* what;
      std::function<void(k2dParticleEffect*)> call;
   };
   // Each call stops the playing effect first, and that fires the callback. Once the object is
   // gone the call has to give up and return false.
   const Case cases[] = {
      {"saveEffect", [](k2dParticleEffect* effect) { EXPECT_FALSE(effect->saveEffect("./deleted.eff")); }},
      {"loadEffect", [](k2dParticleEffect* effect) { EXPECT_FALSE(effect->loadEffect("kept.eff")); }},
      {"saveEmitter",
       [](k2dParticleEffect* effect) { EXPECT_FALSE(effect->getEmitter(0)->saveEmitter("./deleted.emt")); }},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      auto* effect = new k2dParticleEffect;
      ASSERT_TRUE(effect->addToSimulationWithName("DeletedOnStop"));
      scene->addToScene(effect, false);
      // SafeObjectPtr turns null when its object is destroyed, so the checks after the call do not
      // touch freed memory.
      SafeObjectPtr emitter(effect->addEmitter(nullptr));
      ASSERT_TRUE(effect->playEffect(true));
      SafeObjectPtr alive(effect);
      c.call(effect);
      EXPECT_FALSE(alive);
      EXPECT_FALSE(emitter);
   }
}

TEST_F(K2DParticleFile, AHugeFiniteEmissionTimeLoadsAndIsBoundedAtTheNextTick)
{
   k2dParticleEffect* source = makeEffect(1);
   source->getEmitter(0)->setEmitterName("PausedMarker");
   Bytes file = saveEffectFile(source, "paused.eff");
   // 12 is the length of "PausedMarker"; 1e9 is finite and not negative, so the reader accepts it
   // as it stands.
   writeAt<F32>(file, findBytes(file, "PausedMarker") + 12 + EmitterField::emissionTime, 1e9f);
   // Saving stored the effect as stopped. Setting the first byte of the play state makes it
   // playing, so that the next tick emits.
   file[file.size() - playStateBytes] = 1;
   writeFile("paused.eff", file);

   k2dParticleEffect* effect = makeEffect(2);
   ASSERT_TRUE(effect->loadEffect("paused.eff"));
   EXPECT_TRUE(effect->getIsEffectPlaying());
   ASSERT_EQ(1u, effect->getEmitterCount());
   k2dParticleEmitter* emitter = effect->getEmitter(0);
   EXPECT_EQ(0u, emitter->getLiveCount());
   EXPECT_FLOAT_EQ(1e9f, emitter->getEmissionTime());

   scene->processTick();
   // One tick works off at most maxEmissionPerUpdate particles and then drops the rest of the
   // stored time. Carrying it over would fill the emitter again on each later tick.
   EXPECT_EQ(k2dParticleEmitter::maxEmissionPerUpdate, emitter->getLiveCount());
   EXPECT_EQ(0.0f, emitter->getEmissionTime());
}

TEST_F(K2DParticleFile, ASceneFileKeepsTheEffectsParticlesAndPlayState)
{
   k2dParticleEffect* effect = makeEffect(2);
   effect->setEffectLifeMode(k2dParticleEffect::LifeKill, 4);
   effect->getEmitter(0)->setEmitterName("Quiet");
   // A default quantity of 0 keeps this emitter empty while the effect plays, so the file holds an
   // emitter with no particles beside one with some.
   effect->getEmitter(0)->mQuantity.base.setBounds(1000, 0, 1000, 0);
   ASSERT_TRUE(effect->playEffect(true));
   for (int tick = 0; tick < 20; ++tick)
      scene->processTick();
   // Stops emission but lets the living particles run out, so the effect still counts as playing
   // and waits for them. That is the state the file must keep.
   effect->stopEffect(true, false);
   k2dParticleEmitter* busy = effect->getEmitter(1);
   const U32 live = busy->getLiveCount();
   ASSERT_GT(live, 3u);
   const k2dParticleNode* newest = busy->liveHead()->older;
   const F32 newestAge = newest->age;
   const Point2F newestPosition = newest->position;
   ASSERT_TRUE(scene->saveScene("particles.scn"));
   ASSERT_TRUE(scene->loadScene("particles.scn"));

   k2dParticleEffect* loaded = nullptr;
   Vector<k2dSceneObject*> objects;
   scene->getSceneObjectList(objects);
   for (k2dSceneObject* object : objects)
      if (auto* found = dynamic_cast<k2dParticleEffect*>(object))
         loaded = found;
   ASSERT_NE(nullptr, loaded);
   EXPECT_TRUE(loaded->getIsEffectPlaying());
   EXPECT_TRUE(loaded->getWaitingForParticles());
   EXPECT_EQ(k2dParticleEffect::LifeKill, loaded->getEffectLifeMode());
   EXPECT_FLOAT_EQ(20 * k2dSceneGraph::TickSeconds, loaded->getEffectAge());
   ASSERT_EQ(2u, loaded->getEmitterCount());
   EXPECT_EQ(0u, loaded->getEmitter(0)->getLiveCount());
   k2dParticleEmitter* restored = loaded->getEmitter(1);
   ASSERT_EQ(live, restored->getLiveCount());
   EXPECT_TRUE(restored->getEmissionStopped());
   const k2dParticleNode* restoredNewest = restored->liveHead()->older;
   EXPECT_FLOAT_EQ(newestAge, restoredNewest->age);
   EXPECT_FLOAT_EQ(newestPosition.x, restoredNewest->position.x);
   EXPECT_FLOAT_EQ(newestPosition.y, restoredNewest->renderPosition.y);
}

TEST_F(K2DParticleFile, ACloneOfAnEffectHasItsEmittersGraphsAndParticles)
{
   k2dParticleEffect* effect = makeEffect(2);
   effect->getEmitter(1)->setEmitterName("Smoke");
   ASSERT_EQ(1, effect->mQuantityScale.graph.addDataKey(3, 9));
   fillParticle(effect->getEmitter(1)->takeParticle(), 4);

   // The clone takes particles along, unlike an effect file, so it ends with the one particle
   // added above and emitters of its own under new ids.
   auto* clone = dynamic_cast<k2dParticleEffect*>(effect->clone(false));
   ASSERT_NE(nullptr, clone);
   ASSERT_EQ(2u, clone->getEmitterCount());
   EXPECT_NE(effect->getEmitterId(1), clone->getEmitterId(1));
   EXPECT_STREQ("Smoke", clone->getEmitter(1)->getEmitterName());
   EXPECT_EQ(clone, clone->getEmitter(1)->getParentEffect());
   EXPECT_FLOAT_EQ(9, clone->mQuantityScale.graph.getGraphValue(3));
   EXPECT_EQ(1u, clone->getEmitter(1)->getLiveCount());
}
