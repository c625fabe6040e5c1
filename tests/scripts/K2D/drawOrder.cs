// Draw-order commands of a scene: FRONT, BACK, FORWARD and BACKWARD within a
// layer and across layers, the scene set following the order, the refused
// arguments, and the layer sort modes.
function showOrder(%label)
{
   %text = "";
   for (%i = 0; %i < S.getCount(); %i++)
      %text = %text SPC S.getObject(%i).getName();
   echo(%label @ ":" @ %text);
}

new k2dSceneGraph(S);
new k2dSceneGraph(Other);
// The orders are those of the objects made here: the scenes' own tile maps
// go first.
S.getGlobalTileMap().delete();
Other.getGlobalTileMap().delete();
k2dBeginScene(S);
new k2dSceneObject(A);
new k2dSceneObject(B);
new k2dSceneObject(C);
new k2dSceneObject(D);
k2dBeginScene(Other);
new k2dSceneObject(Elsewhere);
k2dEndScene();
showOrder("joined");

echo("-- within the layer");
echo("D front " @ S.setLayerDrawOrder(D, FRONT));
echo("A front " @ S.setLayerDrawOrder(A, "front"));
showOrder("A in front");
echo("A back " @ S.setLayerDrawOrder(A, BACK));
showOrder("A behind");
echo("A back again " @ S.setLayerDrawOrder(A, BACK));
echo("B forward " @ S.setLayerDrawOrder(B, FORWARD));
showOrder("B one forward");
echo("B forward " @ S.setLayerDrawOrder(B, FORWARD));
showOrder("B frontmost");
echo("B forward " @ S.setLayerDrawOrder(B, FORWARD));
echo("B backward " @ S.setLayerDrawOrder(B, BACKWARD));
showOrder("B one backward");
echo("A backward " @ S.setLayerDrawOrder(A, BACKWARD));

echo("-- refused");
echo(S.setLayerDrawOrder(B, sideways));
echo(S.setSceneDrawOrder(B, ""));
echo(S.setLayerDrawOrder(Nothing, FRONT));
echo(S.setSceneDrawOrder(S, FRONT));
echo(S.setLayerDrawOrder(Elsewhere, FRONT));
echo(S.setSceneDrawOrder(Elsewhere, BACK));

echo("-- across layers");
// BACK moves an object to the back layer, FRONT to the front one.
echo("C back " @ S.setSceneDrawOrder(C, BACK));
echo("A back " @ S.setSceneDrawOrder(A, BACK));
showOrder("A and C on the back layer");
echo("A back again " @ S.setSceneDrawOrder(A, BACK));
// Forward out of the back layer, past the empty layers, into the front one,
// one place in front of its rearmost object.
echo("C forward " @ S.setSceneDrawOrder(C, FORWARD));
showOrder("C in front of the front layer's rearmost");
echo("A forward " @ S.setSceneDrawOrder(A, FORWARD));
showOrder("A too");
echo("A front " @ S.setSceneDrawOrder(A, FRONT));
showOrder("A frontmost");
echo("A front again " @ S.setSceneDrawOrder(A, FRONT));
echo("D backward " @ S.setSceneDrawOrder(D, BACKWARD));
showOrder("D backward");

echo("-- a scene of one object");
echo("Elsewhere within its layer " @ Other.setLayerDrawOrder(Elsewhere, BACK));
echo("Elsewhere back " @ Other.setSceneDrawOrder(Elsewhere, BACK));
// From the back layer through every empty one to the front layer.
echo("Elsewhere forward " @ Other.setSceneDrawOrder(Elsewhere, FORWARD));
echo("Elsewhere forward again " @ Other.setSceneDrawOrder(Elsewhere, FORWARD));

echo("-- layer sort modes");
echo("[" @ S.layerSortMode0 @ "]");
S.layerSortMode3 = "-y axis";
S.layerSortMode31 = "X Axis";
echo("[" @ S.layerSortMode3 @ "] [" @ S.layerSortMode31 @ "]");

echo("-- container bins");
S.resizeContainerBins(0, 256);
S.resizeContainerBins(10, 2000);
S.resizeContainerBins(40, 64);
echo(S.getSceneObjectCount() SPC S.getSceneObjectList());
quit();
