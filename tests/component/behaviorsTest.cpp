// Behaviors: which objects run a method called on a behavior component, on
// every road a call takes, and calls that go round between components until
// the script call limit stops them.
#include "componentTestSupport.h"

#include "component/behaviors/behaviorComponent.h"
#include "component/behaviors/behaviorInstance.h"
#include "console/console.h"
#include "console/objects/simEvents.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The labels x and y let the log tell which of the two instances ran. TableB has hop but no
// ownOnly, so the pair separates a method that reaches the behaviors from one that stays with the
// owner. $log is cleared last, which keeps anything written during set-up out of the expected
// texts. The script creates TableOwner anew on each run, so the one before must be gone first.
const char* const TableScript = R"(
new BehaviorTemplate(TableB);
function TableB::hop(%this, %n) { $log = $log @ " " @ %this.label @ ".hop" @ %n; }
function TableB::onBehaviorRemove(%this) { $log = $log @ " " @ %this.label @ ".removed"; }
function TableOwner::hop(%this, %n) { $log = $log @ " owner.hop" @ %n; }
function TableOwner::ownOnly(%this, %n) { $log = $log @ " owner.ownOnly" @ %n; }
new BehaviorComponent(TableOwner);
$x = TableB.createInstance();
$x.label = "x";
$y = TableB.createInstance();
$y.label = "y";
TableOwner.addBehavior($x);
TableOwner.addBehavior($y);
$log = "";
)";

class Behaviors : public ObjectTest
{
protected:
   // A method call on "TableOwner" by one of the three roads: script code,
   // the script method "call", and an engine callback (Con::execute).
   enum Road
   {
      ScriptCode,
      CallMethod,
      EngineCallback
   };

   // The argument is left out when it is null.
   std::string callOnOwner(Road road, const char* method, const char* argument)
   {
      // The argument is put between quotes without escaping. With hop and 1 the two script roads
      // evaluate return TableOwner.hop("1"); and return TableOwner.call("hop", "1"); while a null
      // argument leaves the text empty.
      const std::string quoted = argument ? std::string("\"") + argument + "\"" : "";
      switch (road)
      {
      case ScriptCode:
         return run(std::string("return TableOwner.") + method + "(" + quoted + ");");
      case CallMethod:
         // The comma belongs to the argument: without one the text is call("getId"), and a comma
         // left behind would be a syntax error.
         return run(std::string("return TableOwner.call(\"") + method + "\"" + (argument ? ", " : "") + quoted + ");");
      case EngineCallback:
         // The number counts the method name together with its arguments, hence 2 with an argument
         // and 1 without.
         return argument ? Con::callScriptMethod(object("TableOwner"), 2, method, argument)
                         : Con::callScriptMethod(object("TableOwner"), 1, method);
      }
      return "";
   }
};
} // namespace

// Runs each row over the roads with one expected log for all of them, so a road that skips a
// behavior, or runs the owner twice, shows up as a different text. The logs also fix the order:
// behaviors as they were added, then the owner.
TEST_F(Behaviors, OnlyScriptMethodsOfTheTemplateReachBehaviorsAndTheOwnerRunsOnce)
{
   struct Row
   {
      const char* method;
      const char* argument;
      // What the scripts logged, after the call and the next simulation step.
      const char* log;
      // What else must hold afterwards.
      std::function<bool(Behaviors& test, const std::string& result)> holds;
   };
   const std::vector<Row> rows = {
      {"hop", "1", " x.hop1 y.hop1 owner.hop1", nullptr},
      {"ownOnly", "2", " owner.ownOnly2", nullptr},
      {"setName", "Renamed",
       "",
       [](Behaviors& t, const std::string&) {
          // The new name must land on the owner alone. Both instances still have empty names, and
          // joining them gives the empty text.
          return t.object("Renamed") && !t.object("TableOwner") && t.run("return $x.getName() @ $y.getName();") == "";
       }},
      {"getId", nullptr, "",
       [](Behaviors& t, const std::string& result) {
          // The result must be the owner's own id, which shows that no behavior answered in its
          // place.
          return result == std::to_string(t.object("TableOwner")->getId());
       }},
      // The owner's event runs once, forwarded as any engine call is; the
      // behaviors schedule nothing of their own.
      {"schedule", "0\", \"hop\", \"3", " x.hop3 y.hop3 owner.hop3", nullptr},
      // The owner's unregistration takes its behaviors off and deletes them.
      {"delete", nullptr, " x.removed y.removed",
       [](Behaviors& t, const std::string&) {
          // The instances are looked up by the ids kept in $x and $y, and the script's false comes
          // back as the text 0.
          return !t.object("TableOwner") && t.run("return isObject($x) || isObject($y);") == "0";
       }},
   };
   for (Road road : {ScriptCode, CallMethod, EngineCallback})
   {
      for (const Row& row : rows)
      {
         // An engine callback calls a method by name; "schedule" is made by scripts.
         const bool schedules = std::string(row.method) == "schedule";
         if (schedules && road == EngineCallback)
            continue;
         // Rows rename or delete the owner, so every combination starts from a new owner with two
         // new instances and an empty log.
         run(TableScript);
         std::string result;
         if (schedules)
         {
            // The row's argument closes and reopens the quotes itself, which turns one text into
            // three arguments: schedule("0", "hop", "3") in script code and call("schedule", "0",
            // "hop", "3") through the call method.
            result = run(std::string("return TableOwner.") + (road == ScriptCode ? "schedule(\"" : "call(\"schedule\", \"") +
                         row.argument + "\");");
         }
         else
            result = callOnOwner(road, row.method, row.argument);
         // An event with delay 0 still waits for the simulation to advance. For the other rows
         // this step shows that nothing more is logged later.
         Sim::advanceBy(1);
         // The log has to be compared before the clean-up below, because deleting the owner adds
         // the removed entries to it.
         EXPECT_EQ(std::string(row.log), Con::readVariable("$log")) << row.method << " by road " << road;
         if (row.holds)
         {
            EXPECT_TRUE(row.holds(*this, result)) << row.method << " by road " << road;
         }
         // After setName the owner is found as Renamed, and after delete it is gone, so both names
         // are tested before deleting.
         run("if (isObject(Renamed)) Renamed.delete(); if (isObject(TableOwner)) TableOwner.delete();");
      }
   }
}

// The calls come from inside a behavior call that is still running. Neither x nor y may then run
// hop, or the log would hold x.hop or y.hop entries.
TEST_F(Behaviors, ABehaviorCallingItsOwnerReachesTheChildrenAndTheOwnerOnly)
{
   run(TableScript);
   run(R"(
      function TableB::ask(%this) { $log = $log @ " " @ %this.label @ ".ask"; %this.Owner.hop(4); %this.Owner.call("hop", 5); }
      function TableKid::hop(%this, %n) { $log = $log @ " kid.hop" @ %n; }
      TableOwner.addComponents(new DynamicConsoleMethodComponent(TableKid));
      TableOwner.call("ask");
   )");
   // For each instance the direct call with 4 runs the owner's method alone, while call with 5
   // goes to the child component first and then to the owner. The whole group comes twice because
   // ask itself is handed to x and then to y.
   EXPECT_STREQ(" x.ask owner.hop4 kid.hop5 owner.hop5 y.ask owner.hop4 kid.hop5 owner.hop5",
                Con::readVariable("$log"));
}

// Both components take bounce from the class Bouncer. Ping runs its behavior, then calls Pong,
// which runs its own behavior and calls Ping again, one level deeper each time.
TEST_F(Behaviors, CallsThatGoRoundBetweenComponentsEndAtTheScriptCallLimit)
{
   run(TableScript);
   // The capture has to be in place before the script runs, since the limit shows itself in the
   // printed lines.
   OutputCapture capture;
   run(R"(
      new BehaviorComponent(Ping) { class = "Bouncer"; };
      new BehaviorComponent(Pong) { class = "Bouncer"; };
      Ping.partner = Pong;
      Pong.partner = Ping;
      Ping.addBehavior(TableB.createInstance());
      Pong.addBehavior(TableB.createInstance());
      function TableB::bounce(%this) { $bounces++; }
      function Bouncer::bounce(%this) { %this.partner.call("bounce"); }
      $bounces = 0;
      Ping.bounce();
   )");
   bool limitReported = false;
   for (const std::string& line : capture.texts())
      limitReported = limitReported || line.find("nested more than 1000 deep") != std::string::npos;
   EXPECT_TRUE(limitReported);
   // Each component reached adds one to $bounces. The bound is loose because the count depends on
   // how many call levels one pass takes; it shows that the calls really went round many times
   // before they were stopped.
   EXPECT_LT(100, parseInt(Con::readVariable("$bounces")));
   // The state must be restored on the way out even when the limit ends the calls, or the
   // component would go on reporting a call in progress.
   EXPECT_FALSE(static_cast<BehaviorComponent*>(object("Ping"))->isInBehaviorCall());
   EXPECT_FALSE(static_cast<BehaviorComponent*>(object("Pong"))->isInBehaviorCall());
}

TEST_F(Behaviors, AMissingTemplateIsReportedOrHandedToTheObjectAndConsumed)
{
   run(TableScript);
   std::vector<std::string> lines = printed(R"(
      new BehaviorComponent(Unhandled) { _behavior0 = "NoSuchB\tspeed\t1"; _behavior1 = "TableB"; };
      echo(Unhandled.getBehaviorCount() @ "[" @ Unhandled._behavior0 @ Unhandled._behavior1 @ "]");
   )");
   // The part before the first tab is the template name in the message. One missing template does
   // not stop the next field: TableB is attached, giving 1, and both fields read back empty, so
   // the brackets hold nothing.
   EXPECT_EQ((std::vector<std::string>{"BehaviorComponent::addBehaviors - Missing Behavior NoSuchB", "1[]"}), lines);

   lines = printed(R"(
      function Handled::onBehaviorMissing(%this, %name) { echo("missing " @ %name); }
      new BehaviorComponent(Handled) { _behavior0 = "NoSuchB"; };
      echo(Handled.getBehaviorCount() @ "[" @ Handled._behavior0 @ "]");
   )");
   // With the script method defined, the object gets the name and the console's own message is
   // absent. The field is emptied all the same.
   EXPECT_EQ((std::vector<std::string>{"missing NoSuchB", "0[]"}), lines);
}

// Other components reach the behaviors through the interface the component
// publishes under "behaviors"; a call through it never runs on the owner.
TEST_F(Behaviors, TheBehaviorInterfaceActsOnTheOwnersListAndAnOwnerlessOneOnNothing)
{
   run(TableScript);
   auto* owner = static_cast<BehaviorComponent*>(object("TableOwner"));
   Vector<ComponentInterface*> found;
   // The null patterns leave type and component open, so the name alone selects the interface.
   ASSERT_TRUE(owner->findInterfaces(&found, nullptr, "behaviors", nullptr, false));
   ASSERT_EQ(1u, found.count());
   auto* face = dynamic_cast<BehaviorInterface*>(found[0]);
   ASSERT_NE(nullptr, face);
   auto* x = dynamic_cast<BehaviorInstance*>(object(run("return $x;").c_str()));
   auto* y = dynamic_cast<BehaviorInstance*>(object(run("return $y;").c_str()));
   ASSERT_TRUE(x && y);

   EXPECT_EQ(2u, face->getBehaviorCount());
   EXPECT_EQ(owner->getBehaviorSet(), face->getBehaviorSet());
   EXPECT_EQ(y, face->getBehaviorByIndex(1));
   EXPECT_EQ(nullptr, face->getBehaviorByIndex(2));
   // Both instances come from TableB, and the first in the list is the one returned.
   EXPECT_EQ(x, face->getBehavior(StringTable::intern("TableB", false)));
   EXPECT_EQ(x, owner->findBehaviorByName("tableb"));
   EXPECT_EQ(nullptr, owner->findBehaviorByName("NoSuchB"));

   const std::string ownerId = std::to_string(owner->getId());
   // The slots are method name, object id and then the arguments, so 7 arrives in hop as %n.
   const char* argv[] = {"hop", ownerId.c_str(), "7"};
   face->callOnBehaviors(3, argv);
   EXPECT_STREQ(" x.hop7 y.hop7", Con::readVariable("$log"));

   EXPECT_TRUE(face->reOrder(y, 0));
   EXPECT_EQ(y, face->getBehaviorByIndex(0));
   // Position 3 lies outside a list of two and is refused.
   EXPECT_FALSE(face->reOrder(y, 3));
   // The id is read first because removeBehavior deletes the instance, after which y must not be
   // used.
   const SimId yId = y->getId();
   EXPECT_TRUE(face->removeBehavior(y));
   EXPECT_EQ(nullptr, Sim::findObjectById(yId));
   EXPECT_EQ(1u, owner->getBehaviorCount());

   BehaviorInterface ownerless;
   const SimId xId = x->getId();
   EXPECT_FALSE(ownerless.addBehavior(x));
   EXPECT_EQ(0u, ownerless.getBehaviorCount());
   EXPECT_EQ(nullptr, ownerless.getBehaviorSet());
   EXPECT_EQ(nullptr, ownerless.getBehaviorByIndex(0));
   EXPECT_STREQ("", ownerless.callOnBehaviors(3, argv));
   EXPECT_FALSE(ownerless.reOrder(x, 0));
   // The refused addBehavior must leave x registered, neither taken over nor deleted.
   EXPECT_EQ(static_cast<SimObject*>(x), Sim::findObjectById(xId));
}
