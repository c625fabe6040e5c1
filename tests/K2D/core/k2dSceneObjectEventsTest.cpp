// The scene object's player-facing state through its script methods: the
// timer on the simulation clock, the mouse lock and the mouse callbacks'
// texts, blending and blend colour with their messages, and a GUI control
// attached through a viewer.
#include "K2D/core/k2dSceneGraph.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneViewer.h"
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "gui/core/guiControl.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test starts with a named scene holding one named object. Script statements go in through
// run, which hands back the console output, and values come out through result. The callbacks
// defined in SetUp leave their traces in global script variables, which the tests read after
// advancing the clock or sending a mouse event. AdoptingViewer, further down, stands in for a
// window and records what the object asks of it.
class K2DSceneObjectEvents : public SimTest
{
public:
   void SetUp() override
   {
      SimTest::SetUp();
      scene = new k2dSceneGraph;
      ASSERT_TRUE(scene->addToSimulationWithName("EventsTestScene"));
      object = new k2dSceneObject;
      ASSERT_TRUE(object->addToSimulationWithName("EventsTestObject"));
      scene->addToScene(object, false);
      // The functions are in the namespace of the object's name, so they answer for this object's
      // callbacks. The bars keep the three mouse arguments apart in one string.
      Con::evaluateText("function EventsTestObject::onTimer(%this) { $K2DEventsTest::timers++; }"
                        "function EventsTestObject::onMouseDown(%this, %modifiers, %point, %clicks) {"
                        "  $K2DEventsTest::mouse = %modifiers @ \"|\" @ %point @ \"|\" @ %clicks; }");
      // Script globals are not tied to the object, so the count is set to zero for each test.
      Con::writeVariable("$K2DEventsTest::timers", "0");
   }
   void TearDown() override
   {
      // Only the scene is deleted here and the object pointer is not touched, which lets a test
      // delete the object itself.
      scene->deleteSelf();
      SimTest::TearDown();
   }

   // Runs script statements, "%o" naming the object.
   static std::vector<std::string> run(std::string statements)
   {
      // Searching on from the same position ends, because the text put in contains no "%o".
      for (size_t at = statements.find("%o"); at != std::string::npos; at = statements.find("%o", at))
         statements.replace(at, 2, "EventsTestObject");
      // The capture has to exist before the statements run, or their messages would be missed.
      OutputCapture capture;
      Con::evaluateText(statements.c_str());
      return capture.texts();
   }
   // Takes a call without its object or semicolon, stores its value in a script global and reads
   // that back, so numbers and flags are compared as the text a script would see.
   static const char* result(const std::string& expression)
   {
      Con::evaluateText(("$K2DEventsTest::result = EventsTestObject." + expression + ";").c_str());
      return Con::readVariable("$K2DEventsTest::result");
   }
   // The fallback of -1 keeps an unset variable from passing for a count of zero.
   static int timers() { return Con::readIntVariable("$K2DEventsTest::timers", -1); }

   k2dSceneGraph* scene = nullptr;
   k2dSceneObject* object = nullptr;
};

TEST_F(K2DSceneObjectEvents, TheTimerRepeatsAtItsPeriodUntilSwitchedOff)
{
   // A second period replaces the first: one timer at 50 ms.
   run("%o.setTimerOn(100); %o.setTimerOn(50);");
   // With a period of 50 the timer is silent at 49, fires at 50, and then at 100, 150 and 200,
   // which makes 4. Had the first timer of 100 lived on, it would have added two more.
   Sim::advanceBy(49);
   EXPECT_EQ(0, timers());
   Sim::advanceBy(1);
   EXPECT_EQ(1, timers());
   Sim::advanceBy(150);
   EXPECT_EQ(4, timers());

   run("%o.setTimerOff();");
   // Four more periods pass without a call, and an event number of 0 means that no timer is
   // pending.
   Sim::advanceBy(200);
   EXPECT_EQ(4, timers());
   EXPECT_EQ(0u, object->getTimerEvent());
}

TEST_F(K2DSceneObjectEvents, APeriodIsCutToWholeMillisecondsAndNoneRunsOncePerAdvance)
{
   struct Case
   {
      const char* period;
      // Milliseconds for up to three advances; a 0 fills an unused place and is skipped.
      U32 advances[3];
      int timers;
   };
   // 1.9 becomes 1, so 10 ms give 10 calls. 0.5 becomes 0 and behaves like 0 and -5: one call per
   // advance, however long the advance is.
   const Case cases[] = {
      {"1.9", {10, 0, 0}, 10},
      // Due now, each one waits for the next advance: the clock goes on.
      {"0", {32, 32, 32}, 3},
      {"-5", {32, 32, 0}, 2},
      {"0.5", {1, 1, 0}, 2},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.period);
      // Each case counts from zero, as the cases share one object and one variable.
      Con::writeVariable("$K2DEventsTest::timers", "0");
      run(std::string("%o.setTimerOn(\"") + c.period + "\");");
      const SimTime start = Sim::currentTime();
      U32 total = 0;
      for (U32 advance : c.advances)
      {
         if (advance == 0)
            continue;
         Sim::advanceBy(advance);
         total += advance;
      }
      EXPECT_EQ(c.timers, timers());
      // A timer without a period that was served again within the same advance would keep the
      // clock from getting here.
      EXPECT_EQ(start + total, Sim::currentTime());
      run("%o.setTimerOff();");
   }
}

TEST_F(K2DSceneObjectEvents, ATimerEndsWithItsObject)
{
   // The timer runs: it fires once before its object goes.
   run("%o.setTimerOn(10);");
   // Without this check and the one call below, the test would also pass with a timer that never
   // started.
   ASSERT_NE(0u, object->getTimerEvent());
   Sim::advanceBy(10);
   ASSERT_EQ(1, timers());
   scene->removeFromScene(object);
   object->deleteSelf();
   Sim::advanceBy(100);
   EXPECT_EQ(1, timers());
}

TEST_F(K2DSceneObjectEvents, TheMouseLockPutsTheObjectInItsScenesSetOnce)
{
   // Locking twice must leave a single entry in the set, so that one unlock is enough to empty it.
   run("%o.setMouseLocked(true); %o.setMouseLocked(true);");
   EXPECT_EQ(1u, scene->getMouseLockedSet().count());
   EXPECT_STREQ("1", result("getMouseLocked()"));
   run("%o.setMouseLocked(false);");
   EXPECT_EQ(0u, scene->getMouseLockedSet().count());

   // Leaving the scene lets go of the lock; outside one it can't be taken.
   run("%o.setMouseLocked(true);");
   scene->removeFromScene(object);
   EXPECT_EQ(0u, scene->getMouseLockedSet().count());
   EXPECT_STREQ("0", result("getMouseLocked()"));
   EXPECT_EQ((std::vector<std::string>{"k2dSceneObject::setMouseLocked - Object is not in a scenegraph!"}),
             run("%o.setMouseLocked(true);"));
   EXPECT_STREQ("0", result("getMouseLocked()"));

   // A locked object that is deleted drops out of the set.
   scene->addToScene(object, false);
   run("%o.setMouseLocked(true);");
   object->deleteSelf();
   EXPECT_EQ(0u, scene->getMouseLockedSet().count());
}

TEST_F(K2DSceneObjectEvents, MouseCallbacksGetTheirTextsWhole)
{
   run("%o.setUseMouseEvents(1);");
   EXPECT_STREQ("1", result("getUseMouseEvents()"));
   // This x is a whole number that F32 holds exactly, so its text can be compared digit by digit.
   object->onMouseEvent("onMouseDown", 12, Point2F(-123456792.0f, 2.5f), 2);
   EXPECT_STREQ("12|-123456792.000000 2.500000|2", Con::readVariable("$K2DEventsTest::mouse"));
   object->onMouseEvent("onMouseDown", 0, Point2F(3e30f, -3e30f), 1);
   const std::string text = Con::readVariable("$K2DEventsTest::mouse");
   // 3e30 has 31 digits before its point, and "0|" and "|1" add 4 characters. A longer text that
   // still ends in the click count shows that the large coordinates did not cut it short.
   EXPECT_GT(text.size(), 31u + 4);
   EXPECT_EQ("|1", text.substr(text.size() - 2));
}

TEST_F(K2DSceneObjectEvents, BlendingRefusesUnknownFactorsWithItsMessages)
{
   struct Case
   {
      const char* call;
      std::vector<std::string> messages;
      const char* blending;
   };
   // The cases build on each other, since the object keeps its blending between them. setBlending
   // replaces an unknown factor by its default, while the setters for a single factor leave the
   // old one: ZERO from the third case is still there after 'BAR'. Lower case names are accepted.
   const Case cases[] = {
      {"setBlending(1, \"FOO\");",
       {"k2dSceneObject::setBlending() - Invalid srcBlendFactor 'FOO', defaulting to SRC_ALPHA!"},
       "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA"},
      {"setBlending(0, \"one\", \"src_color\");", {}, "0 ONE SRC_COLOR"},
      {"setBlending(1, \"ZERO\", \"DST_COLOR\");",
       {"k2dSceneObject::setBlending() - Invalid dstBlendFactor 'DST_COLOR', defaulting to ONE_MINUS_SRC_ALPHA!"},
       "1 ZERO ONE_MINUS_SRC_ALPHA"},
      // Unknown names keep the factor, so no -1 reaches GL.
      {"setSrcBlendFactor(\"BAR\"); %o.setDstBlendFactor(\"SRC_ALPHA_SATURATE\");",
       {"k2dSceneObject::setSrcBlendFactor() - Invalid srcBlendFactor 'BAR'!",
        "k2dSceneObject::setDstBlendFactor() - Invalid dstBlendFactor 'SRC_ALPHA_SATURATE'!"},
       "1 ZERO ONE_MINUS_SRC_ALPHA"},
      {"setBlendingStatus(0);", {}, "0 ZERO ONE_MINUS_SRC_ALPHA"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      // The prefix covers only the first call of a case, so a case with two calls writes the
      // second "%o." itself.
      EXPECT_EQ(c.messages, run(std::string("%o.") + c.call));
      EXPECT_STREQ(c.blending, result("getBlending()"));
   }
   EXPECT_STREQ("0", result("getBlendingStatus()"));
}

TEST_F(K2DSceneObjectEvents, TheBlendColourTakesItsFormsAndRefusesOthers)
{
   const char* message = "k2dSceneObject::setBlendColour() - Invalid Number of parameters!";
   struct Case
   {
      const char* call;
      bool refused;
      const char* colour;
   };
   // Three numbers set alpha to 1, as separate arguments or as one text. The refused forms are two
   // numbers, five numbers, and a text followed by a further argument. Each must leave the colour
   // of the case before, 0 1 0 0.25, and setBlendAlpha then changes the last number only.
   const Case cases[] = {
      {"setBlendColour(0.1, 0.2, 0.3);", false, "0.100000 0.200000 0.300000 1.000000"},
      {"setBlendColor(0.4, 0.5, 0.6, 0.7);", false, "0.400000 0.500000 0.600000 0.700000"},
      {"setBlendColour(\"1 0 0\");", false, "1.000000 0.000000 0.000000 1.000000"},
      {"setBlendColor(\"0 1 0 0.25\");", false, "0.000000 1.000000 0.000000 0.250000"},
      {"setBlendColour(0.5, 0.5);", true, "0.000000 1.000000 0.000000 0.250000"},
      {"setBlendColour(\"1 1\");", true, "0.000000 1.000000 0.000000 0.250000"},
      {"setBlendColour(\"1 1 1\", 0.5);", true, "0.000000 1.000000 0.000000 0.250000"},
      {"setBlendColor(\"1 1 1 1 1\");", true, "0.000000 1.000000 0.000000 0.250000"},
      {"setBlendAlpha(0.5);", false, "0.000000 1.000000 0.000000 0.500000"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      const std::vector<std::string> expected = c.refused ? std::vector<std::string>{message}
                                                          : std::vector<std::string>{};
      EXPECT_EQ(expected, run(std::string("%o.") + c.call));
      // Both spellings of the getter must agree, whichever spelling set the colour.
      EXPECT_STREQ(c.colour, result("getBlendColour()"));
      EXPECT_STREQ(c.colour, result("getBlendColor()"));
   }
   EXPECT_STREQ("0.5", result("getBlendAlpha()"));
}

TEST_F(K2DSceneObjectEvents, DebugModesAreSetAndClearedWithTheirMessages)
{
   struct Case
   {
      const char* call;
      std::vector<std::string> messages;
      U32 mask;
   };
   // Mode n is bit n of the mask, and the mask carries over from case to case. Modes 1 and 2 give
   // 0x2 + 0x4 = 0x6, with 9 skipped; 3 and 4 add 0x8 + 0x10 for 0x1e; switching 2 off leaves
   // 0x1a. An empty list or one of nine numbers is refused whole, although its single modes are
   // valid.
   const Case cases[] = {
      {"setDebugOn(\"1 9 2\");", {"k2dSceneObject::setDebugOn() - Invalid debug mode specified (9); skipped!"}, 0x6},
      {"setDebugOn(3, 4);", {}, 0x1e},
      {"setDebugOn(\"\");", {"k2dSceneObject::setDebugOn() - Invalid number of parameters!"}, 0x1e},
      {"setDebugOn(\"0 1 2 3 4 5 6 7 0\");", {"k2dSceneObject::setDebugOn() - Invalid number of parameters!"}, 0x1e},
      {"setDebugOff(2, 8);", {"k2dSceneObject::setDebugOff() - Invalid debug mode specified (8); skipped!"}, 0x1a},
      {"setDebugOff(\"\");", {"k2dSceneObject::setDebugOff() - Invalid number of parameters!"}, 0x1a},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      EXPECT_EQ(c.messages, run(std::string("%o.") + c.call));
      EXPECT_EQ(c.mask, object->getDebugMask());
   }
}

// A viewer that takes the control it is given as its own.
class AdoptingViewer : public SimObject, public k2dSceneViewer
{
public:
   void followMount(F32) override {}
   void interpolateMount(F32) override {}
   void dismountMe(k2dSceneObject*) override {}
   // Doubling makes window coordinates differ from world ones, so a position passed on without
   // conversion would fail the checks.
   Point2F worldToWindowPoint(const Point2F& world) const override { return world * 2; }
   // While shown is null, no scene of a test counts as shown.
   bool showsScene(const k2dSceneGraph* scene) const override { return scene == shown; }
   void placeAttachedControl(SimObject* control, const RectI& rect) override
   {
      placed = control;
      placedRect = rect;
      ++placements;
   }
   // Leaves placedRect alone, so the two kinds of placement can be told apart by the field they
   // fill.
   void centreAttachedControl(SimObject* control, const Point2I& centre) override
   {
      placed = control;
      centred = centre;
      ++placements;
   }

   // Every placement by any viewer of this class, deleted ones included.
   static int placements;
   // Only the pointer is kept, so the tests delete the control themselves.
   void adoptAttachedControl(SimObject* control) override { adopted = control; }

   const k2dSceneGraph* shown = nullptr;
   SimObject* adopted = nullptr;
   SimObject* placed = nullptr;
   RectI placedRect;
   Point2I centred;
};

// The count is not reset between tests, so it is only good for comparing before and after.
int AdoptingViewer::placements = 0;

TEST_F(K2DSceneObjectEvents, AnAttachedControlIsAdoptedAndPlacedOverTheObject)
{
   auto* control = new GuiControl;
   ASSERT_TRUE(control->addToSimulationWithName("EventsTestControl"));
   auto* viewer = new AdoptingViewer;
   ASSERT_TRUE(viewer->addToSimulationWithName("EventsTestViewer"));
   viewer->shown = scene;
   object->setPosition(Point2F(10, 20));
   object->setSize(Point2F(4, 6));
   object->updateSpatialConfig(true);

   // Both names belong to registered objects, but of the wrong class: a scene is no control, and a
   // control is no viewer. The message is the same "Couldn't find" as if the name were unknown.
   EXPECT_EQ((std::vector<std::string>{"k2dSceneObject::attachGui() - Couldn't find GuiControl EventsTestScene!"}),
             run("%o.attachGui(EventsTestScene, EventsTestViewer);"));
   EXPECT_EQ(
      (std::vector<std::string>{"k2dSceneObject::attachGui() - Couldn't find k2dSceneWindow EventsTestControl!"}),
      run("%o.attachGui(EventsTestControl, EventsTestControl);"));
   // A refused call must stop before the viewer is given anything.
   EXPECT_EQ(nullptr, viewer->adopted);

   // The third argument asks for the control to be fitted to the object's rectangle; left out, as
   // further down, the control is only centred on the object.
   run("%o.attachGui(EventsTestControl, EventsTestViewer, true);");
   EXPECT_EQ(control, viewer->adopted);
   object->updateAttachedGui();
   // The world clip 8..12 x 17..23, through a viewer that doubles it.
   EXPECT_EQ(control, viewer->placed);
   // Position and extent, each doubled: 8 and 17 become 16 and 34, and the size 4 x 6 becomes 8 x
   // 12.
   EXPECT_EQ(RectI(16, 34, 8, 12), viewer->placedRect);

   run("%o.attachGui(EventsTestControl, EventsTestViewer);");
   object->updateAttachedGui();
   // The object's position 10 20, doubled.
   EXPECT_EQ(Point2I(20, 40), viewer->centred);

   // A viewer that shows another scene lets the control go, with a message.
   viewer->shown = nullptr;
   OutputCapture capture;
   object->updateAttachedGui();
   EXPECT_EQ((std::vector<std::string>{
                "k2dSceneObject::updateAttachedGui() - k2dSceneWindow is not attached to my k2dSceneGraph!"}),
             capture.texts());
   viewer->placed = nullptr;
   object->updateAttachedGui();
   EXPECT_EQ(nullptr, viewer->placed);

   run("%o.attachGui(EventsTestControl, EventsTestViewer); %o.detachGui();");
   // The scene is shown again before the update, so a viewer with the wrong scene can't be the
   // reason that no placement comes.
   viewer->shown = scene;
   object->updateAttachedGui();
   EXPECT_EQ(nullptr, viewer->placed);
   viewer->deleteSelf();
   control->deleteSelf();
}

TEST_F(K2DSceneObjectEvents, AnAttachedControlOrWindowDeletedIsLetGo)
{
   auto* viewer = new AdoptingViewer;
   ASSERT_TRUE(viewer->addToSimulation());
   viewer->shown = scene;
   auto* control = new GuiControl;
   ASSERT_TRUE(control->addToSimulation());
   // Attached directly from C++, since neither the control nor the viewer has a name for a script
   // to use.
   object->attachGui(control, viewer, true);
   control->deleteSelf();
   object->updateAttachedGui();
   // The placement must not happen at all, as it would hand the viewer a pointer to a deleted
   // control.
   EXPECT_EQ(nullptr, viewer->placed);

   auto* another = new GuiControl;
   ASSERT_TRUE(another->addToSimulation());
   object->attachGui(another, viewer, true);
   // The viewer's own fields can't be read once it is deleted, so the count shared by the class is
   // noted beforehand.
   const int placements = AdoptingViewer::placements;
   viewer->deleteSelf();
   // Nothing is left to place the control in.
   object->updateAttachedGui();
   EXPECT_EQ(placements, AdoptingViewer::placements);
   another->deleteSelf();
}
} // namespace
