// Path nodes and bounds as one table of node edits to the path's position,
// size and nodes: the bounds follow the nodes, moving the path moves them,
// resizing it scales them about its position, and lookups outside the chain
// read node 0 (zeros on an empty path).
function show(%label, %path)
{
   %nodes = "";
   for (%i = 0; %i < %path.getNodeCount(); %i++)
      %nodes = %nodes @ " [" @ %path.getNode(%i) @ "]";
   echo(%label @ ": position " @ %path.getPosition() @ ", size " @ %path.getSize() @ ", nodes" @ %nodes);
}

%empty = new k2dPath();
echo("empty path, getNode(0): " @ %empty.getNode(0) @ ", getNode(-3): " @ %empty.getNode(-3));
echo("removeNode on an empty path: " @ %empty.removeNode(0));

%p = new k2dPath();
echo("addNode: " @ %p.addNode("4 6"));
show("one node", %p);
%p.attachObject(new k2dSceneObject(Lone), 10);
echo("removing the last node: " @ %p.removeNode(0) @ ", followers " @ %p.getAttachedObjectCount());
echo("three nodes: " @ %p.addNode("0 0") SPC %p.addNode("10 0") SPC %p.addNode("10 10"));
show("three nodes", %p);
%p.setPosition("8 5");
show("setPosition 8 5", %p);
%p.setPosition("5 5");
%p.setSize("20 10");
show("setSize 20 10", %p);
%p.setSize("2 1");
show("setSize 2 1 (at least 4 a side)", %p);
%p.setSize("20 10");
echo("insert at 0: " @ %p.addNode("-5 -5", 0, 3, 45));
show("insert at 0", %p);
echo("append at 7: " @ %p.addNode("30 30", 7));
show("append at 7", %p);
echo("removeNode(1): " @ %p.removeNode(1) @ ", removeNode(9): " @ %p.removeNode(9));
show("after removeNode", %p);
echo("getNode(99) reads node 0: " @ %p.getNode(99));
echo("two nodes at one place: " @ %p.addNode("30 30") SPC %p.getNodeCount());

echo("-- types");
echo("default " @ %p.getPathType() @ ", field " @ %p.pathType);
%types = "bezier CATMULL Custom bogus";
for (%i = 0; %i < getWordCount(%types); %i++)
{
   %type = getWord(%types, %i);
   %p.setPathType(%type);
   echo(%type @ " -> " @ %p.getPathType() @ ", field " @ %p.pathType);
}
%p.pathType = "catmull";
echo("field catmull -> " @ %p.getPathType());

echo("-- clear");
%p.clear();
show("cleared", %p);
quit();
