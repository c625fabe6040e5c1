// Object groups and configurations held across deletions: a deleted group,
// parent group, scene or default configuration reads as none, and what a
// deleted group owned stays listed where it lives.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectDatablock.h"
#include "K2D/core/k2dSceneObjectGroup.h"
#include "core/stringTable.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

namespace
{
// Gives each test a fresh scene graph, then checks what the surviving objects report after
// something they point to is deleted. The group tests build a small tree, delete a group or the
// scene, and read the links back from both sides: an object's group and scene, and the scene's own
// list. The configuration test does the same with the class-wide default, which outlives no
// deletion either. A test that deletes the scene itself must null the pointer, because teardown
// deletes whatever it still holds.
class K2DSceneObjectGroup : public SimTest
{
public:
   void SetUp() override
   {
      SimTest::SetUp();
      scene = make<k2dSceneGraph>();
   }
   void TearDown() override
   {
      if (scene)
         scene->deleteSelf();
      SimTest::TearDown();
   }

   k2dSceneGraph* scene = nullptr;
};

TEST_F(K2DSceneObjectGroup, ADeletedGroupLeavesWhatItOwnedListedWhereItLives)
{
   auto* outer = make<k2dSceneObjectGroup>();
   auto* inner = make<k2dSceneObjectGroup>();
   auto* object = make<k2dSceneObject>();
   auto* nested = make<k2dSceneObject>();
   scene->addGroupToScene(outer);
   outer->addObject(inner);
   outer->addObject(object);
   inner->addObject(nested);
   ASSERT_EQ(scene, nested->getSceneGraph());
   ASSERT_EQ(outer, inner->getParentGroup());
   // Membership covers only the scene's direct list, so an object can report this scene and still
   // not be a member of it.
   ASSERT_FALSE(scene->isMember(object)) << "an object in a listed group is listed through it";

   // Only one level moves up: object and inner join the scene's own list, while nested stays
   // inside inner until that goes too.
   outer->deleteSelf();
   EXPECT_EQ(nullptr, object->getObjectGroup());
   EXPECT_EQ(nullptr, inner->getParentGroup());
   EXPECT_TRUE(scene->isMember(object));
   EXPECT_TRUE(scene->isMember(inner));
   EXPECT_EQ(inner, nested->getObjectGroup());
   EXPECT_EQ(scene, object->getSceneGraph());

   inner->deleteSelf();
   EXPECT_EQ(nullptr, nested->getObjectGroup());
   EXPECT_TRUE(scene->isMember(nested));

   // Groups taking the objects again find no former owner to ask.
   auto* again = make<k2dSceneObjectGroup>();
   // This group is never added to the scene, yet the object keeps reporting the scene it was
   // already in.
   again->addObject(object);
   again->addObject(nested);
   EXPECT_EQ(again, object->getObjectGroup());
   EXPECT_FALSE(scene->isMember(object)) << "the object left the scene's list for its group";
   EXPECT_EQ(scene, object->getSceneGraph());
}

TEST_F(K2DSceneObjectGroup, ADeletedSceneLeavesItsGroupsInNone)
{
   auto* group = make<k2dSceneObjectGroup>();
   auto* object = make<k2dSceneObject>();
   group->addObject(object);
   scene->addGroupToScene(group);
   ASSERT_EQ(scene, group->getSceneGraph());

   scene->deleteSelf();
   scene = nullptr;
   EXPECT_EQ(nullptr, group->getSceneGraph());
   // The scene deleted its objects; the group lists nothing that is gone.
   EXPECT_EQ(0u, group->count());

   auto* other = make<k2dSceneGraph>();
   auto* newcomer = make<k2dSceneObject>();
   // The group is in no scene at this point, so the newcomer gets its scene only when the group is
   // added to one.
   group->addObject(newcomer);
   other->addGroupToScene(group);
   EXPECT_EQ(other, newcomer->getSceneGraph());
   // Teardown knows only the fixture's scene, so this one is deleted here.
   other->deleteSelf();
}

TEST_F(K2DSceneObjectGroup, ClassDefaultsReachOnlyALiveDefaultConfiguration)
{
   // Made before this test sets a default; the value is read back only after the same call is
   // repeated with one in place.
   k2dSceneObjectDatablock::setDefaultFieldValue("EnterCallback", "1");
   auto* defaults = make<k2dSceneObjectDatablock>("GroupTestDefaults");
   k2dSceneObjectDatablock::setDefault(scene);
   EXPECT_EQ(nullptr, k2dSceneObjectDatablock::getDefault()) << "only a configuration becomes the default";
   k2dSceneObjectDatablock::setDefault(defaults);
   ASSERT_EQ(defaults, k2dSceneObjectDatablock::getDefault());
   k2dSceneObjectDatablock::setDefaultFieldValue("EnterCallback", "1");
   k2dSceneObjectDatablock::setDefaultFieldValue("Layer", "6");
   EXPECT_STREQ("1", defaults->lookupFieldValue(StringTable::intern("EnterCallback"), nullptr));
   EXPECT_EQ(6, defaults->layer);

   // An object writes what differs from the default configuration only.
   auto* object = make<k2dSceneObject>();
   object->setLayer(6);
   EXPECT_FALSE(object->shouldWriteField(StringTable::intern("Layer"), "6"));
   // The text passed in is what gets compared: the object's layer is still 6, but "5" differs from
   // the default's 6 and would be written.
   EXPECT_TRUE(object->shouldWriteField(StringTable::intern("Layer"), "5"));

   defaults->deleteSelf();
   EXPECT_EQ(nullptr, k2dSceneObjectDatablock::getDefault());
   // With no default left to match, even the "6" skipped above is written.
   EXPECT_TRUE(object->shouldWriteField(StringTable::intern("Layer"), "6"));
   k2dSceneObjectDatablock::setDefaultFieldValue("Layer", "7");
   object->deleteSelf();
}
} // namespace
