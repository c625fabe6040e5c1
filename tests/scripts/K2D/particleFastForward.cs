// Fast-forwarding an effect with one emitter: moveEffectTo and
// findParticlePeak over one set-up each, the particles left alive, the
// invalid times (among them times of more steps than can be counted), and
// effects without emitters or a scene.
new k2dParticleEffect(Unplaced);
Unplaced.addEmitter();
new k2dSceneGraph(S);

// An effect in the scene with one emitter of the given quantity and lifetime.
function effectOf(%quantity, %lifetime)
{
   %fx = new k2dParticleEffect() { scenegraph = S; };
   %em = %fx.addEmitter();
   %em.selectGraph("quantity_base");
   %em.addDataKey(0, %quantity);
   %em.selectGraph("particlelife_base");
   %em.addDataKey(0, %lifetime);
   return %fx;
}

%i = 0;
$case[%i++] = "quantity 4" TAB "effectOf(4, 2)" TAB "moveEffectTo(1, 0.5)";
$case[%i++] = "single particle" TAB "effectOf(4, 2)" TAB "moveEffectTo(1, 0.5)" TAB "setSingleParticle(true)";
$case[%i++] = "quantity scale 0" TAB "effectOf(4, 2)" TAB "moveEffectTo(1, 0.5)" TAB "" TAB "0";
$case[%i++] = "lifetime 0" TAB "effectOf(4, 0)" TAB "moveEffectTo(1, 0.5)";
$case[%i++] = "peak limit 0" TAB "effectOf(4, 2)" TAB "findParticlePeak(1, 0.5, 0)";
$case[%i++] = "peak limit 3" TAB "effectOf(4, 2)" TAB "findParticlePeak(1, 0.25, 3)";
$case[%i++] = "four steps and a last one of 0" TAB "effectOf(10, 2)" TAB "moveEffectTo(1, 0.25)";
$case[%i++] = "step above the time" TAB "effectOf(4, 2)" TAB "moveEffectTo(1, 2)";
$case[%i++] = "negative step" TAB "effectOf(4, 2)" TAB "moveEffectTo(1, -0.5)";
$case[%i++] = "zero step" TAB "effectOf(4, 2)" TAB "findParticlePeak(1, 0, 5)";
$case[%i++] = "negative search step" TAB "effectOf(4, 2)" TAB "findParticlePeak(1, -0.5, 5)";
$case[%i++] = "negative time" TAB "effectOf(4, 2)" TAB "moveEffectTo(-1, 0.5)";
$case[%i++] = "time beyond a float" TAB "effectOf(4, 2)" TAB "moveEffectTo(\"1e39\", 0.5)";
$case[%i++] = "more steps than can be counted" TAB "effectOf(4, 2)" TAB "moveEffectTo(1e30, 0.25)";
$case[%i++] = "more search steps than can be counted" TAB "effectOf(4, 2)" TAB "findParticlePeak(1e30, 0.25, 5)";
$case[%i++] = "no emitters" TAB "new k2dParticleEffect() { scenegraph = S; }" TAB "moveEffectTo(1, 0.5)";
$case[%i++] = "no emitters, peak" TAB "new k2dParticleEffect() { scenegraph = S; }" TAB "findParticlePeak(1, 0.5, 5)";
$case[%i++] = "no scene" TAB "Unplaced" TAB "moveEffectTo(1, 0.5)";
$case[%i++] = "no scene, peak" TAB "Unplaced" TAB "findParticlePeak(1, 0.5, 5)";
for (%i = 1; $case[%i] !$= ""; %i++)
{
   %row = $case[%i];
   echo("-- " @ getField(%row, 0));
   eval("$fx = " @ getField(%row, 1) @ ";");
   if (getField(%row, 3) !$= "")
      eval("$fx.getEmitterObject(0)." @ getField(%row, 3) @ ";");
   $pref::K2D::particleEngineQuantityScale = getField(%row, 4) $= "" ? 1 : getField(%row, 4);
   eval("%result = $fx." @ getField(%row, 2) @ ";");
   echo(getField(%row, 2) @ " -> " @ %result @ ", playing " @ $fx.getIsEffectPlaying());
   if ($fx.getEmitterCount())
      echo("alive " @ $fx.getEmitterObject(0).getParticleCount());
}
quit();
