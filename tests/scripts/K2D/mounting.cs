// Link points and mounting: reused link ids, the cycle refused, a rigid child
// following its parent in the same call, a child pulled by force, the ring
// keeping a child after its parent, children when their parent leaves, and
// children whose link point goes or that go after dismounting.
$timeAdvance = 32;
new k2dSceneGraph(S);
k2dBeginScene(S);
function S::onSafeDelete(%this, %id) { echo("  onSafeDelete " @ %id.getName()); }
function names(%ids)
{
   %text = "";
   for (%i = 0; %i < getWordCount(%ids); %i++)
      %text = %text @ getWord(%ids, %i).getName() @ " ";
   return %text;
}

echo("-- link points");
new k2dSceneObject(Hub);
echo("  ids " @ Hub.addLinkPoint("0 0") SPC Hub.addLinkPoint(0, 0) SPC Hub.addLinkPoint("1 0")
     SPC Hub.addLinkPoint("0 1"));
Hub.removeLinkPoint(2);
echo("  after removing 2: " @ Hub.addLinkPoint("-1 0") @ ", ids " @ Hub.getAllLinkpointIDs());
Hub.removeLinkPoint(1);
echo("  1 removed once: count " @ Hub.getLinkCount());
Hub.removeLinkPoint(1);
echo("  1 removed twice: count " @ Hub.getLinkCount());
Hub.removeLinkPoint(1);
echo("  LinkPoints field " @ Hub.LinkPoints);
Hub.LinkPoints = "1 0 0 1 -1";
echo("  set to \"1 0 0 1 -1\": " @ Hub.LinkPoints @ ", ids " @ Hub.getAllLinkpointIDs());
echo("  addLinkPoint(1, 2, 3) gives " @ Hub.addLinkPoint("1 2", 3));

echo("-- refused mounts");
new k2dSceneObject(A);
new k2dSceneObject(B);
new k2dSceneObject(C);
k2dEndScene();
new k2dSceneObject(Loose);
k2dBeginScene(S);
new k2dSceneGraph(Other);
new k2dSceneObject(Elsewhere) { scenegraph = Other; };
echo("  " @ A.mount(NoSuchObject));
echo("  " @ A.mount(A));
echo("  " @ Loose.mount(A));
echo("  " @ A.mount(Loose));
echo("  " @ A.mount(Elsewhere));
echo("  " @ A.mountToLinkpoint(B, 7));
echo("  " @ A.mount(B, "1"));
echo("  B on C: " @ B.mount(C));
echo("  A on B: " @ A.mount(B));
echo("  B on A: " @ B.mount(A) @ ", B mounted " @ B.getIsMounted() @ ", A on " @ A.getMountedParent().getName());
echo("  again on the same point: " @ A.mountToLinkpoint(B, A.getMountedParent().getAllLinkpointIDs()));
Loose.delete();

echo("-- rigid child");
new k2dSceneObject(Parent) { Position = "50 50"; };
new k2dSceneObject(Child);
new k2dSceneObject(Between);
echo("  link " @ Child.mount(Parent, "1 0") @ ", child at " @ Child.getPosition());
Parent.setPosition(100, 100);
echo("  parent moved: child at " @ Child.getPosition() @ " mounted " @ Child.getIsMounted());
echo("  ring " @ names(S.getSceneObjectList()));
echo("  children " @ names(Parent.getAllMountedChildren()) @ "| of link 1: "
     @ names(Parent.getChildrenOfLinkpoint(1)) @ "| of link 2: " @ names(Parent.getChildrenOfLinkpoint(2)));
echo("  force " @ Child.getMountForce() @ ", owned " @ Child.getMountOwned() @ ", track "
     @ Child.getMountTrackRotation() @ ", inherit " @ Child.getMountInheritAttributes());
Parent.setRotation(90);
Parent.Visible = false;

echo("-- pulled child");
new k2dSceneObject(Anchor) { Position = "100 0"; };
new k2dSceneObject(Follower);
Follower.mount(Anchor, "0 0", 2, false, false);
echo("  force " @ Follower.getMountForce() @ " at " @ Follower.getPosition());
// A pull of 40 would carry it past the point in one tick: it stops on it.
new k2dSceneObject(Snapper);
Snapper.mount(Anchor, "0 0", 40, false, false);

echo("-- when the parent leaves");
new k2dSceneObject(Leaving);
new k2dSceneObject(OwnedKid);
new k2dSceneObject(FreeKid);
OwnedKid.mount(Leaving);
FreeKid.mount(Leaving, "0 0", 0, true, true, false);
Leaving.removeFromScene();
echo("  OwnedKid mounted " @ OwnedKid.getIsMounted() @ ", FreeKid mounted " @ FreeKid.getIsMounted());

echo("-- a child deleted after dismounting");
new k2dSceneObject(Holder);
%gone = new k2dSceneObject();
%gone.mount(Holder);
%gone.dismount();
%gone.delete();
echo("  children \"" @ Holder.getAllMountedChildren() @ "\" links " @ Holder.getLinkCount());

echo("-- link points removed under a child");
new k2dSceneObject(Base);
new k2dSceneObject(Rider) { Position = "7 7"; };
Rider.mount(Base, "1 1");
Base.removeAllLinkPoints();
echo("  removeAll: Rider mounted " @ Rider.getIsMounted() @ ", links " @ Base.getLinkCount());
%id = Base.addLinkPoint("0 1");
Rider.mountToLinkpoint(Base, %id);
Base.removeLinkPoint(%id);
echo("  one reference back: Rider mounted " @ Rider.getIsMounted());
Base.removeLinkPoint(%id);
echo("  the point gone: Rider mounted " @ Rider.getIsMounted() @ ", links " @ Base.getLinkCount());

function report(%n)
{
   %d = getWord(Anchor.getPosition(), 0) - getWord(Follower.getPosition(), 0);
   echo("tick " @ %n @ ": Follower " @ Follower.getPosition() @ " left " @ %d);
   if (%n == 1)
      echo("  OwnedKid " @ isObject(OwnedKid) @ ", FreeKid " @ isObject(FreeKid));
   if (%n == 2)
   {
      echo("  OwnedKid " @ isObject(OwnedKid) @ ", FreeKid " @ isObject(FreeKid));
      echo("  Snapper " @ Snapper.getPosition());
      echo("  Child " @ Child.getPosition() @ " rotation " @ Child.getRotation() @ " visible " @ Child.Visible);
   }
   if (%n == 5)
   {
      quit();
      return;
   }
   schedule(0, 0, report, %n + 1);
}
schedule(0, 0, report, 1);
