// The undo manager: the level limit, undo and redo with their callbacks, names
// counted from both ends, the default manager, deleting actions and managers;
// then actions deleted while on a stack, an action added twice, and callbacks
// that delete the action being undone, clear the stacks or delete the manager.
function UndoManager::onAddUndo(%this) { echo("  onAddUndo " @ %this.getName()); }
function UndoManager::onUndo(%this) { echo("  onUndo " @ %this.getName()); }
function UndoManager::onRedo(%this) { echo("  onRedo " @ %this.getName()); }
function UndoManager::onRemoveUndo(%this) { echo("  onRemoveUndo " @ %this.getName()); }
function UndoManager::onClear(%this) { echo("  onClear " @ %this.getName()); }

function Step::undo(%this) { echo("  Step::undo " @ %this.actionName); }
function Step::redo(%this) { echo("  Step::redo " @ %this.actionName); }
function Step::onRemove(%this) { echo("  Step::onRemove " @ %this.actionName); }

function step(%name)
{
   return new UndoScriptAction() { actionName = %name; class = "Step"; };
}

// Both stacks by name, the undo stack from the oldest and the redo stack from
// the newest, and the next names.
function show(%m)
{
   %undo = "";
   for (%i = 0; %i < %m.getUndoCount(); %i++)
      %undo = %undo SPC %m.getUndoName(%i);
   %redo = "";
   for (%i = 0; %i < %m.getRedoCount(); %i++)
      %redo = %redo SPC %m.getRedoName(%i);
   echo("  undo " @ %m.getUndoCount() @ ":" @ %undo @ "; redo " @ %m.getRedoCount() @ ":" @ %redo @ "; next \""
        @ %m.getNextUndoName() @ "\" \"" @ %m.getNextRedoName() @ "\"");
}

// After each mend: undo, redo and clearAll still work on what is left.
function exercise(%m)
{
   echo("  > undo, redo, clearAll");
   %m.undo();
   %m.redo();
   %m.clearAll();
   show(%m);
}

echo("-- five actions on three levels");
%m = new UndoManager(Mgr) { numLevels = 3; };
for (%i = 0; %i < 5; %i++)
{
   %a[%i] = step("A" @ %i);
   %a[%i].addToManager(%m);
}
show(%m);
%m.undo();
show(%m);
%m.undo();
show(%m);
echo("  out of range: [" @ %m.getUndoName(-1) @ %m.getUndoName(1) @ %m.getRedoName(2) @ %m.getRedoName(-1)
     @ "]");
%m.redo();
show(%m);
echo("-- a new action empties the redo stack and deletes what was on it");
step("A5").addToManager(%m);
show(%m);
echo("  A4 exists: " @ isObject(%a[4]));
echo("-- an action the level limit dropped is deleted: its manager hears nothing");
%a[0].delete();
echo("-- a script action deleted while on a stack");
%a[3].delete();
show(%m);
echo("-- deleting the manager deletes its actions");
%m.delete();
echo("  A2 exists: " @ isObject(%a[2]) @ ", A1 exists: " @ isObject(%a[1]));
%a[1].delete();

echo("-- numLevels lowered from 5 to 2");
%m = new UndoManager(Mgr) { numLevels = 5; };
for (%i = 0; %i < 5; %i++)
   %b[%i] = step("B" @ %i);
for (%i = 0; %i < 5; %i++)
   %b[%i].addToManager(%m);
%m.numLevels = 2;
step("B5").addToManager(%m);
show(%m);
%m.delete();
%b[0].delete();

echo("-- undo and redo on empty stacks");
%m = new UndoManager(Mgr);
%m.undo();
%m.redo();
show(%m);
%m.delete();

echo("-- the default manager");
echo("  exists: " @ isObject(DefaultUndoManager));
%d = step("D0");
%d.addToManager();
echo("  levels " @ DefaultUndoManager.numLevels @ ", actions " @ DefaultUndoManager.getUndoCount());
%e = new UndoAction();
echo("  a new action's name: [" @ %e.actionName @ "]");
%e.actionName = "E";
new ScriptObject(NotAManager);
%e.addToManager(NotAManager);
%e.addToManager(99999);
show(DefaultUndoManager);
DefaultUndoManager.delete();
echo("  D0 exists: " @ isObject(%d) @ ", the plain action exists: " @ isObject(%e));
step("D1").addToManager("");
show(DefaultUndoManager);
DefaultUndoManager.delete();

echo("-- plain UndoActions deleted while on the undo and the redo stack");
%m = new UndoManager(Mgr);
%p = new UndoAction() { actionName = "P"; };
%q = new UndoAction() { actionName = "Q"; };
%p.addToManager(%m);
%q.addToManager(%m);
%m.undo();
show(%m);
%p.delete();
%q.delete();
show(%m);
exercise(%m);
%m.delete();

echo("-- one action added twice, then to a second manager");
%m = new UndoManager(Mgr);
%n = new UndoManager(Other);
%x = step("X");
%x.addToManager(%m);
%x.addToManager(%m);
show(%m);
%x.addToManager(%n);
show(%m);
show(%n);
exercise(%n);
exercise(%m);
%m.delete();
%n.delete();

echo("-- onUndo deletes the action being undone");
function DeletesAction::onUndo(%this)
{
   Parent::onUndo(%this);
   if (isObject($victim))
      $victim.delete();
}
%m = new UndoManager(DeletesAction);
step("V0").addToManager(%m);
$victim = step("V1");
$victim.addToManager(%m);
%m.undo();
show(%m);
exercise(%m);
%m.delete();

echo("-- onUndo clears the stacks");
function ClearsAll::onUndo(%this)
{
   Parent::onUndo(%this);
   %this.clearAll();
}
%m = new UndoManager(ClearsAll);
step("W0").addToManager(%m);
step("W1").addToManager(%m);
%m.undo();
show(%m);
exercise(%m);
%m.delete();

echo("-- onUndo deletes the manager");
function DeletesManager::onUndo(%this)
{
   Parent::onUndo(%this);
   %this.delete();
}
%m = new UndoManager(DeletesManager);
step("Z0").addToManager(%m);
step("Z1").addToManager(%m);
%m.undo();
echo("  manager exists: " @ isObject(DeletesManager));
quit();
