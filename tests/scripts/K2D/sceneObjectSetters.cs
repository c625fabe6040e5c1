// The checked setters' script forms: collision groups and layers given in
// one argument or several, custom polygons in their three forms, scales,
// materials, blending with unknown factors, debug modes and areas.
new k2dSceneGraph(S);
k2dBeginScene(S);
%o = new k2dSceneObject(O);
datablock k2dCollisionMaterialDatablock(Rubber) { friction = 0.9; restitution = 0.5; density = 2; };

echo("-- groups and layers");
O.setCollisionLayers("0 5");
echo("  layers \"" @ O.getCollisionLayers() @ "\"");
O.setCollisionGroups(1, 40, 3);
echo("  groups \"" @ O.getCollisionGroups() @ "\" masks " @ O.getCollisionMasks());
O.setCollisionGroups("");
echo("  groups after \"\": \"" @ O.getCollisionGroups() @ "\"");
O.setCollisionMasks(6);
echo("  masks " @ O.getCollisionMasks());
O.setLayer(40);
O.setGraphGroup(3);
echo("  layer " @ O.getLayer() @ " group " @ O.getGraphGroup());

echo("-- collision flags");
O.setCollisionActive(1, 1);
O.setCollisionPhysics(0, 1);
O.setCollisionSuppress(1);
echo("  active " @ O.getCollisionActive() @ ", physics " @ O.getCollisionPhysics());
O.setCollisionSuppress(0);
echo("  active " @ O.getCollisionActive());

echo("-- polygons");
O.setCollisionPolyCustom(3, "0 1", "1 -1", "-1 -1");
echo("  pairs:   " @ O.getCollisionPoly());
O.setCollisionPolyPrimitive(4);
O.setCollisionPolyCustom(3, "0 1 1 -1 -1 -1");
echo("  one:     " @ O.getCollisionPoly());
O.setCollisionPolyPrimitive(4);
O.setCollisionPolyCustom(3, 0, 1, 1, -1, -1, -1);
echo("  numbers: " @ O.getCollisionPoly());
O.setCollisionPolyCustom(3, 0, 1, 1, -1, -1);
O.setCollisionPolyCustom(3, "0 1", "1 -1");
O.setCollisionPolyCustom(3, "0 1", "1", "-1 -1");
O.setCollisionPolyCustom(3, "0 1 1 -1 -1");
O.setCollisionPolyCustom(0, "0 1");
O.setCollisionPolyCustom(65, "0 1");
O.setCollisionPolyCustom(3, "0 1", "1 -1", "-1 -3");
O.setCollisionPolyPrimitive(0);
O.setCollisionPolyPrimitive(65);
echo("  still " @ O.getCollisionPolyCount() @ " vertices");

echo("-- scales and material");
O.setCollisionPolyScale(0.5);
echo("  " @ O.getCollisionPolyScale());
O.setCollisionPolyScale("0.25 0.75");
echo("  " @ O.getCollisionPolyScale());
O.setCollisionPolyScale("0.25 0.75", 1);
O.setCollisionPolyScale(0.5, 1.5);
O.setCollisionCircleScale(-1);
O.setCollisionMaterial(NoSuchMaterial);
O.setCollisionMaterial("");
O.setCollisionMaterial(Rubber);
echo("  friction " @ O.getFriction() @ " restitution " @ O.getRestitution() @ " density " @ O.getDensity());
O.setFriction(-0.5);
O.setRestitution(1.5);
O.setDensity(-3);
O.setDamping(-1);
echo("  friction " @ O.getFriction() @ " restitution " @ O.getRestitution() @ " density " @ O.getDensity()
     @ " damping " @ O.getDamping());

echo("-- blending");
O.setBlending(true, "NOT_A_FACTOR", "ZERO");
echo("  " @ O.getBlending());
O.setBlending(false, "ONE", "SRC_ALPHA_SATURATE");
echo("  " @ O.getBlending());
O.setSrcBlendFactor("src_alpha_saturate");
O.setDstBlendFactor("src_alpha_saturate");
echo("  " @ O.getSrcBlendFactor() @ " " @ O.getDstBlendFactor());

echo("-- debug modes, flips and area");
O.setDebugOn("1 9 2");
O.setDebugOn(1, 2, 3, 4, 5, 6, 7, 8);
O.setDebugOn("0 1 2 3 4 5 6 7 0");
O.setDebugOff(-1);
O.setFlip(1, 0);
echo("  flip " @ O.getFlip());
O.setFlipY(1);
echo("  flip " @ O.getFlip());
O.setRotation(30);
O.setArea("10 20", "0 0");
echo("  area " @ O.getArea() @ " at " @ O.getPosition() @ " size " @ O.getSize() @ " rotation " @ O.getRotation());
O.setArea(1, 2, 3);
quit();
