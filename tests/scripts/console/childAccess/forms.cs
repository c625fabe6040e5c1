// Every place a parenthesised expression stands for a name: children found
// by a computed internal name, and classes and names of declarations. The
// test runs this file from its text and from its compiled file.

function nameOfKid()
{
   $nameCalls++;
   return "KID";
}

function childAccessForms()
{
   new SimGroup(FormsGroup)
   {
      new ScriptObject() { internalName = "kid"; colour = "green"; };
      new SimGroup(FormsInner)
      {
         internalName = "inner";
         new ScriptObject() { internalName = "deep"; colour = "blue"; };
      };
   };
   %kid = FormsGroup->kid;
   %deep = FormsGroup-->deep;
   %n = "kid";
   %d = "DEEP";
   %holder = new ScriptObject() { pick = "kid"; };

   echo("identifier: " @ (FormsGroup->kid == %kid) SPC (FormsGroup-->deep == %deep));
   echo("variable: " @ (FormsGroup->(%n) == %kid) SPC (FormsGroup-->(%d) == %deep));
   echo("text: " @ (FormsGroup->("ki" @ "d") == %kid) SPC (FormsGroup-->("de" @ "ep") == %deep));
   echo("field: " @ (FormsGroup->(%holder.pick) == %kid));
   $nameCalls = 0;
   echo("call, once: " @ (FormsGroup->(nameOfKid()) == %kid) SPC $nameCalls);
   echo("only direct members by ->: " @ FormsGroup->(%d) SPC "nothing: " @ FormsGroup->(%n @ "x"));
   echo("object from a variable: " @ (%g = FormsGroup) @ " " @ (%g->(%n) == %kid));
   %i = "inner";
   echo("chained: " @ (FormsGroup->(%i)->(%d) == %deep) SPC FormsGroup->(%n).colour SPC FormsGroup-->(%d).colour);
   FormsGroup->(%n).colour = "red";
   echo("assigned through it: " @ %kid.colour);
   echo("not a group: " @ %kid->(%n));

   %class = "ScriptObject";
   %name = "FormsNamed";
   %made = new (%class)(%name);
   echo("new with a class expression: " @ %made.getClassName() SPC %made.getName());
   %internal = new (%class)([%n @ "2"]);
   echo("internal name: " @ %internal.getInternalName() SPC (%internal.getName() $= ""));
   %groupClass = "SimGroup";
   %outer = new (%groupClass)()
   {
      new (%class)([%d]) { colour = "inside"; };
   };
   echo("child declared with expressions: " @ %outer->(%d).colour);
   %messageClass = "Message";
   %message = newmsg (%messageClass)();
   echo("newmsg with a class expression: " @ %message.getClassName());

   %message.delete();
   %outer.delete();
   %internal.delete();
   %made.delete();
   %holder.delete();
   FormsGroup.delete();
}
