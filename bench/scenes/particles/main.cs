// The korval side of bench/loveCompare.sh's "particles" case: one effect in
// the middle of the shared 800 x 600 scene window (benchWindow.cs) keeping
// $count particles alive: emitting $count / 2 a second that live 2 s, drawn
// 4 x 4 from the first cell of the shared sheet, spinning at 180 degrees a
// second and fading out over their life. An emitter emits at most 1000
// particles a second, so the rate is shared out over as many emitters of the
// one effect as it needs. The warm-up is 3 s, for the particles to reach
// their steady count; the live count is counted every measured frame.
exec("benchWindow.cs");

datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };

// Sets the single key of an emitter's or an effect's graph.
function setGraphValue(%object, %graph, %value)
{
   %object.selectGraph(%graph);
   %object.setDataKeyValue(0, %value);
}

$life = 2;
$rate = $count / $life;
$emitters = mCeil($rate / 1000);
%fx = new k2dParticleEffect(Burst);
BenchScene.addToScene(%fx);
%fx.setPosition(400, 300);
// The emitters take their direction from the effect; a force of 1 leaves
// the particles' speed as their speed graph gives it.
setGraphValue(%fx, "emissionforce_base", 1);
for (%i = 0; %i < $emitters; %i++)
{
   %em = %fx.addEmitter();
   %em.setImageMap(Sheet, 0);
   setGraphValue(%em, "quantity_base", $rate / $emitters);
   setGraphValue(%em, "particlelife_base", $life);
   setGraphValue(%em, "sizex_base", 4);
   setGraphValue(%em, "sizey_base", 4);
   setGraphValue(%em, "speed_base", 50);
   setGraphValue(%em, "spin_base", 180);
   setGraphValue(%em, "visibility_life", 1);
   %em.addDataKey(1, 0);
}
%fx.playEffect();

$warmUp = 3000;
// The particles alive in the effect's emitters.
function benchLiveCount()
{
   %live = 0;
   for (%i = 0; %i < $emitters; %i++)
      %live += Burst.getEmitterObject(%i).getParticleCount();
   return %live;
}
