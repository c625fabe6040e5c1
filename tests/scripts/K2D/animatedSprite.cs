// Animations checked against their map, and animated sprites played by the
// scene's ticks: refused plays, start frames, frame indices, reverse play,
// "onFrameChange" on the ticks where the index changes, "onAnimationEnd" once
// per finished play, and a sprite deleted by its own callback.
$timeAdvance = 32;
$pref::K2D::imageMapFixedMaxTextureSize = 1024;
datablock k2dImageMapDatablock(IM) { imageName = "img/cells"; cellWidth = 32; cellHeight = 32; };

echo("-- datablocks");
datablock k2dAnimationDatablock(Seven) { imageMap = IM; animationFrames = "0 7 2"; };
echo("skipping one added: " @ isObject(Seven));
datablock k2dAnimationDatablock(OnlyBad) { imageMap = IM; animationFrames = "7 -1"; };
echo("only invalid frames added: " @ isObject(OnlyBad));
datablock k2dAnimationDatablock(NoMap) { imageMap = Missing; };
echo("missing map added: " @ isObject(NoMap));
datablock k2dAnimationDatablock(Every) { imageMap = IM; animationTime = 1; };
datablock k2dAnimationDatablock(Cycle) { imageMap = IM; animationFrames = "0 1 2 3"; animationTime = 1; };
datablock k2dAnimationDatablock(Once) { imageMap = IM; animationFrames = "0 1 2 3"; animationTime = 0.128;
                                        animationCycle = 0; };
datablock k2dAnimationDatablock(Back) { imageMap = IM; animationFrames = "0 1 2 3"; animationReverse = 1; };
datablock k2dAnimationDatablock(LateStart) { imageMap = IM; animationFrames = "0 1 2 3"; startFrame = 9; };

new k2dSceneGraph(S);
k2dBeginScene(S);

function Anim::onAnimationStart(%this) { echo("  " @ %this.getName() @ " onAnimationStart " @ %this.getAnimation()); }
function Anim::onAnimationEnd(%this) { echo("  " @ %this.getName() @ " onAnimationEnd at tick " @ $tick); }
function Anim::onFrameChange(%this, %index)
{
   echo("  " @ %this.getName() @ " onFrameChange " @ %index @ " at tick " @ $tick);
   if (%this.getName() $= "Doomed")
      %this.delete();
}

new k2dAnimatedSprite(Probe) { class = Anim; };
echo("-- plays");
echo("playAnimation(nope) -> " @ Probe.playAnimation(nope) @ ", animation [" @ Probe.getAnimationName() @ "]");
echo("every frame: " @ Probe.playAnimation(Every) SPC Probe.getAnimationFrame() SPC Probe.getAnimationTime());
Probe.setAnimationFrame(3);
echo("  last of the four: " @ Probe.getAnimationFrame() SPC Probe.getAnimationTime());
Probe.playAnimation(Cycle, false, 9);
echo("start frame 9: index " @ Probe.getAnimationFrame() @ " time " @ Probe.getAnimationTime());
Probe.setAnimationFrame(2);
echo("setAnimationFrame(2): " @ Probe.getAnimationFrame() SPC Probe.getAnimationTime());
Probe.setAnimationFrame(-1);
Probe.setAnimationFrame(4);
Probe.setAnimation(LateStart);
echo("datablock start frame 9: index " @ Probe.getAnimationFrame() @ ", startFrame now " @ LateStart.startFrame);
Probe.animationName = Back;
echo("reverse: index " @ Probe.getAnimationFrame() @ " time " @ Probe.getAnimationTime() @ " field "
     @ Probe.animationName);
echo("finished " @ Probe.getIsAnimationFinished());
Probe.delete();

new k2dAnimatedSprite(Changer) { class = Anim; };
Changer.setFrameChangeCallback(true);
Changer.playAnimation(Cycle);
new k2dAnimatedSprite(Ender) { class = Anim; };
Ender.playAnimation(Once);
new k2dAnimatedSprite(Doomed) { class = Anim; };
Doomed.setFrameChangeCallback(1);
Doomed.playAnimation(Cycle);

function tick(%n)
{
   $tick = %n;
   if (%n == 10)
   {
      echo("  Ender finished " @ Ender.getIsAnimationFinished() @ ", plays again");
      Ender.playAnimation(Once);
   }
   if (%n == 40)
   {
      echo("Doomed exists: " @ isObject(Doomed) @ ", Changer at " @ Changer.getAnimationFrame());
      quit();
      return;
   }
   schedule(0, 0, tick, %n + 1);
}
echo("-- ticks");
schedule(0, 0, tick, 1);
