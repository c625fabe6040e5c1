// Behaviors: which objects run a method called on a behavior component, on
// every road a call takes, and calls that go round between components until
// the script call limit stops them.
#include "componentTestSupport.h"

#include "component/behaviors/behaviorComponent.h"
#include "console/console.h"
#include "console/simEvents.h"
#include "console/simManager.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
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
      const std::string quoted = argument ? std::string("\"") + argument + "\"" : "";
      switch (road)
      {
      case ScriptCode:
         return run(std::string("return TableOwner.") + method + "(" + quoted + ");");
      case CallMethod:
         return run(std::string("return TableOwner.call(\"") + method + "\"" + (argument ? ", " : "") + quoted + ");");
      case EngineCallback:
         return argument ? Con::callScriptMethod(object("TableOwner"), 2, method, argument)
                         : Con::callScriptMethod(object("TableOwner"), 1, method);
      }
      return "";
   }
};
} // namespace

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
          return t.object("Renamed") && !t.object("TableOwner") && t.run("return $x.getName() @ $y.getName();") == "";
       }},
      {"getId", nullptr, "",
       [](Behaviors& t, const std::string& result) {
          return result == std::to_string(t.object("TableOwner")->getId());
       }},
      // The owner's event runs once, forwarded as any engine call is; the
      // behaviors schedule nothing of their own.
      {"schedule", "0\", \"hop\", \"3", " x.hop3 y.hop3 owner.hop3", nullptr},
      // The owner's unregistration takes its behaviors off and deletes them.
      {"delete", nullptr, " x.removed y.removed",
       [](Behaviors& t, const std::string&) {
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
         run(TableScript);
         std::string result;
         if (schedules)
         {
            result = run(std::string("return TableOwner.") + (road == ScriptCode ? "schedule(\"" : "call(\"schedule\", \"") +
                         row.argument + "\");");
         }
         else
            result = callOnOwner(road, row.method, row.argument);
         Sim::advanceBy(1);
         EXPECT_EQ(std::string(row.log), Con::readVariable("$log")) << row.method << " by road " << road;
         if (row.holds)
         {
            EXPECT_TRUE(row.holds(*this, result)) << row.method << " by road " << road;
         }
         run("if (isObject(Renamed)) Renamed.delete(); if (isObject(TableOwner)) TableOwner.delete();");
      }
   }
}

TEST_F(Behaviors, ABehaviorCallingItsOwnerReachesTheChildrenAndTheOwnerOnly)
{
   run(TableScript);
   run(R"(
      function TableB::ask(%this) { $log = $log @ " " @ %this.label @ ".ask"; %this.Owner.hop(4); %this.Owner.call("hop", 5); }
      function TableKid::hop(%this, %n) { $log = $log @ " kid.hop" @ %n; }
      TableOwner.addComponents(new DynamicConsoleMethodComponent(TableKid));
      TableOwner.call("ask");
   )");
   EXPECT_STREQ(" x.ask owner.hop4 kid.hop5 owner.hop5 y.ask owner.hop4 kid.hop5 owner.hop5",
                Con::readVariable("$log"));
}

TEST_F(Behaviors, CallsThatGoRoundBetweenComponentsEndAtTheScriptCallLimit)
{
   run(TableScript);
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
   EXPECT_LT(100, parseInt(Con::readVariable("$bounces")));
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
   EXPECT_EQ((std::vector<std::string>{"BehaviorComponent::addBehaviors - Missing Behavior NoSuchB", "1[]"}), lines);

   lines = printed(R"(
      function Handled::onBehaviorMissing(%this, %name) { echo("missing " @ %name); }
      new BehaviorComponent(Handled) { _behavior0 = "NoSuchB"; };
      echo(Handled.getBehaviorCount() @ "[" @ Handled._behavior0 @ "]");
   )");
   EXPECT_EQ((std::vector<std::string>{"missing NoSuchB", "0[]"}), lines);
}
