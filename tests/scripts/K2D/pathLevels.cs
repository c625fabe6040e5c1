// A path written into a level as script text comes back after the level's
// performPostInit with its nodes and its followers re-attached to the
// objects whose "mountID" they name; crafted node and object texts (too few
// numbers, a 300-character mode name) load safely.
new k2dSceneGraph(S);
%path = new k2dPath(Route) { scenegraph = S; };
Route.setPathType("BEZIER");
Route.addNode("0 0", -1, 5, 30);
Route.addNode("20 0", -1, 10, 0);
Route.addNode("20 20", -1, 10, 90);
Route.addNode("20 20", -1, 10, 90);
new k2dSceneObject(Rider) { scenegraph = S; };
new k2dSceneObject(Walker) { scenegraph = S; };
Route.attachObject(Rider, 15, 0, 1, 3, "REVERSE", 4, true);
Route.setRotationOffset(Rider, 30);
Route.attachObject(Walker, 5, 1, 2, -1, "RESTART", 0, true);

function showPath(%label)
{
   %nodes = "";
   for (%i = 0; %i < Route.getNodeCount(); %i++)
      %nodes = %nodes @ " [" @ Route.getNode(%i) @ "]";
   echo(%label @ ": " @ Route.getPathType() @ " at " @ Route.getPosition() @ ", nodes" @ %nodes);
   for (%i = 0; %i < Route.getAttachedObjectCount(); %i++)
   {
      %o = Route.getAttachedObject(%i);
      echo("  " @ %o.getName() @ ": start " @ Route.getStartNode(%o) @ ", end " @ Route.getEndNode(%o) @ ", speed "
           @ Route.getSpeed(%o) @ ", forward " @ Route.getMoveForward(%o) @ ", orient " @ Route.getOrient(%o)
           @ ", offset " @ Route.getRotationOffset(%o) @ ", loops " @ Route.getLoops(%o) @ ", "
           @ Route.getFollowMode(%o) @ ", at " @ %o.getPosition());
   }
}
showPath("before");
echo("saved " @ S.save("level.cs"));
echo("fields left on the path: [" @ Route.nodeCount @ Route.node0 @ Route.objectCount @ Route.object0 @ "]");

// The path's lines of the level.
%file = new FileObject();
%file.openForRead("level.cs");
while (!%file.isEOF())
{
   %line = trim(%file.readLine());
   if (strstr(%line, "node") == 0 || strstr(%line, "object") == 0 || strstr(%line, "pathType") == 0 ||
       strstr(%line, "mountID") == 0)
      echo("  | " @ %line);
}
%file.close();
%file.delete();

S.delete();
exec("level.cs");
echo("read back: " @ Route.getNodeCount() SPC Route.getAttachedObjectCount());
S.performPostInit();
showPath("after performPostInit");
echo("fields cleared: [" @ Route.nodeCount @ Route.node0 @ Route.objectCount @ Route.object0 @ Rider.mountID @ "]");

echo("-- crafted texts");
%long = "";
for (%i = 0; %i < 30; %i++)
   %long = %long @ "ABCDEFGHIJ";
new k2dSceneGraph(Crafted) {
   new k2dPath(Odd) { nodeCount = 3; node0 = "1 2"; node1 = ""; node2 = "5 5 0 10"; objectCount = 2;
                      object0 = "7 0 1 10 1 1 0 0 " @ %long; object1 = "8 0 1 10 1 1 2 REVERSE"; };
   new k2dSceneObject(Target) { mountID = 7; };
   new k2dSceneObject(Other) { mountID = 8; };
};
Crafted.performPostInit();
echo("nodes: " @ Odd.getNodeCount() @ " [" @ Odd.getNode(0) @ "] [" @ Odd.getNode(1) @ "]");
echo("Target: " @ Odd.getFollowMode(Target) SPC Odd.getLoops(Target) SPC Odd.getEndNode(Target) SPC
     Odd.getRotationOffset(Target));
echo("Other (eight elements): " @ Odd.getFollowMode(Other) SPC Odd.getLoops(Other) SPC Odd.getEndNode(Other));
quit();
