// The scene object's methods that take more arguments than a script call
// carries (19 after the object): each at its maximum is read whole, and one
// argument beyond it prints the usage lines and changes nothing.
#include "K2D/support/k2dSceneTest.h"

#include "K2D/core/k2dSceneObject.h"
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class K2DSceneObjectWideCalls : public K2DSceneTest
{
protected:
   // Calls the method on the object with the texts after it.
   std::vector<std::string> call(k2dSceneObject* object, const char* method, const std::vector<std::string>& texts)
   {
      std::vector<const char*> argv{method, ""};
      for (const std::string& text : texts)
         argv.push_back(text.c_str());
      OutputCapture capture;
      Con::execute(object, S32(argv.size()), argv.data());
      return capture.texts();
   }

   static std::vector<std::string> numbers(S32 first, S32 count)
   {
      std::vector<std::string> texts;
      for (S32 i = 0; i < count; ++i)
         texts.push_back(std::to_string(first + i));
      return texts;
   }
};

TEST_F(K2DSceneObjectWideCalls, ListsOfThirtyTwoAreReadAndOneMoreIsRefused)
{
   k2dSceneObject* object = join<k2dSceneObject>();
   struct Case
   {
      const char* method;
      U32 (k2dSceneObject::*mask)() const;
   };
   for (const Case& c : {Case{"setCollisionGroups", &k2dSceneObject::getCollisionGroups},
                         Case{"setCollisionLayers", &k2dSceneObject::getCollisionLayers}})
   {
      SCOPED_TRACE(c.method);
      object->setCollisionMasks(0, 0);
      EXPECT_TRUE(call(object, c.method, numbers(0, 32)).empty());
      EXPECT_EQ((object->*c.mask)(), 0xFFFFFFFFu);

      object->setCollisionMasks(0, 0);
      const std::vector<std::string> printed = call(object, c.method, numbers(0, 33));
      ASSERT_EQ(printed.size(), 2u);
      EXPECT_NE(printed[0].find("wrong number of arguments"), std::string::npos) << printed[0];
      EXPECT_EQ(printed[1].rfind("usage: ", 0), 0u) << printed[1];
      EXPECT_EQ((object->*c.mask)(), 0u);
   }
}

TEST_F(K2DSceneObjectWideCalls, PolygonOfSixtyFourPairsIsReadAndOneMoreIsRefused)
{
   k2dSceneObject* object = join<k2dSceneObject>();
   // 64 vertices round the unit circle, one "x y" argument each.
   std::vector<std::string> vertices{"64"};
   for (S32 i = 0; i < 64; ++i)
   {
      const F64 angle = -2 * M_PI * i / 64;
      vertices.push_back(std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)));
   }
   EXPECT_TRUE(call(object, "setCollisionPolyCustom", vertices).empty());
   EXPECT_EQ(object->getPhysics().getLocalPolygon().count(), 64u);

   object->setCollisionPolyPrimitive(4);
   vertices.push_back("0 0");
   EXPECT_EQ(call(object, "setCollisionPolyCustom", vertices).size(), 2u);
   EXPECT_EQ(object->getPhysics().getLocalPolygon().count(), 4u);
}
} // namespace
