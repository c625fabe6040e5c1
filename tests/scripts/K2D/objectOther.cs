// The scene object's other methods as a table: state flags, mounting and
// link points in all their forms, copies, configurations, behaviors, and
// calls of the class's methods without a valid object.
new k2dSceneGraph(RestScene);
k2dBeginScene(RestScene);
new k2dSceneObject(Parent) { Position = "10 10"; Size = "4 4"; };
new k2dSceneObject(Kid);

exec("scriptRows.cs");

// Whether a list of ids names Kid alone.
function onlyKid(%list) { return %list $= (Kid.getId() @ " "); }

$row[0] = "Kid.setVisible(0);"      TAB "Kid.getVisible() SPC Kid.getPaused() SPC Kid.isEnabled()";
$row[1] = "Kid.setPaused(1);"       TAB "Kid.getVisible() SPC Kid.getPaused() SPC Kid.isEnabled()";
$row[2] = "Kid.setEnabled(0);"      TAB "Kid.getVisible() SPC Kid.getPaused() SPC Kid.isEnabled()";
$row[3] = "Kid.setEnabled(1); Kid.setVisible(1); Kid.setPaused(0);" TAB "Kid.getVisible() SPC Kid.getPaused() SPC Kid.isEnabled()";
$row[4] = "$r = Kid.getAttachedToPath();" TAB "$r @ \" | \" @ (Kid.getSceneGraph() == RestScene.getId())";
runRows("state");

$mount = "$r @ \" | \" @ (Kid.getMountedParent() == Parent.getId()) SPC Kid.getPosition() SPC Kid.getMountForce() SPC Kid.getMountTrackRotation() SPC Kid.getMountOwned() SPC Kid.getMountInheritAttributes() @ \" | links \" @ Parent.getAllLinkpointIDs()";
$row[0] = "$r = Kid.mount(Parent);"                          TAB $mount;
$row[1] = "$r = Kid.mount(Parent, \"1 -1\");"                TAB $mount;
$row[2] = "$r = Kid.mount(Parent, -1, 1, 5);"                TAB $mount;
$row[3] = "$r = Kid.mount(Parent, \"1 1\", 2, false, true, false, false);" TAB $mount;
$row[4] = "$r = Kid.mount(Parent, 0, 0, 0, 1, 1, 0, 0);"     TAB $mount;
$row[5] = "$r = Kid.mount(Parent, \"0 0\", 0, 1, 1, 1, 1, 1);" TAB $mount;
$row[6] = "$r = Kid.mount(Parent, 1);"                       TAB $mount;
$row[7] = "$r = Kid.mount(NoSuchObject);"                    TAB $mount;
$row[8] = "$r = Kid.dismount();"                             TAB "$r @ \" | \" @ (Kid.getIsMounted() SPC Kid.getMountForce())";
runRows("mount");

$row[0] = "$r = Parent.addLinkPoint();"                      TAB "$r @ \" | \" @ (Parent.getLinkPoint(1) @ \" | \" @ Parent.getAllLinkpointIDs())";
$row[1] = "$r = Parent.addLinkPoint(\"1 0\");"               TAB "$r @ \" | \" @ (Parent.getAllLinkpointIDs() SPC Parent.getLinkCount())";
$row[2] = "$r = Parent.addLinkPoint(0, 1);"                  TAB "$r @ \" | \" @ (Parent.getAllLinkpointIDs() SPC Parent.getLinkCount())";
$row[3] = "$r = Parent.addLinkPoint(\"0 1\", 2);"            TAB "$r @ \" | \" @ (Parent.getAllLinkpointIDs())";
$row[4] = "$r = Parent.addLinkPoint(3);"                     TAB "$r @ \" | \" @ (Parent.getAllLinkpointIDs())";
$row[5] = "Parent.setLinkPoint(1, \"-1 -1\");"          TAB "Parent.getLinkPoint(1)";
$row[6] = "Parent.setLinkPoint(1, 1, 1);"               TAB "Parent.getLinkPoint(1)";
$row[7] = "Parent.setLinkPoint(1, \"0 0\", 1);"         TAB "Parent.getLinkPoint(1)";
$row[8] = "$r = Kid.mountToLinkpoint(Parent, 2, 0, true, true, true, true);" TAB "$r @ \" | \" @ (Kid.getPosition() @ \" | \" @ onlyKid(Parent.getChildrenOfLinkpoint(2)) SPC onlyKid(Parent.getAllMountedChildren()))";
$row[9] = "$r = Kid.mountToLinkpoint(Parent, 2);"            TAB "$r @ \" | \" @ (Kid.getMountedParent() == Parent.getId())";
$row[10] = "$r = Kid.mountToLinkpoint(Parent, 77);"          TAB "$r @ \" | \" @ (Kid.getMountedParent() == Parent.getId())";
$row[11] = "$r = Kid.mountToLinkpoint(NoSuchObject, 1);"     TAB "$r @ \" | \" @ (Kid.getMountedParent() == Parent.getId())";
$row[12] = "Kid.dismount(); $r = Kid.mountToLinkpoint(Parent);" TAB "$r @ \" | \" @ (Kid.getIsMounted())";
runRows("link points");

datablock k2dSceneObjectDatablock(BigConfig) { Size = "9 9"; };
datablock k2dSceneObjectDatablock(WideConfig) { Size = "20 1"; };
datablock k2dSceneObjectDatablock(WideToo) { Size = "20 1"; };
datablock AudioDescription(NotAConfig) { volume = 1; };
new k2dSceneObject(Copier) { Size = "3 3"; };
$row[0] = "Copier.setConfigDatablock(BigConfig);"        TAB "Copier.getConfigDatablock() SPC Copier.getSize()";
$row[1] = "Copier.setConfigDatablock(\"NONE\");"         TAB "\"[\" @ Copier.getConfigDatablock() @ \"]\"";
$row[2] = "Copier.setConfigDatablock(BigConfig); Copier.setConfigDatablock();" TAB "\"[\" @ Copier.getConfigDatablock() @ \"]\"";
// A configuration leaves out what the default configuration already says.
$row[3] = "Copier.setSize(3); Copier.setConfigDatablock(WideToo);" TAB "Copier.getSize()";
$row[4] = "setDefaultSceneObjectDatablock(WideConfig); Copier.setSize(3); Copier.setConfigDatablock(WideToo);" TAB "Copier.getSize()";
$row[5] = "setDefaultSceneObjectDatablock(NotAConfig); Copier.setConfigDatablock(WideToo);" TAB "Copier.getSize()";
$row[6] = "setDefaultSceneObjectDatablock(NoSuchThing); Copier.setConfigDatablock(WideToo);" TAB "Copier.getSize()";
$row[7] = "setDefaultSceneObjectDatablock(BigConfig); Copier.setConfigDatablock(WideToo);" TAB "Copier.getSize()";
$row[8] = "$r = Copier.copy(NoSuchObject);"                   TAB "$r @ \" | \" @ (Copier.getSize())";
$row[9] = "$r = Copier.copy(Parent);"                         TAB "$r @ \" | \" @ (Copier.getSize() SPC Copier.getPosition())";
$row[10] = "$r = Copier.clone().getSize();"                    TAB "$r @ \" | \" @ (Copier.getSize())";
$row[11] = "$r = Copier.clone(true).getPosition();"            TAB "$r @ \" | \" @ (Copier.getPosition())";
$row[12] = "Copier.setEnabled(0); $r = Copier.cloneWithBehaviors(true).isEnabled();" TAB "$r @ \" | \" @ (Copier.isEnabled())";
$row[13] = "$r = Copier.cloneWithBehaviors().isEnabled();" TAB "$r @ \" | \" @ (Copier.isEnabled())";
runRows("copies and configurations");

new BehaviorTemplate(Blinker);
$blink = Blinker.createInstance();
Kid.addBehavior($blink);
echo("-- behaviors");
echo("  Blinker is the instance: " @ (Kid.behavior(Blinker) == $blink.getId()));
echo("  unknown: " @ Kid.behavior(NoSuchTemplate));

echo("-- without a valid object");
echo("  [" @ k2dSceneObject::getPosition() @ "]");
echo("  [" @ k2dSceneObject::getPosition(999999) @ "]");
echo("  [" @ k2dSceneObject::setPosition(RestScene, "1 1") @ "]");
echo("  [" @ k2dSceneObject::getSize(Kid) @ "]");
quit();
