// Scene files and object streams read back: the bytes written, files from
// other versions, and damaged or hostile files refused with the scene left
// cleared and nothing made that is not a scene object.
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/support/k2dFileBytes.h"
#include "K2D/support/k2dSceneFileWriter.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "core/growingMemStream.h"
#include "core/memStream.h"
#include "core/resManager.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"
#include "support/consoleCapture.h"
#include "support/folderResources.h"
#include "support/scratchFolder.h"
#include "support/simTest.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
int gPlainConstructions = 0;
int gSceneConstructions = 0;

// A class that is not a scene object: a file naming it must not make one.
class CountedPlainObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(CountedPlainObject, SimObject);

public:
   CountedPlainObject() { ++gPlainConstructions; }
};
DEFINE_SCRIPT_CLASS(CountedPlainObject);

class CountedSceneObject : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(CountedSceneObject, k2dSceneObject);

public:
   CountedSceneObject() { ++gSceneConstructions; }
};
DEFINE_SCRIPT_CLASS(CountedSceneObject);

template <class T>
T readAt(const std::vector<U8>& bytes, size_t offset)
{
   T value;
   std::memcpy(&value, bytes.data() + offset, sizeof(T));
   return value;
}

class K2DSceneFile : public SimTest
{
protected:
   void SetUp() override
   {
      SimTest::SetUp();
      mResources.start(mGame.path(), FolderResources::Files);
      ResManager::addSearchPath(mGame.path().c_str(), false);
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulation());
   }
   void TearDown() override
   {
      Sim::closeDown();
      Con::writeVariable("$pref::K2D::warnFileDeprecated", "");
      ResManager::setWritableDirectories("");
      mResources.stop();
   }

   std::string path(const char* name) const { return mGame / name; }

   void writeFile(const char* name, const std::vector<U8>& bytes) { writeFileBytes(mGame, name, bytes); }
   std::vector<U8> readFile(const char* name) const { return readFileBytes(mGame, name); }

   k2dSceneObject* join(const Point2F& position)
   {
      auto* object = new k2dSceneObject;
      EXPECT_TRUE(object->addToSimulation());
      object->setPosition(position);
      object->updateSpatialConfig(true);
      scene->addToScene(object, false);
      return object;
   }

   ScratchFolder mGame;
   FolderResources mResources;
   k2dSceneGraph* scene = nullptr;
};

TEST_F(K2DSceneFile, ACopyOfADefaultObjectIsItsStreamAtTheTableOffsets)
{
   k2dSceneObject* object = join(Point2F(0, 0));
   object->setBlendColor(ColorF(1.2f, 0.5f, -0.3f, 1));
   ASSERT_TRUE(object->saveCopy(path("copy.obj").c_str()));
   const std::vector<U8> bytes = readFile("copy.obj");
   ASSERT_EQ(286u, bytes.size());
   EXPECT_EQ(1u, readAt<U32>(bytes, 0));
   EXPECT_EQ(0, std::memcmp(bytes.data() + 4, "2DSO", 4));
   EXPECT_EQ(11u, readAt<U32>(bytes, 8));
   EXPECT_EQ(1, bytes[12]);  // integrated once: joining the scene placed it
   EXPECT_EQ(1, bytes[13]);  // enabled
   EXPECT_EQ(0, bytes[14]);  // paused
   EXPECT_EQ(1, bytes[15]);  // visible
   EXPECT_EQ(0u, readAt<U32>(bytes, 30));  // layer
   EXPECT_EQ(0u, readAt<U32>(bytes, 42));  // world limit mode OFF
   EXPECT_EQ(0xffffffffu, readAt<U32>(bytes, 71));  // collision layers
   EXPECT_EQ(0xffffffffu, readAt<U32>(bytes, 75));  // collision groups
   EXPECT_EQ(0x302u, readAt<U32>(bytes, 82));
   EXPECT_EQ(0x303u, readAt<U32>(bytes, 86));
   // The blend colour clamped to 0..255 per channel, not wrapped round.
   EXPECT_EQ(255, bytes[90]);
   EXPECT_EQ(128, bytes[91]);
   EXPECT_EQ(0, bytes[92]);
   EXPECT_EQ(255, bytes[93]);
   EXPECT_EQ(0, std::memcmp(bytes.data() + 99, "2DPM", 4));
   EXPECT_EQ(5u, readAt<U32>(bytes, 103));
   EXPECT_EQ(0, bytes[285]);  // not mounted
}

TEST_F(K2DSceneFile, ANewSceneFileHoldsTheSceneSettings)
{
   ASSERT_TRUE(scene->saveScene(path("new.scn").c_str()));
   const std::vector<U8> bytes = readFile("new.scn");
   ASSERT_LT(51u, bytes.size());
   EXPECT_EQ(0, std::memcmp(bytes.data(), "2DSG", 4));
   EXPECT_EQ(3u, readAt<U32>(bytes, 4));
   EXPECT_EQ(20.0f, readAt<F32>(bytes, 8));
   EXPECT_EQ(256u, readAt<U32>(bytes, 12));
   EXPECT_EQ(1, bytes[16]);
   EXPECT_EQ(1, bytes[17]);
   // The next scene order: the tile map took 0.
   EXPECT_EQ(1, readAt<S32>(bytes, 18));
   EXPECT_EQ(0.0f, readAt<F32>(bytes, 22));
   EXPECT_EQ(0, bytes[26]);
   EXPECT_EQ(0.0f, readAt<F32>(bytes, 27));
   EXPECT_EQ(0.0f, readAt<F32>(bytes, 31));
   EXPECT_EQ(0, bytes[35]);
   // The one object of a new scene: its tile map, named by its class.
   EXPECT_EQ(1u, readAt<U32>(bytes, 36));
   EXPECT_EQ(10, bytes[40]);
   EXPECT_EQ(0, std::memcmp(bytes.data() + 41, "k2dTileMap", 10));
}

TEST_F(K2DSceneFile, SavePassesAreNumberedAcrossScenes)
{
   // Both scenes start with the same pass: an object that moves from one
   // to the other must still be written there.
   auto* other = new k2dSceneGraph;
   ASSERT_TRUE(other->addToSimulation());
   k2dSceneObject* object = join(Point2F(3, 4));
   ASSERT_TRUE(object->saveCopy(path("first.obj").c_str()));
   other->addToScene(object, false);
   ASSERT_TRUE(object->saveCopy(path("second.obj").c_str()));
   EXPECT_EQ(286u, readFile("second.obj").size());
   // One pass writes an object once: the second call writes nothing.
   GrowingMemStream stream;
   const U32 pass = other->beginSavePass();
   ASSERT_TRUE(object->saveStream(stream, pass, 1));
   ASSERT_TRUE(object->saveStream(stream, pass, 2));
   EXPECT_EQ(286u, stream.totalSize());
}

struct LoadFailure
{
   const char* name;
   std::vector<U8> bytes;
   std::vector<std::string> messages;
};

TEST_F(K2DSceneFile, BadFilesFailTheLoadAndLeaveTheSceneCleared)
{
   const ObjectBlockFields fields;
   std::vector<LoadFailure> cases;
   {
      SceneFileWriter w;
      w.sceneHeader(3, SceneBlockFields(), 1);
      w.sceneObject("NoSuchClass", 11, fields);
      cases.push_back({"an unknown class", w.bytes,
                       {"k2dSceneGraph::loadScene() - Could not create Classname 'NoSuchClass' for Scene-Load."}});
   }
   {
      SceneFileWriter w;
      w.sceneHeader(3, SceneBlockFields(), 1);
      w.sceneObject("CountedPlainObject", 11, fields);
      cases.push_back(
         {"a class that is no scene object", w.bytes,
          {"k2dSceneGraph::loadScene() - Could not create Classname 'CountedPlainObject' for Scene-Load."}});
   }
   {
      SceneFileWriter w;
      w.sceneHeader(3, SceneBlockFields(), 2);
      w.sceneObject("k2dSceneObject", 11, fields);
      w.sceneObject("k2dSceneObject", 11, fields);
      w.bytes.resize(w.bytes.size() - 20);
      cases.push_back({"a truncated object", w.bytes,
                       {"k2dPhysics::loadStream() - Invalid stream contents!",
                        "k2dSceneGraph::loadScene() - Could not read object-class 'k2dSceneObject' for Scene-Load."}});
   }
   {
      SceneFileWriter w;
      SceneBlockFields sceneFields;
      sceneFields.binCount = 0;
      w.sceneHeader(3, sceneFields, 0);
      cases.push_back({"bin count 0", w.bytes, {"k2dSceneGraph::loadStream() - Invalid container bins (20.000000, 0)!"}});
   }
   {
      SceneFileWriter w;
      SceneBlockFields sceneFields;
      sceneFields.binSize = -1;
      w.sceneHeader(3, sceneFields, 0);
      cases.push_back(
         {"a negative bin size", w.bytes, {"k2dSceneGraph::loadStream() - Invalid container bins (-1.000000, 256)!"}});
   }
   {
      // Each bin is finite, but not the span of them all.
      SceneFileWriter w;
      SceneBlockFields sceneFields;
      sceneFields.binSize = 3e38f;
      w.sceneHeader(3, sceneFields, 0);
      cases.push_back({"bins whose span overflows", w.bytes,
                       {"k2dSceneGraph::loadStream() - Invalid container bins "
                        "(300000000549775575777803994281145270272.000000, 256)!"}});
   }
   {
      SceneFileWriter w;
      w.sceneHeader(3, SceneBlockFields(), 4000000000u);
      cases.push_back({"more objects than bytes", w.bytes, {"k2dSceneGraph::loadStream() - Invalid stream contents!"}});
   }
   {
      SceneFileWriter w;
      w.raw("XXXX", 4);
      w.u32(3);
      cases.push_back({"another tag", w.bytes, {"k2dSceneGraph::loadStream() - Invalid Stream Header ID!"}});
   }
   {
      SceneFileWriter w;
      w.sceneHeader(4, SceneBlockFields(), 0);
      cases.push_back({"version 4", w.bytes, {"k2dSceneGraph::loadStream() - Could not find handler for Version 4!"}});
   }
   {
      SceneFileWriter w;
      ObjectBlockFields badLayer;
      badLayer.layer = 40;
      w.sceneHeader(3, SceneBlockFields(), 1);
      w.sceneObject("k2dSceneObject", 11, badLayer);
      cases.push_back({"a layer out of range", w.bytes,
                       {"k2dSceneObject::loadStream() - Invalid stream contents!",
                        "k2dSceneGraph::loadScene() - Could not read object-class 'k2dSceneObject' for Scene-Load."}});
   }
   {
      SceneFileWriter w;
      ObjectBlockFields nanLimit;
      nanLimit.worldLimitMode = k2dSceneObject::LimitRigid;
      nanLimit.worldLimitMax = Point2F(std::numeric_limits<F32>::quiet_NaN(), 100);
      w.sceneHeader(3, SceneBlockFields(), 1);
      w.sceneObject("k2dSceneObject", 11, nanLimit);
      cases.push_back({"a world limit area that is not a number", w.bytes,
                       {"k2dSceneObject::loadStream() - Invalid stream contents!",
                        "k2dSceneGraph::loadScene() - Could not read object-class 'k2dSceneObject' for Scene-Load."}});
   }

   for (LoadFailure& failure : cases)
   {
      SCOPED_TRACE(failure.name);
      join(Point2F(1, 1));
      writeFile("bad.scn", failure.bytes);
      gPlainConstructions = 0;
      OutputCapture capture;
      EXPECT_FALSE(scene->loadScene(path("bad.scn").c_str()));
      std::vector<std::string> expected = failure.messages;
      expected.push_back("k2dSceneGraph::loadScene() - Could not read SceneGraph contents from file '" +
                         path("bad.scn") + "' for Scene-Load.");
      EXPECT_EQ(expected, capture.texts());
      EXPECT_EQ(0u, scene->getSceneObjectCount());
      EXPECT_EQ(0, gPlainConstructions);
      scene->processDeleteRequests(true);
   }
}

TEST_F(K2DSceneFile, AMissingFileIsReportedAndChangesNothing)
{
   join(Point2F(1, 1));
   OutputCapture capture;
   EXPECT_FALSE(scene->loadScene(path("missing.scn").c_str()));
   EXPECT_EQ(std::vector<std::string>{"k2dSceneGraph::loadScene() - Could not Open File '" + path("missing.scn") +
                                      "' for Scene-Load."},
             capture.texts());
   // The object and the scene's tile map.
   EXPECT_EQ(2u, scene->getSceneObjectCount());
}

TEST_F(K2DSceneFile, OnlySceneObjectClassesAreMade)
{
   ObjectBlockFields fields;
   SceneFileWriter w;
   w.sceneHeader(3, SceneBlockFields(), 1);
   w.sceneObject("CountedSceneObject", 11, fields);
   writeFile("counted.scn", w.bytes);
   gSceneConstructions = 0;
   ASSERT_TRUE(scene->loadScene(path("counted.scn").c_str()));
   EXPECT_EQ(1, gSceneConstructions);
   // The file holds no tile map: the scene made one after the file's object.
   ASSERT_EQ(2u, scene->getSceneObjectCount());
   EXPECT_NE(nullptr, dynamic_cast<CountedSceneObject*>(scene->getSceneObject(0)));
}

TEST_F(K2DSceneFile, AVersionTwoFileLoadsLikeVersionThree)
{
   const SceneBlockFields sceneFields;
   ObjectBlockFields fields;
   fields.physics.position = {12, -7};
   for (U32 version : {2u, 3u})
   {
      SCOPED_TRACE(version);
      SceneFileWriter w;
      w.sceneHeader(version, sceneFields, 1);
      w.sceneObject("k2dSceneObject", 11, fields);
      writeFile("level.scn", w.bytes);
      ASSERT_TRUE(scene->loadScene(path("level.scn").c_str()));
      EXPECT_TRUE(scene->getScenePause());
      EXPECT_FLOAT_EQ(1.5f, scene->getSceneTime());
      EXPECT_TRUE(scene->getConstantForceGravitic());
      EXPECT_FLOAT_EQ(9.8f, scene->getConstantForce().y);
      // The file's object, then the tile map the scene made after the load.
      ASSERT_EQ(2u, scene->getSceneObjectCount());
      k2dSceneObject* object = scene->getSceneObject(0);
      EXPECT_EQ(7, object->getLayer());
      EXPECT_EQ(9, object->getGraphGroup());
      // The order the file holds, not a new one.
      EXPECT_EQ(5, object->getSceneOrder());
      EXPECT_FLOAT_EQ(12, object->getPhysics().getPosition().x);
      EXPECT_EQ(0xf0u, object->getCollisionGroups());
      EXPECT_FALSE(object->getVisible());
      EXPECT_TRUE(object->getPaused());
   }
}

TEST_F(K2DSceneFile, AVersionEightBlockLeavesWhatItLacksAsItWas)
{
   k2dSceneObject* object = join(Point2F(0, 0));
   object->setPaused(true);
   object->setSortPoint(Point2F(0.25f, 0.75f));
   object->setUseMouseEvents(true);
   ObjectBlockFields fields;
   fields.paused = false;
   fields.sortPoint = {-1, -1};
   fields.useMouseEvents = false;
   SceneFileWriter w;
   w.objectBlock(8, fields);
   MemStream stream(U32(w.bytes.size()), w.bytes.data(), true, false);
   ASSERT_TRUE(object->loadStream(stream, scene, k2dLoadedObjects(), 1));
   EXPECT_EQ(w.bytes.size(), stream.tell());
   EXPECT_TRUE(object->getPaused());
   EXPECT_FLOAT_EQ(0.25f, object->getSortPoint().x);
   EXPECT_TRUE(object->getUseMouseEvents());
   // What version 8 holds is applied.
   EXPECT_EQ(7, object->getLayer());
   EXPECT_TRUE(object->getFlipX());
   EXPECT_FLOAT_EQ(30, object->getMountRotation());
}

TEST_F(K2DSceneFile, DeprecatedVersionsWarnOnlyWithThePreference)
{
   ObjectBlockFields fields;
   fields.physicsVersion = 4;
   SceneFileWriter w;
   w.objectBlock(8, fields);
   for (bool warn : {false, true})
   {
      SCOPED_TRACE(warn);
      Con::writeBoolVariable("$pref::K2D::warnFileDeprecated", warn);
      k2dSceneObject* object = join(Point2F(0, 0));
      MemStream stream(U32(w.bytes.size()), w.bytes.data(), true, false);
      OutputCapture capture;
      ASSERT_TRUE(object->loadStream(stream, scene, k2dLoadedObjects(), 1));
      const std::vector<std::string> expected =
         warn ? std::vector<std::string>{"k2dSceneObject::loadStream() - Loading Deprecated Version 8! (Save as "
                                         "higher version!)",
                                         "k2dPhysics::loadStream() - Loading Deprecated Version 4! (Save as higher "
                                         "version!)"}
              : std::vector<std::string>{};
      EXPECT_EQ(expected, capture.texts());
   }
}

TEST_F(K2DSceneFile, AMountOnAParentTheFileLacksLoadsUnmounted)
{
   ObjectBlockFields parentFields;
   parentFields.serial = 1;
   ObjectBlockFields childFields;
   childFields.serial = 2;
   childFields.mounted = true;
   childFields.physics.position = {40, 0};
   SceneFileWriter w;
   w.sceneHeader(3, SceneBlockFields(), 2);
   childFields.parentSerial = 7;
   w.sceneObject("k2dSceneObject", 11, parentFields);
   w.sceneObject("k2dSceneObject", 11, childFields);
   writeFile("orphan.scn", w.bytes);
   ASSERT_TRUE(scene->loadScene(path("orphan.scn").c_str()));
   // The file's two objects and the tile map made after them.
   ASSERT_EQ(3u, scene->getSceneObjectCount());
   EXPECT_FALSE(scene->getSceneObject(1)->getIsMounted());
   EXPECT_FLOAT_EQ(40, scene->getSceneObject(1)->getPhysics().getPosition().x);

   // The same file with the parent's serial mounts the child.
   SceneFileWriter mountedFile;
   mountedFile.sceneHeader(3, SceneBlockFields(), 2);
   childFields.parentSerial = 1;
   mountedFile.sceneObject("k2dSceneObject", 11, parentFields);
   mountedFile.sceneObject("k2dSceneObject", 11, childFields);
   writeFile("mounted.scn", mountedFile.bytes);
   ASSERT_TRUE(scene->loadScene(path("mounted.scn").c_str()));
   ASSERT_EQ(3u, scene->getSceneObjectCount());
   EXPECT_EQ(scene->getSceneObject(0), scene->getSceneObject(1)->getMountParent());
}

// The save carries out the scene's delete requests first, and a deletion
// may queue another: a mounted child its parent owned. Objects waiting for
// deletion are not written, so the file holds the objects that stay.
TEST_F(K2DSceneFile, ObjectsWaitingForDeletionAreNotWritten)
{
   k2dSceneObject* parent = join(Point2F(10, 20));
   k2dSceneObject* child = join(Point2F(30, 20));
   k2dSceneObject* bystander = join(Point2F(50, 20));
   bystander->setLayer(7);
   ASSERT_GE(child->mount(parent, Point2F(1, 0), 0, true, false, true, true), 0);
   parent->safeDelete();
   ASSERT_TRUE(scene->saveScene(path("going.scn").c_str()));
   EXPECT_TRUE(child->getSafeDeletePending());

   auto* other = new k2dSceneGraph;
   ASSERT_TRUE(other->addToSimulation());
   ASSERT_TRUE(other->loadScene(path("going.scn").c_str()));
   ASSERT_EQ(2u, other->getSceneObjectCount()) << "the tile map and the bystander";
   EXPECT_EQ(7, other->getSceneObject(1)->getLayer());
}

// A file may start the next draw order at either end of its range: the
// orders of the objects added then wrap round to the other end.
TEST_F(K2DSceneFile, TheNextDrawOrderWrapsRoundAtEitherEndOfItsRange)
{
   const struct
   {
      bool lastInFront;
      S32 next;
      S32 mapOrder;
      S32 objectOrder;
   } cases[] = {
      {true, std::numeric_limits<S32>::max(), std::numeric_limits<S32>::max(), std::numeric_limits<S32>::min()},
      {false, std::numeric_limits<S32>::min() + 1, std::numeric_limits<S32>::min(), std::numeric_limits<S32>::max()},
   };
   for (const auto& c : cases)
   {
      SceneFileWriter w;
      SceneBlockFields sceneFields;
      sceneFields.lastInFrontSorting = c.lastInFront;
      sceneFields.nextSceneOrder = c.next;
      w.sceneHeader(3, sceneFields, 0);
      writeFile("edge.scn", w.bytes);
      ASSERT_TRUE(scene->loadScene(path("edge.scn").c_str()));
      // The file holds no tile map: the scene makes one, then an object joins.
      ASSERT_EQ(1u, scene->getSceneObjectCount());
      EXPECT_EQ(c.mapOrder, scene->getSceneObject(0)->getSceneOrder());
      EXPECT_EQ(c.objectOrder, join(Point2F(0, 0))->getSceneOrder());
   }
}

TEST_F(K2DSceneFile, ASavedSceneComesBackWhole)
{
   k2dSceneObject* parent = join(Point2F(10, 20));
   k2dSceneObject* child = join(Point2F(30, 20));
   parent->setLayer(4);
   child->setLayer(9);
   child->setBlendColor(ColorF(1.2f, 1, 1, 1));
   ASSERT_GE(child->mount(parent, Point2F(1, 0), 0, true, false, true, true), 0);
   scene->setConstantForce(Point2F(0, 5), false);
   scene->setScenePause(true);
   const S32 parentOrder = parent->getSceneOrder();
   const S32 childOrder = child->getSceneOrder();
   ASSERT_TRUE(scene->saveScene(path("whole.scn").c_str()));

   auto* other = new k2dSceneGraph;
   ASSERT_TRUE(other->addToSimulation());
   const SimId madeMapId = other->getGlobalTileMap()->getId();
   ASSERT_TRUE(other->loadScene(path("whole.scn").c_str()));
   // The file holds the saved scene's tile map first: it takes the place of
   // the map the scene made for itself, which the load cleared away.
   ASSERT_EQ(3u, other->getSceneObjectCount());
   EXPECT_EQ(nullptr, Sim::findObjectById(madeMapId));
   EXPECT_EQ(other->getSceneObject(0), other->getGlobalTileMap());
   EXPECT_STREQ("k2dTileMap", other->getSceneObject(0)->getClassName());
   k2dSceneObject* loadedParent = other->getSceneObject(1);
   k2dSceneObject* loadedChild = other->getSceneObject(2);
   EXPECT_EQ(loadedParent, loadedChild->getMountParent());
   EXPECT_EQ(4, loadedParent->getLayer());
   EXPECT_EQ(9, loadedChild->getLayer());
   EXPECT_EQ(parentOrder, loadedParent->getSceneOrder());
   EXPECT_EQ(childOrder, loadedChild->getSceneOrder());
   EXPECT_FLOAT_EQ(1, loadedChild->getBlendColor().red);
   EXPECT_TRUE(other->getScenePause());
   EXPECT_FLOAT_EQ(5, other->getConstantForce().y);
   EXPECT_FALSE(other->getConstantForceGravitic());

   // Saving again writes the whole file again.
   ASSERT_TRUE(other->saveScene(path("again.scn").c_str()));
   EXPECT_EQ(readFile("whole.scn").size(), readFile("again.scn").size());
}
} // namespace

namespace
{
TEST_F(K2DSceneFile, CopiesNeedTheSameClassAndChangeNothingOtherwise)
{
   k2dSceneObject* source = join(Point2F(5, 5));
   auto* other = new CountedSceneObject;
   ASSERT_TRUE(other->addToSimulation());
   other->setLayer(3);
   OutputCapture capture;
   EXPECT_FALSE(other->copy(source, true));
   EXPECT_EQ(std::vector<std::string>{"k2dSceneObject::copy() - Cannot Copy; Objects are not the same type! "
                                      "(k2dSceneObject)->(CountedSceneObject)"},
             capture.texts());
   EXPECT_EQ(nullptr, other->getSceneGraph());
   EXPECT_EQ(3, other->getLayer());

   // The same class: the copy joins the source's scene with its settings.
   source->setLayer(12);
   k2dSceneObject* target = new k2dSceneObject;
   ASSERT_TRUE(target->addToSimulation());
   ASSERT_TRUE(target->copy(source, false));
   EXPECT_EQ(scene, target->getSceneGraph());
   EXPECT_EQ(12, target->getLayer());
   EXPECT_FLOAT_EQ(5, target->getPhysics().getPosition().x);
}
} // namespace
