// A level saved into the user's folder and run again: the saved text, the
// lines around the block kept, the objects made again by exec, and the same
// level stored as a binary record and loaded back.
new BehaviorTemplate(Spin);
Spin.addBehaviorField(rate, "Turns per second", float, 1);
Spin.addBehaviorField(axis, "Around what", string, "z");
function Spin::describe(%this) { return "spin " @ %this.rate @ " " @ %this.axis; }

function makeStage()
{
   new SimGroup(Stage) {
      new ScriptObject(Sign) { text = "Keep \"out\"\tplease"; };
      new BehaviorComponent(Wheel) { new DynamicConsoleMethodComponent(Hub); };
      new DynamicConsoleMethodComponent(Motor) {
         new DynamicConsoleMethodComponent(Gear) { Enabled = false; };
      };
   };
   Wheel.addBehavior(Spin.createInstance());
   %fast = Spin.createInstance();
   %fast.rate = 4;
   Wheel.addBehavior(%fast);
}

function printFile(%name)
{
   %file = new FileObject();
   %file.openForRead(%name);
   while (!%file.isEOF())
      echo("| " @ %file.readLine());
   %file.delete();
}

function readWhole(%name)
{
   %file = new FileObject();
   %file.openForRead(%name);
   %text = "";
   while (!%file.isEOF())
      %text = %text @ %file.readLine() @ "\n";
   %file.delete();
   return %text;
}

// An old file with lines around its block.
%old = new FileObject();
%old.openForWrite("levels/level1.cs");
%old.writeLine("// Stage one");
%old.writeLine("//--- OBJECT WRITE BEGIN ---");
%old.writeLine("new ScriptObject(Stale);");
%old.writeLine("//--- OBJECT WRITE END ---");
%old.writeLine("echo(\"level one loaded\");");
%old.delete();

makeStage();
echo("save: " @ Stage.save("levels/level1.cs") SPC "[" @ $DocRoot @ $ModRoot @ "]");
printFile("levels/level1.cs");
Stage.save("levels/first.cs");
%first = readWhole("levels/first.cs");

Stage.delete();
echo("deleted: " @ isObject(Stage) SPC isObject(Wheel) SPC isObject(Gear));
exec("levels/level1.cs");
echo("made again: " @ Stage.getCount() SPC Wheel.getBehaviorCount() SPC Wheel.getBehaviorByIndex(1).describe()
     SPC Motor.getComponent(0).getName() SPC Gear.Enabled SPC Sign.text);
Stage.save("levels/again.cs");
echo("same text: " @ (readWhole("levels/again.cs") $= %first));

echo("stored: " @ saveObject(Stage, "./stored/level.bin"));
Stage.delete();
%loaded = loadObject("./stored/level.bin");
echo("loaded: " @ %loaded.getName() SPC %loaded.getCount() SPC Sign.text SPC (Sign.getGroup() == %loaded));
%loaded.delete();
echo("refused: " @ saveObject(Spin, "../outside.bin"));
quit();
