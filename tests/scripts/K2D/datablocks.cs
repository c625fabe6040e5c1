// 2-D datablocks: the set of every 2-D datablock has no id until the first
// one registers, loses its registration with the last one and takes a new id
// with the next; a collision material's validity, class name, default config
// and field defaults.
echo("-- before any 2-D datablock");
echo(getK2DDatablockSet());

datablock k2dCollisionMaterialDatablock(Rubber) { friction = 0.5; restitution = 0.25; };
%set = getK2DDatablockSet();
echo("-- after Rubber");
echo((%set > 0) SPC isObject(%set) SPC %set.getCount() SPC %set.getObject(0).getName());
echo(Rubber.getIsValid() SPC Rubber.getDatablockClassName());
echo(Rubber.friction SPC Rubber.restitution);
echo(Rubber.density SPC Rubber.mass SPC Rubber.inertialmoment SPC Rubber.forceScale SPC Rubber.damping
     SPC Rubber.automassinertia SPC Rubber.immovable);
echo("[" @ Rubber.getDefaultConfigDatablock() @ "] [" @ Rubber.defaultConfig @ "]");
Rubber.setDefaultConfigDatablock("NoSuchConfig");
echo(Rubber.getDefaultConfigDatablock());

datablock k2dCollisionMaterialDatablock(Ice : Rubber) { friction = 0; };
echo("-- after Ice");
echo((getK2DDatablockSet() == %set) SPC %set.getCount() SPC Ice.friction SPC Ice.restitution);

Rubber.delete();
echo("-- after deleting Rubber");
echo(isObject(%set) SPC %set.getCount());
Ice.delete();
echo("-- after deleting Ice, the last one");
echo(isObject(%set));

datablock k2dCollisionMaterialDatablock(Stone) { immovable = true; };
echo("-- after Stone");
%again = getK2DDatablockSet();
echo((%again > 0) SPC (%again != %set) SPC isObject(%again) SPC %again.getCount() SPC Stone.immovable);
quit();
