// Lists of ids handed back to scripts are whole however long: link points,
// mounted children (all, and of one link point) and the collisions of a cast,
// each well past 4,096 characters, give every id and no warning.
new k2dSceneGraph(ListScene);
k2dBeginScene(ListScene);

// Whether list holds exactly the count ids that the objects first, first + 1,
// ... in $made[] have (or the numbers first..first + count - 1 without $made).
function checkList(%name, %list, %count)
{
   %words = getWordCount(%list);
   %ok = %words == %count;
   for (%i = 0; %ok && %i < %count; %i++)
      %ok = getWord(%list, %i) == ($made[%i] $= "" ? %i + 1 : $made[%i]);
   echo("  " @ %name @ ": " @ %words @ " ids, " @ strlen(%list) @ " characters, " @ (%ok ? "all in order" : "WRONG"));
}

new k2dSceneObject(Hub) { Size = "10 10"; };
for (%i = 0; %i < 1500; %i++)
   Hub.addLinkPoint(-1 + %i / 1000, 0);
echo("-- link points");
checkList("getAllLinkpointIDs", Hub.getAllLinkpointIDs(), 1500);

%link = Hub.addLinkPoint("0.5 0.5");
for (%i = 0; %i < 1200; %i++)
{
   %child = new k2dSceneObject();
   %child.mountToLinkpoint(Hub, %link);
   $made[%i] = %child.getId();
}
echo("-- mounted children");
checkList("getAllMountedChildren", Hub.getAllMountedChildren(), 1200);
checkList("getChildrenOfLinkpoint", Hub.getChildrenOfLinkpoint(%link), 1200);
echo("  of another link point: \"" @ Hub.getChildrenOfLinkpoint(1) @ "\"");

echo("-- collisions");
new k2dSceneObject(Caster) { Position = "-100 0"; Size = "1 1"; CollisionActiveSend = 1; };
Caster.setLinearVelocity(100, 0);
for (%i = 0; %i < 1000; %i++)
{
   %target = new k2dSceneObject() { Position = "-80 0"; Size = "1 1"; CollisionActiveReceive = 1; };
   $made[%i] = %target.getId();
}
%hits = Caster.castCollisionList(1);
%found = 0;
for (%i = 0; %i < 1000; %i++)
   %found += strstr(" " @ %hits, " " @ $made[%i] @ " ") >= 0;
echo("  castCollisionList: " @ getWordCount(%hits) @ " ids, " @ strlen(%hits) @ " characters, " @ %found @ " of the targets");
quit();
