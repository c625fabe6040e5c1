// Every emitter setting as one table: the call (with its result, where it has
// one, and any message) and what the getter reads afterwards, starting from the settings
// an emitter has when its effect makes it.
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(IM4) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };
datablock k2dAnimationDatablock(Flicker) { imageMap = IM4; animationFrames = "0 1 2 3"; animationTime = 1; };
new k2dParticleEffect(Fx);
$em = Fx.addEmitter();

echo("-- as made");
$getters = "getVisible getFixedAspect getFixedForceAngle getParticleOrientation getAlignAngleOffset "
           @ "getAlignKeepAligned getRandomAngleOffset getRandomArc getFixedAngleOffset getEmitterType "
           @ "getImageMapNameFrame getAnimationName getUsingAnimation getPivotPoint getUseEffectEmission "
           @ "getLinkEmissionRotation getIntenseParticles getSingleParticle getAttachPositionToEmitter "
           @ "getAttachRotationToEmitter getFirstInFrontOrder getBlending getEffectCollisionStatus";
for (%i = 0; %i < getWordCount($getters); %i++)
   echo(getWord($getters, %i) @ ": \"" @ eval("return $em." @ getWord($getters, %i) @ "();") @ "\"");

echo("-- set and read back");
%i = 0;
$case[%i++] = "setEmitterName(\"Smoke\")"                TAB "getEmitterName()";
$case[%i++] = "setVisible(0)"                            TAB "getVisible()";
$case[%i++] = "setFixedAspect(false)"                    TAB "getFixedAspect()";
$case[%i++] = "setFixedForceAngle(90)"                   TAB "getFixedForceAngle()";
$case[%i++] = "setParticleOrientationMode(random)"       TAB "getParticleOrientation()";
$case[%i++] = "setParticleOrientationMode(aligned)"      TAB "getParticleOrientationMode()";
$case[%i++] = "setParticleOrientationMode(sideways)"     TAB "getParticleOrientationMode()";
$case[%i++] = "setAlignAngleOffset(15)"                  TAB "getAlignAngleOffset()";
$case[%i++] = "setAlignKeepAligned(true)"                TAB "getAlignKeepAligned()";
$case[%i++] = "setRandomAngleOffset(-30)"                TAB "getRandomAngleOffset()";
$case[%i++] = "setRandomArc(45.5)"                       TAB "getRandomArc()";
$case[%i++] = "setFixedAngleOffset(270)"                 TAB "getFixedAngleOffset()";
$case[%i++] = "setEmitterType(area)"                     TAB "getEmitterType()";
$case[%i++] = "setEmitterType(LineY)"                    TAB "getEmitterType()";
$case[%i++] = "setEmitterType(x)"                        TAB "getEmitterType()";
$case[%i++] = "=setImageMap(IM4, 4)"                      TAB "getImageMapNameFrame()";
$case[%i++] = "=setImageMap(Nothing)"                     TAB "getImageMapNameFrame()";
$case[%i++] = "=setImageMap(\"\")"                        TAB "getImageMapNameFrame()";
$case[%i++] = "=setImageMap(IM4, 3)"                      TAB "getImageMapNameFrame()";
$case[%i++] = "=setImageMap(IM4)"                         TAB "getImageMapNameFrame()";
$case[%i++] = "=setAnimationName(Missing)"                TAB "getUsingAnimation() SPC $em.getAnimationName()";
$case[%i++] = "=setAnimationName(Flicker)"                TAB "getUsingAnimation() SPC $em.getAnimationName()";
$case[%i++] = "=getImageMapNameFrame()"                   TAB "getImageMapNameFrame()";
$case[%i++] = "=setImageMap(IM4, 1)"                      TAB "getUsingAnimation() SPC $em.getImageMapNameFrame()";
$case[%i++] = "setPivotPoint(\"0.25 0.75\")"             TAB "getPivotPoint()";
$case[%i++] = "setPivotPoint(0.5, 0.125)"                TAB "getPivotPoint()";
$case[%i++] = "setPivotPoint(\"0.25 0.75\", 1)"          TAB "getPivotPoint()";
$case[%i++] = "setPivotPoint(0.3)"                       TAB "getPivotPoint()";
$case[%i++] = "setUseEffectEmission(0)"                  TAB "getUseEffectEmission()";
$case[%i++] = "setLinkEmissionRotation(1)"               TAB "getLinkEmissionRotation()";
$case[%i++] = "setIntenseParticles(1)"                   TAB "getIntenseParticles()";
$case[%i++] = "setSingleParticle(1)"                     TAB "getSingleParticle()";
$case[%i++] = "setAttachPositionToEmitter(1)"            TAB "getAttachPositionToEmitter()";
$case[%i++] = "setAttachRotationToEmitter(1)"            TAB "getAttachRotationToEmitter()";
$case[%i++] = "setFirstInFrontOrder(1)"                  TAB "getFirstInFrontOrder()";
$case[%i++] = "setBlending(1, FOO)"                      TAB "getBlending()";
$case[%i++] = "setBlending(0, ONE, ZERO)"                TAB "getBlending()";
$case[%i++] = "setBlending(1, one_minus_dst_color, BAR)" TAB "getBlending()";
$case[%i++] = "setBlending(true)"                        TAB "getBlending()";
$case[%i++] = "setEmitterCollisionStatus(0)"             TAB "getEffectCollisionStatus()";
for (%i = 1; $case[%i] !$= ""; %i++)
{
   // A call marked "=" answers a result, printed after it.
   %call = getField($case[%i], 0);
   %answers = getSubStr(%call, 0, 1) $= "=";
   if (%answers)
   {
      %call = getSubStr(%call, 1, 1000);
      %call = %call @ " -> \"" @ eval("return $em." @ %call @ ";") @ "\"";
   }
   else
      eval("$em." @ %call @ ";");
   echo(%call @ " | " @ getField($case[%i], 1) @ ": \"" @ eval("return $em." @ getField($case[%i], 1) @ ";") @ "\"");
}
quit();
