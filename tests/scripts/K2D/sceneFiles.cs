// Scene files and copies from scripts: a scene saved and loaded back with a
// mounted child, pauses, forces and layers; saving twice; missing and
// foreign files (the setup writes one starting "XXXX"); clones and copies
// keeping their settings; and writes outside the game's folders refused.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);
function describe(%o)
{
   return %o.getClassName() SPC "at" SPC %o.getPosition() SPC "layer" SPC %o.Layer SPC "paused" SPC %o.Paused
      SPC "mounted" SPC %o.getIsMounted();
}

echo("-- a new scene's file");
echo("  saved " @ S.saveScene("new.scn") @ ", " @ fileSize("new.scn") @ " bytes");

echo("-- a scene saved and loaded");
new k2dSceneObject(P) { Position = "10 20"; Layer = 4; LinearVelocity = "3 0"; };
new k2dSceneObject(C) { Position = "30 20"; Layer = 9; Paused = 1; };
echo("  mount " @ C.mount(P, "1 0", 0, true, false));
S.setConstantForce("0 5", true);
echo("  before: " @ describe(P));
echo("  before: " @ describe(C));
echo("  saved " @ S.saveScene("level.scn") @ ", " @ fileSize("level.scn") @ " bytes");
echo("  saved again " @ S.saveScene("level2.scn") @ ", " @ fileSize("level2.scn") @ " bytes");
S.setConstantForce("0 0");
echo("  loaded " @ S.loadScene("level.scn") @ ", " @ S.getSceneObjectCount() @ " objects");
echo("  P and C gone: " @ isObject(P) SPC isObject(C));
// The scene's tile map comes first, as it joined the scene first.
echo("  first: " @ S.getSceneObject(0).getClassName() @ ", the scene's map " @ (S.getSceneObject(0) == S.getGlobalTileMap()));
%p = S.getSceneObject(1);
%c = S.getSceneObject(2);
echo("  after: " @ describe(%p) SPC "velocity" SPC %p.LinearVelocity);
echo("  after: " @ describe(%c) SPC "on the first: " @ (%c.getMountedParent() == %p));
echo("  force " @ S.getConstantForce());

echo("-- missing and foreign files");
echo("  missing: " @ S.loadScene("missing.scn") @ ", " @ S.getSceneObjectCount() @ " objects");
echo("  foreign: " @ S.loadScene("foreign.scn") @ ", " @ S.getSceneObjectCount() @ " objects");

echo("-- clones and copies");
new k2dSceneObject(Src) { Position = "5 6"; Size = "20 8"; LinearVelocity = "7 -2"; AngularVelocity = 45;
   CollisionActiveSend = 1; CollisionLayers = "1 2"; CollisionCallback = 1; BlendColor = "1.2 0.5 0 1"; };
Src.tag = "kept";
new BehaviorTemplate(SpinB);
%behavior = SpinB.createInstance();
%behavior.label = "spinner";
Src.addBehavior(%behavior);
%a = Src.clone();
%b = Src.clone(true);
echo("  clone: " @ %a.getPosition() SPC %a.getSize() SPC %a.LinearVelocity SPC %a.AngularVelocity SPC
     %a.CollisionActiveSend SPC %a.CollisionLayers SPC %a.CollisionCallback SPC "|" @ %a.BlendColor @ "| tag '" @
     %a.tag @ "'");
echo("  clone(true): " @ %b.getPosition() SPC %b.getSize() SPC "|" @ %b.BlendColor @ "| tag '" @ %b.tag @ "'");
new k2dSceneObject(Dst);
echo("  copy " @ Dst.copy(Src) @ ": " @ Dst.getSize() SPC Dst.LinearVelocity SPC "|" @ Dst.BlendColor @ "| tag '" @
     Dst.tag @ "'");
%w = Src.cloneWithBehaviors();
echo("  cloneWithBehaviors: " @ %w.getPosition() SPC %w.getSize() SPC %w.LinearVelocity SPC "tag '" @ %w.tag @
     "' enabled " @ %w.isEnabled() @ ", behaviors " @ %w.getBehaviorCount() SPC %w.getBehaviorByIndex(0).label
     SPC "(a new one: " @ (%w.getBehaviorByIndex(0) != Src.getBehaviorByIndex(0)) @ ")");
echo("  clone: behaviors " @ %a.getBehaviorCount());
echo("  saveCopy " @ Src.saveCopy("src.obj") @ ", " @ fileSize("src.obj") @ " bytes");
new k2dSceneObject(Blank);
echo("  loadCopy " @ Blank.loadCopy("src.obj") @ ": " @ Blank.getPosition() SPC Blank.getSize());
echo("  loadCopy of a scene file " @ Blank.loadCopy("level.scn") @ ": " @ Blank.getPosition());

echo("-- outside a scene");
k2dEndScene();
new k2dSceneObject(Loose);
echo("  clone " @ Loose.clone());
echo("  copy " @ Dst.copy(Loose));
echo("  saveCopy " @ Loose.saveCopy("loose.obj"));
echo("  loadCopy " @ Loose.loadCopy("src.obj"));

echo("-- writes outside the game's folders");
echo("  saveScene " @ S.saveScene("/tmp/korvalRefused.scn"));
echo("  saveCopy " @ Src.saveCopy("/tmp/korvalRefused.obj"));
quit();
