// Path followers on four nodes (0,0), (10,0), (10,10), (0,10) at speed 10:
// arrivals and their callbacks in the three follow modes and backwards, loop
// limits, the getters of an object that follows no path, the messages, and
// callbacks that detach or delete while the tick walks the followers. Then
// the mended faults: a refused attach changes nothing, each follower reports
// its own finish once, and a REVERSE turn stores the end node it resolved.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);

function makePath(%name)
{
   %p = new k2dPath(%name);
   %p.addNode("0 0");
   %p.addNode("10 0");
   %p.addNode("10 10");
   %p.addNode("0 10");
   return %p;
}

// Each path reports its first few arrivals, and every finish.
function report(%path, %text)
{
   %name = %path.getName();
   $reports[%name]++;
   if ($reports[%name] <= 7)
      echo("tick " @ $tick @ " " @ %name @ " " @ %text);
}
function k2dPath::onReachNode(%this, %obj, %node, %end) { report(%this, %obj.getName() @ " reached " @ %node SPC %end); }
function k2dPath::onPathFinished(%this, %obj, %node)
{
   echo("tick " @ $tick @ " " @ %this.getName() @ " " @ %obj.getName() @ " finished at " @ %node @ " ("
        @ %obj.getPosition() @ ")");
}

makePath(PWrap);
new k2dSceneObject(Wrapper);
new k2dSceneObject(Dropped);
PWrap.attachObject(Wrapper, 10, 1, 0, -1, "WRAP", 0, true);
PWrap.attachObject(Dropped, 10, 1, 2, -1, "WRAP", 0, true);

makePath(PLoops);
new k2dSceneObject(Looper);
PLoops.attachObject(Looper, 10, 1, 0, -1, "WRAP", 2, true);

makePath(PReverse);
new k2dSceneObject(Reverser);
PReverse.attachObject(Reverser, 10, 1, 0, 3, "REVERSE", 0, true);

makePath(PRestart);
new k2dSceneObject(Restarter);
PRestart.attachObject(Restarter, 10, 1, 0, 2, "RESTART", 0, true);

makePath(PBack);
new k2dSceneObject(Backer);
PBack.attachObject(Backer, 10, 0, 0, 0, "WRAP", 0, true);

// Two followers reach node 0 in the same tick; the first one's callback
// detaches it, and the second is still reported.
makePath(PDetach);
new k2dSceneObject(Quitter);
new k2dSceneObject(Stayer);
PDetach.attachObject(Quitter, 10, 1, 0, -1, "WRAP", 0, true);
PDetach.attachObject(Stayer, 10, 1, 0, -1, "WRAP", 0, true);
function PDetach::onReachNode(%this, %obj, %node, %end)
{
   report(%this, %obj.getName() @ " reached " @ %node SPC %end);
   if (%obj $= Quitter.getId())
      %this.detachObject(%obj);
}

// The first callback deletes the path: the tick ends quietly.
makePath(PDoomed);
new k2dSceneObject(DoomedA);
new k2dSceneObject(DoomedB);
PDoomed.attachObject(DoomedA, 10, 1, 0, -1, "WRAP", 0, true);
PDoomed.attachObject(DoomedB, 10, 1, 0, -1, "WRAP", 0, true);
function PDoomed::onReachNode(%this, %obj, %node, %end)
{
   report(%this, %obj.getName() @ " reached " @ %node SPC %end @ ", deleting the path");
   %this.delete();
}

// Mended: each follower with a loop limit reports its finish once.
makePath(PTwo);
new k2dSceneObject(Early);
new k2dSceneObject(Late);
PTwo.attachObject(Early, 10, 1, 0, 1, "WRAP", 1, true);
PTwo.attachObject(Late, 10, 1, 0, 2, "WRAP", 1, true);

// Mended: the REVERSE turn at the last node (end -1) keeps that node as the
// start, where a reset puts the follower.
makePath(PTurn);
new k2dSceneObject(Turner);
PTurn.attachObject(Turner, 10, 1, 0, -1, "REVERSE", 0, true);
function PTurn::onReachNode(%this, %obj, %node, %end)
{
   report(%this, %obj.getName() @ " reached " @ %node SPC %end);
   if (%end)
   {
      %this.setSpeed(%obj, 10);
      report(%this, "after setSpeed: start " @ %this.getStartNode(%obj) @ ", end " @ %this.getEndNode(%obj)
             @ ", at " @ %obj.getPosition());
   }
}

// CUSTOM: the script moves the follower; here straight onto the node it
// heads for, so that it arrives at the next tick.
makePath(PCustom);
PCustom.setPathType(CUSTOM);
new k2dSceneObject(Scripted);
PCustom.attachObject(Scripted, 10, 1, 0, -1, "WRAP", 0, true);
function PCustom::onUpdatePath(%this, %obj, %from, %to)
{
   report(%this, %obj.getName() @ " update from " @ %from @ " to " @ %to);
   %obj.setPosition(%to);
}

echo("-- messages and refusals");
PWrap.attachObject(Nope, 10);
PWrap.detachObject(Nope);
new ScriptObject(NotInScene);
PWrap.attachObject(NotInScene, 10);
PWrap.detachObject(NotInScene);
new k2dSceneObject(Loose);
echo("unattached: " @ PWrap.getStartNode(Loose) SPC PWrap.getEndNode(Loose) SPC PWrap.getSpeed(Loose) SPC
     PWrap.getFollowMode(Loose) SPC PWrap.getLoops(Loose) SPC PWrap.getOrient(Loose) SPC PWrap.getMoveForward(Loose)
     SPC PWrap.getRotationOffset(Loose));
echo("attached: " @ PWrap.getStartNode(Wrapper) SPC PWrap.getEndNode(Wrapper) SPC PWrap.getSpeed(Wrapper) SPC
     PWrap.getFollowMode(Wrapper) SPC PWrap.getLoops(Wrapper) SPC PWrap.getOrient(Wrapper) SPC
     PWrap.getMoveForward(Wrapper) SPC PWrap.getRotationOffset(Wrapper));
echo("backwards: " @ PBack.getMoveForward(Backer));
echo("attached to path: " @ (Wrapper.getAttachedToPath() == PWrap.getId()) SPC Loose.getAttachedToPath());
echo("followers: " @ PWrap.getAttachedObjectCount() SPC PWrap.getAttachedObject(0).getName() SPC
     PWrap.getAttachedObject(1).getName() SPC PWrap.getAttachedObject(2) SPC PWrap.getAttachedObject(-1));
makePath(PSecond);
Wrapper.setPosition("3 4");
PSecond.attachObject(Wrapper, 10, 1, 2, 2, "WRAP", 0, true);
echo("attached to a second path: " @ PSecond.getAttachedObjectCount() SPC PWrap.getAttachedObjectCount() SPC
     Wrapper.getPosition());
Wrapper.setPosition("0 0");
PSecond.attachObject(PSecond, 10, 1, 2, 2, "WRAP", 0, true);
echo("attached to itself: " @ PSecond.getAttachedObjectCount() SPC PSecond.getPosition() SPC "[" @
     PSecond.getNode(0) @ "] [" @ PSecond.getNode(2) @ "]");
Dropped.delete();
echo("deleted follower's object: " @ PWrap.getAttachedObjectCount());

function tick(%n)
{
   $tick = %n;
   if (%n == 40)
      echo("tick 40: Quitter " @ Quitter.getLinearVelocity() @ " path " @ Quitter.getAttachedToPath() @ ", Stayer " @ Stayer.getLinearVelocity() @ ", DoomedA "
           @ DoomedA.getLinearVelocity() @ " path " @ DoomedA.getAttachedToPath() @ ", PDetach " @ PDetach.getAttachedObjectCount());
   if (%n == 250)
   {
      echo("tick 250: Looper " @ Looper.getPosition() @ " velocity " @ Looper.getLinearVelocity() @ ", Early "
           @ Early.getPosition() @ ", Late " @ Late.getPosition());
      quit();
      return;
   }
   schedule(0, 0, tick, %n + 1);
}
schedule(0, 0, tick, 1);
