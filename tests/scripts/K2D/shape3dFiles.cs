// The 3-D shape object in files and copies: its "2DS3" block through
// saveCopy and loadCopy and through a scene file, a copy with a corrupted
// tag, a clone playing the same animation, the texture list and skins.
$timeAdvance = 32;
new k2dSceneGraph(FileScene);
k2dBeginScene(FileScene);

function describe(%title, %o)
{
   echo("  " @ %title @ ": " @ %o.shape SPC "| detail " @ %o.detailLevel SPC %o.intraDetailLevel SPC "| quat "
        @ %o.getShapeAngularRotation() @ " | spin " @ %o.getShapeAngularVelocity() @ " | offset "
        @ %o.getShapeOffset() @ " | scale " @ %o.getShapeScale() @ " | euler " @ %o.getShapeRotation());
}

new k2dShape3D(Saved) { shape = "shapes/cube.qsf"; Position = "3 4"; Size = "8 6"; };
Saved.setTriggerActive(true);
Saved.setDetailLevel(1, 0.75);
Saved.setShapeRotation(0, 0, 90);
Saved.setShapeAngularVelocity(0, 45, 0);
Saved.setShapeOffset(1, 2, 3);
Saved.setShapeScale(1, 2, 3);
describe("saved", Saved);

echo("-- saveCopy and loadCopy");
echo("  saveCopy " @ Saved.saveCopy("saved.copy"));
new k2dShape3D(Loaded);
Loaded.setShapeRotation(10, 20, 30);
echo("  loadCopy " @ Loaded.loadCopy("saved.copy"));
describe("loaded", Loaded);
echo("  trigger active: " @ Loaded.setTriggerActive(false) SPC "(set), position " @ Loaded.getPosition());

echo("-- a copy with a corrupted tag");
%file = new FileStreamObject();
%file.open("saved.copy", "ReadWrite");
// The "2DS3" block is the file's last 69 bytes and the shape name.
%file.setPosition(%file.getStreamSize() - 69 - strlen(Saved.shape));
%file.writeString("X");
%file.close();
%file.delete();
new k2dShape3D(Corrupt);
echo("  loadCopy " @ Corrupt.loadCopy("saved.copy"));

echo("-- a scene file");
Loaded.delete();
Corrupt.delete();
echo("  saveScene " @ FileScene.saveScene("shapes.scene"));
FileScene.clearScene(true);
echo("  loadScene " @ FileScene.loadScene("shapes.scene"));
for (%i = 0; %i < FileScene.getSceneObjectCount(); %i++)
   if (FileScene.getSceneObject(%i).getClassName() $= "k2dShape3D")
      %source = FileScene.getSceneObject(%i);
describe("from the scene", %source);

echo("-- a clone plays the same animation");
%source.playAnimation("spin", 0.5);
%clone = %source.cloneWithBehaviors();
describe("clone", %clone);
echo("  animation [" @ %clone.animation @ "], count " @ %clone.getDetailLevelCount());

echo("-- texture list and skins");
echo("  [" @ %clone.getTextureFileList() @ "]");
echo("  skin " @ %clone.setSkin("red", "hot") @ ", list [" @ %clone.getTextureFileList() @ "]");
quit();
