// Configuration datablocks: an object configured by one, the default
// configuration that configurations and written levels compare against, a
// configuration that names itself, a deleted configuration, and a level
// written as script and read back with its mount made again.
$timeAdvance = 32;
new k2dSceneGraph(S);

function printFile(%name)
{
   %file = new FileObject();
   %file.openForRead(%name);
   while (!%file.isEOF())
      echo("| " @ %file.readLine());
   %file.delete();
}

echo("-- a configured object");
datablock k2dSceneObjectDatablock(Big) { Size = "20 30"; Layer = 3; hitPoints = 12; };
%o = new k2dSceneObject() { scenegraph = S; config = Big; };
echo("  " @ %o.getSize() SPC %o.getLayer() SPC %o.getConfigDatablock() SPC %o.config SPC %o.hitPoints);
// The configuration's class names the object's namespace; its own group
// stays the datablocks'.
datablock k2dSceneObjectDatablock(Foe) { class = Enemy; };
function Enemy::greet(%this) { return "an enemy"; }
%e = new k2dSceneObject() { config = Foe; };
echo("  " @ %e.greet() @ ", in Foe's group " @ (%e.getGroup() == Foe.getGroup()) @ ", Foe in "
     @ Foe.getGroup().getName());
echo("  Big is valid " @ Big.getIsValid() @ ", a " @ Big.getDatablockClassName());
datablock k2dSceneObjectDatablock(Blank) { Enabled = true; };
echo("  defaults: " @ Blank.Size @ " | " @ Blank.CollisionPolyList @ " | " @ Blank.Inertia SPC Blank.Density
     SPC Blank.Friction SPC Blank.CollisionGroups SPC Blank.CollisionMaxIterations SPC Blank.WorldLimitMode
     SPC Blank.CollisionDetectionMode SPC Blank.CollisionResponseMode SPC Blank.SrcBlendFactor
     SPC Blank.DstBlendFactor SPC Blank.MaxLinearVelocity SPC Blank.MountOwned);

echo("-- taking the configuration away");
%o.setConfigDatablock(S);
echo("  not a configuration: " @ %o.getConfigDatablock());
%o.setConfigDatablock("NONE");
echo("  NONE: [" @ %o.getConfigDatablock() @ "] size " @ %o.getSize());
%o.setConfigDatablock(Big);
%o.setConfigDatablock();
echo("  no argument: [" @ %o.getConfigDatablock() @ "]");

echo("-- only what differs from the default configuration");
datablock k2dSceneObjectDatablock(Base) { Layer = 5; };
setDefaultSceneObjectDatablock(Base);
setDefaultSceneObjectDatablock(S);
datablock k2dSceneObjectDatablock(Small) { Layer = 5; Size = "4 4"; Rotation = 45; };
%p = new k2dSceneObject() { scenegraph = S; Layer = 2; LinkPoints = "1 0"; };
%p.setConfigDatablock(Small);
echo("  layer " @ %p.getLayer() @ " (the default's 5 is not applied), size " @ %p.getSize() @ ", rotation "
     @ %p.getRotation() @ ", link points " @ %p.LinkPoints);

echo("-- a configuration that names itself");
datablock k2dSceneObjectDatablock(Loop) { Layer = 7; config = Loop; };
%q = new k2dSceneObject() { scenegraph = S; config = Loop; };
echo("  layer " @ %q.getLayer() @ ", config " @ %q.getConfigDatablock());

echo("-- a deleted configuration");
datablock k2dSceneObjectDatablock(Passing) { Layer = 9; };
%r = new k2dSceneObject() { scenegraph = S; config = Passing; };
Passing.delete();
echo("  config [" @ %r.getConfigDatablock() @ "] [" @ %r.config @ "], layer " @ %r.getLayer());
S.clearScene();

echo("-- a level written as script");
datablock k2dSceneObjectDatablock(Defaults) { Enabled = true; };
setDefaultSceneObjectDatablock(Defaults);
new k2dSceneObject(Carrier) { scenegraph = S; Position = "10 20"; Layer = 4; };
new k2dSceneObject(Cargo) { scenegraph = S; config = Big; };
new k2dSceneObject(Heavy) { scenegraph = S; AutoMassInertia = false; Mass = 5; };
Cargo.mount(Carrier, "1 0", 0, true, true, false);
echo("  saved " @ S.save("level.cs"));
echo("  outside the writable folders: " @ S.save("../level.cs") SPC isFile("../level.cs"));
printFile("level.cs");
S.delete();
exec("level.cs");
echo("  read back: " @ S.getSceneObjectCount() SPC Cargo.getIsMounted() SPC "mountToID [" @ Cargo.mountToID @ "]");
S.performPostInit();
echo("  after performPostInit: " @ Cargo.getMountedParent().getName() SPC Cargo.getMountOwned()
     SPC Cargo.getPosition() SPC Cargo.getSize() SPC Cargo.getConfigDatablock() SPC "ids ["
     @ Cargo.mountToID @ Carrier.mountID @ "]");
echo("  " @ Carrier.getPosition() SPC Carrier.getLayer() SPC Heavy.getMass() SPC Heavy.AutoMassInertia);
quit();
