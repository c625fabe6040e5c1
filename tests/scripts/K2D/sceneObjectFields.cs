// The scene object's fields: their order (after the base classes' fields),
// the defaults of a new object, and each guarded field going through its
// setter's checks and messages (a refused value leaves the field as it was).
new k2dSceneGraph(S);
k2dBeginScene(S);
%o = new k2dSceneObject(O);

%line = "";
%after = false;
%n = 0;
for (%i = 0; %i < %o.getFieldCount(); %i++)
{
   %name = %o.getField(%i);
   if (%name $= "scenegraph")
      %after = true;
   if (%after)
   {
      %line = %line @ %name @ " ";
      %n++;
      if (%n % 8 == 0)
      {
         echo("  " @ %line);
         %line = "";
      }
   }
}
echo("  " @ %line);
echo(%n @ " fields of the scene object");

echo("-- defaults");
echo("  size " @ O.getSize() @ ", mass " @ O.getMass() @ ", inertia " @ O.getInertialMoment() @ ", "
     @ O.getCollisionDetection() @ ", " @ O.getCollisionResponse());

echo("-- guarded fields");
function try(%field, %value)
{
   eval("O." @ %field @ " = \"" @ %value @ "\";");
   echo("  " @ %field @ " = \"" @ %value @ "\" reads \"" @ O.getFieldValue(%field) @ "\"");
}
try(Layer, 5);
try(Layer, 32);
try(GraphGroup, -1);
try(GraphGroup, 31);
try(Position, "3 4");
try(Rotation, 370);
try(Size, "20 10");
try(CollisionPolyScale, "0.5 1");
try(CollisionPolyScale, "0 1");
try(CollisionPolyScale, "2 1");
try(CollisionCircleScale, 0);
try(CollisionCircleScale, 0.5);
try(Friction, -1);
try(Friction, 0.5);
try(Restitution, 2);
try(Density, -1);
try(Damping, -1);
try(SrcBlendFactor, "dst_color");
try(SrcBlendFactor, "NO_SUCH_FACTOR");
try(DstBlendFactor, "DST_COLOR");
try(DstBlendFactor, "one");
try(CollisionPolyList, "0 -1 1 1 -1 1 0.5");
try(CollisionPolyList, "0 -2 1 1 -1 1");
try(CollisionDetectionMode, "circle");
try(CollisionDetectionMode, "SQUARE");
try(CollisionResponseMode, "bounce");
try(CollisionMaxIterations, 0);
try(WorldLimitMode, "clamp");
try(WorldLimitMode, "SIDEWAYS");
try(WorldLimitMin, "-10 -10");
try(MountOffset, "1 1");
try(MountForce, 3);
try(LinkPoints, "1 0 0 1 -1");
try(ConstantForce, "0 5");
try(ConstantForceGravitic, 1);
try(Mass, 4);
try(LinearVelocity, "1 2");
try(BlendColor, "0.5 0.5 0.5 1");
try(FlipX, 1);
try(Lifetime, 2);
try(Lifetime, -2);
try(scenegraph, "NoSuchScene");
echo("  still in " @ O.getSceneGraph().getName());

// More than the body holds: the body's own count message, nothing changes.
%many = "";
for (%i = 0; %i < 65; %i++)
   %many = %many @ "0 0 ";
O.CollisionPolyList = %many;
echo("  polygon still " @ O.CollisionPolyList);
quit();
