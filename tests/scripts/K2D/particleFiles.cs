// Effect and emitter files from scripts: saving and loading need a scene,
// a save raises "onEffectSaved", a file of three emitters replaces an
// effect's five (an unnamed one named after its place), emitter files,
// missing files and writes outside the game's folders, an effect whose
// level declaration names its file, and a scene saved while its effect plays.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(FilesMap) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };

function FileFx::onEffectSaved(%this)
{
   // The file is whole when the callback reads it.
   echo("  onEffectSaved " @ (%this == FileFx.getId()) @ ", " @ fileSize("three.eff") @ " bytes");
}

function names(%fx)
{
   %text = %fx.getEmitterCount() @ ":";
   for (%i = 0; %i < %fx.getEmitterCount(); %i++)
      %text = %text SPC %fx.getEmitterObject(%i).getEmitterName();
   return %text;
}

echo("-- no scene");
new k2dParticleEffect(Loose);
%loose = Loose.addEmitter();
echo("  saveEffect " @ Loose.saveEffect("loose.eff"));
echo("  loadEffect " @ Loose.loadEffect("loose.eff"));
echo("  saveEmitter " @ %loose.saveEmitter("loose.emt"));
new k2dParticleEmitter(Orphan);
echo("  loadEmitter without an effect " @ Orphan.loadEmitter("loose.emt"));

echo("-- an effect of three emitters saved");
new k2dSceneGraph(FilesScene);
new k2dParticleEffect(FileFx) { scenegraph = FilesScene; Position = "5 6"; effectMode = "STOP"; effectTime = 3; };
FileFx.addEmitter().setEmitterName("Flame");
FileFx.addEmitter().setEmitterName("");
%smoke = FileFx.addEmitter();
%smoke.setEmitterName("Smoke");
%smoke.setImageMap(FilesMap, 3);
%smoke.setEmitterType("LINEY");
%smoke.selectGraph("quantity_base");
%smoke.addDataKey(2, 40);
FileFx.selectGraph("spin_scale");
FileFx.addDataKey(1, 7);
echo("  saveEffect " @ FileFx.saveEffect("three.eff") @ ", " @ fileSize("three.eff") @ " bytes");

echo("-- loaded into an effect of five");
new k2dParticleEffect(Five) { scenegraph = FilesScene; };
for (%i = 0; %i < 5; %i++)
   Five.addEmitter();
echo("  before " @ names(Five));
echo("  loadEffect " @ Five.loadEffect("three.eff"));
echo("  after " @ names(Five));
echo("  position " @ Five.getPosition() @ ", mode " @ Five.getEffectLifeMode() @ ", file " @ Five.effectFile);
%loaded = Five.findEmitterObject("Smoke");
echo("  smoke: " @ %loaded.getImageMapNameFrame() @ ", " @ %loaded.getEmitterType() @ ", graph value "
   @ %loaded.getGraphValue(2) @ ", parent " @ (%loaded.getParentEffect() == Five.getId()));
echo("  effect graph still selected: " @ Five.getDataKeyCount() SPC Five.getGraphValue(1));

echo("-- emitter files");
echo("  saveEmitter " @ %smoke.saveEmitter("smoke.emt") @ ", " @ fileSize("smoke.emt") @ " bytes");
%plain = Five.getEmitterObject(0);
echo("  loadEmitter " @ %plain.loadEmitter("smoke.emt") @ ": " @ %plain.getEmitterName() SPC
   %plain.getImageMapNameFrame() SPC %plain.getEmitterType());
echo("  an effect file read as an emitter " @ %plain.loadEmitter("three.eff"));
echo("  kept: " @ %plain.getEmitterName());

echo("-- missing files and writes outside the game");
echo("  loadEffect " @ Five.loadEffect("missing.eff"));
echo("  loadEmitter " @ %plain.loadEmitter("missing.emt"));
echo("  saveEffect " @ Five.saveEffect("/proc/korval.eff"));
echo("  saveEmitter " @ %plain.saveEmitter("/proc/korval.emt"));
echo("  still " @ names(Five));

echo("-- an onStopEffect that deletes its effect while it is saved or loaded");
function Doomed::onStopEffect(%this)
{
   echo("  onStopEffect deletes " @ %this.getName());
   %this.delete();
}
new k2dParticleEffect(DoomedSave) { scenegraph = FilesScene; class = Doomed; };
DoomedSave.addEmitter();
DoomedSave.playEffect();
echo("  saveEffect " @ DoomedSave.saveEffect("doomed.eff") @ ", still there " @ isObject(DoomedSave));
new k2dParticleEffect(DoomedLoad) { scenegraph = FilesScene; class = Doomed; };
DoomedLoad.addEmitter();
DoomedLoad.playEffect();
echo("  loadEffect " @ DoomedLoad.loadEffect("three.eff") @ ", still there " @ isObject(DoomedLoad));

echo("-- an effect declared in a level");
new k2dSceneGraph(LevelScene)
{
   new k2dParticleEffect(LevelFx) { effectFile = "three.eff"; };
};
echo("  scene " @ (LevelFx.getSceneGraph() == LevelScene.getId()) @ ", " @ names(LevelFx));
echo("  playing before the level's post-initialisation: " @ LevelFx.getIsEffectPlaying());
LevelScene.performPostInit();
echo("  after it: " @ LevelFx.getIsEffectPlaying());
new k2dParticleEffect(Unplaced) { effectFile = "three.eff"; };
echo("  outside a level: scene " @ Unplaced.getSceneGraph() @ ", " @ names(Unplaced) @ ", file " @ Unplaced.effectFile);

echo("-- a scene saved with a playing effect");
new k2dSceneGraph(PlayScene);
new k2dParticleEffect(PlayFx) { scenegraph = PlayScene; };
PlayFx.addEmitter().selectGraph("quantity_base");
PlayFx.getEmitterObject(0).addDataKey(0, 50);
echo("  playEffect " @ PlayFx.playEffect());
// Each live particle adds its record to the file, so a scene saved again
// right after loading has the same size only when every particle came back.
function saveLoadAndSaveAgain()
{
   echo("  playing " @ PlayFx.getIsEffectPlaying() @ ", saveScene " @ PlayScene.saveScene("playing.scn") @ ", "
      @ fileSize("playing.scn") @ " bytes");
   echo("  loadScene " @ PlayScene.loadScene("playing.scn"));
   %fx = PlayScene.getSceneObject(1);
   echo("  loaded: " @ %fx.getClassName() @ ", playing " @ %fx.getIsEffectPlaying());
   echo("  saved again " @ PlayScene.saveScene("again.scn") @ ", " @ fileSize("again.scn") @ " bytes");
   %fx.stopEffect(false);
   echo("  stopped, without particles " @ PlayScene.saveScene("stopped.scn") @ ", " @ fileSize("stopped.scn")
      @ " bytes");
   quit();
}
schedule(500, 0, saveLoadAndSaveAgain);
