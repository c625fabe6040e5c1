// The gun turret's script methods and their messages, and the test tile's
// datablock class.
datablock k2dImageMapDatablock(TurretMap) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
datablock k2dTestTileDatablock(TurretTTD) { defaultConfig = ""; };
echo("test tile datablock: " @ TurretTTD.getClassName());
new k2dSceneGraph(TurretScene);
$l = TurretScene.getGlobalTileMap().createTileLayer(2, 2, 1, 1);
$gt = $l.setActiveTile(0, 0, "k2dGunTurret");
echo("turret: " @ $gt.getClassName() @ ", " @ $l.getTileType(0, 0));
echo("setImageMap(\"\") -> " @ $gt.setImageMap(""));
echo("setFrame(0) without a map -> " @ $gt.setFrame(0));
echo("setImageMap(NoSuchMap) -> " @ $gt.setImageMap(NoSuchMap));
echo("setImageMap(TurretMap, 4) -> " @ $gt.setImageMap(TurretMap, 4));
echo("setImageMap(TurretMap, 2) -> " @ $gt.setImageMap(TurretMap, 2));
echo("setFrame(3) -> " @ $gt.setFrame(3));
// The message names the turret by its id.
echo("setFrame(4) -> " @ $gt.setFrame(4) @ " (turret " @ $gt @ ")");
echo("setTrackObject(\"nobody\") -> " @ $gt.setTrackObject("nobody"));
new ScriptObject(NotInAScene);
echo("setTrackObject(NotInAScene) -> " @ $gt.setTrackObject(NotInAScene));
new k2dSceneObject(TurretTarget);
echo("setTrackObject(TurretTarget) -> " @ $gt.setTrackObject(TurretTarget));
echo("-- a test tile with the wrong datablock");
datablock k2dActiveTileDatablock(TurretATD) { defaultConfig = ""; };
echo("-> " @ $l.setActiveTile(1, 0, "k2dTestTile", TurretATD) @ ", " @ $l.getTileType(1, 0));
echo("with its own -> " @ ($l.setActiveTile(1, 1, "k2dTestTile", TurretTTD) > 0) @ ", " @ $l.getTileType(1, 1));
quit();
