// The effect's life mode (with its checks), its three fields and collision
// flag, and a copy made with cloneWithBehaviors: three emitters whose
// settings and graph keys match the originals', with the effect's own
// graphs and settings, while names and visibility are not copied.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(IM4) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
new k2dSceneGraph(S);
new k2dParticleEffect(Fx) { scenegraph = S; };

echo("-- life mode");
echo("new: " @ Fx.getEffectLifeMode() @ ", playing " @ Fx.getIsEffectPlaying());
%i = 0;
$mode[%i++] = "cycle";
$mode[%i++] = "CYCLE, 0";
$mode[%i++] = "kill, -2";
$mode[%i++] = "Cycle, 2.5";
$mode[%i++] = "bogus, 5";
$mode[%i++] = "KILL, 4";
$mode[%i++] = "STOP, -1";
for (%i = 1; $mode[%i] !$= ""; %i++)
{
   eval("Fx.setEffectLifeMode(" @ $mode[%i] @ ");");
   echo("setEffectLifeMode(" @ $mode[%i] @ ") -> " @ Fx.getEffectLifeMode());
}

echo("-- fields");
echo("read: " @ Fx.effectMode SPC Fx.effectTime SPC Fx.useEffectCollisions);
Fx.effectMode = "cycle";
echo("effectMode = cycle: " @ Fx.getEffectLifeMode());
Fx.effectTime = -4;
echo("effectTime = -4: " @ Fx.effectTime);
Fx.effectTime = 3;
Fx.useEffectCollisions = false;
echo("effectTime = 3, useEffectCollisions = false: " @ Fx.getEffectLifeMode() @ ", " @ Fx.getEffectCollisionStatus());
Fx.setEffectCollisionStatus(1);
echo("setEffectCollisionStatus(1): " @ Fx.useEffectCollisions);
new k2dParticleEffect(Declared) { effectMode = "STOP"; effectTime = 7; useEffectCollisions = 0; };
echo("declared: " @ Declared.getEffectLifeMode() @ ", " @ Declared.getEffectCollisionStatus());

echo("-- copies");
function describe(%em)
{
   %text = %em.getFixedAspect() SPC %em.getFixedForceAngle() SPC %em.getParticleOrientation()
           SPC %em.getAlignAngleOffset() SPC %em.getAlignKeepAligned() SPC %em.getRandomAngleOffset()
           SPC %em.getRandomArc() SPC %em.getFixedAngleOffset() SPC %em.getEmitterType() SPC "["
           @ %em.getImageMapNameFrame() @ "]" SPC %em.getPivotPoint() SPC %em.getUseEffectEmission()
           SPC %em.getLinkEmissionRotation() SPC %em.getIntenseParticles() SPC %em.getSingleParticle()
           SPC %em.getAttachPositionToEmitter() SPC %em.getAttachRotationToEmitter() SPC %em.getFirstInFrontOrder()
           SPC %em.getBlending() SPC %em.getEffectCollisionStatus();
   return %text SPC keys(%em, "quantity_base") SPC keys(%em, "red_life") SPC keys(%em, "emissionarc_var");
}
function keys(%object, %graph)
{
   %object.selectGraph(%graph);
   %text = %graph @ "(" @ %object.getTimeRepeat() SPC %object.getValueScale() @ ")";
   for (%k = 0; %k < %object.getDataKeyCount(); %k++)
      %text = %text SPC %object.getDataKey(%k);
   return %text;
}

%a = Fx.addEmitter();
%a.setEmitterName("Sparks");
%a.setImageMap(IM4, 2);
%a.setFixedForceAngle(45);
%a.setParticleOrientationMode(RANDOM);
%a.setRandomArc(90);
%a.setVisible(0);
%a.selectGraph("quantity_base");
%a.addDataKey(5, 40);
%a.addDataKey(9, 20);
%b = Fx.addEmitter();
%b.setEmitterType(AREA);
%b.setPivotPoint(0, 0);
%b.setBlending(0, DST_COLOR, ONE);
%b.setSingleParticle(1);
%b.setEmitterCollisionStatus(0);
%b.selectGraph("red_life");
%b.addDataKey(0.5, 0.25);
%b.setTimeRepeat(2);
%c = Fx.addEmitter();
%c.setAttachPositionToEmitter(1);
%c.setFirstInFrontOrder(1);
%c.setAlignKeepAligned(1);
%c.selectGraph("emissionarc_var");
%c.setValueScale(3);
%c.addDataKey(100, 700);
Fx.selectGraph("sizex_scale");
Fx.addDataKey(20, 50);
Fx.setEffectLifeMode(KILL, 6);

%copy = Fx.cloneWithBehaviors();
echo("copy: " @ %copy.getClassName() @ ", emitters " @ %copy.getEmitterCount() @ ", " @ %copy.getEffectLifeMode()
     @ ", collisions " @ %copy.getEffectCollisionStatus() @ ", in the scene " @ (%copy.getSceneGraph() == S.getId()));
echo("copy's sizex_scale: " @ keys(%copy, "sizex_scale"));
for (%i = 0; %i < 3; %i++)
{
   %from = Fx.getEmitterObject(%i);
   %to = %copy.getEmitterObject(%i);
   echo(%from.getEmitterName() @ " -> " @ %to.getEmitterName() @ ": parent is copy "
        @ (%to.getParentEffect() == %copy) @ ", visible " @ %to.getVisible() @ ", matches "
        @ (describe(%from) $= describe(%to)));
   echo("  " @ describe(%to));
}
quit();
