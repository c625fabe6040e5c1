// The korval side of bench/loveCompare.sh's "particles" case: one effect in
// the middle of the shared 800 x 600 scene window (benchWindow.cs) emitting
// $count particles a second that live 2 s, drawn 4 x 4 from the first cell
// of the shared sheet, spinning at 180 degrees a second and fading out over
// their life. An emitter emits at most 1000 particles a second, so the rate
// is shared out over as many emitters of the one effect as it needs.
// After benchWindow.cs's 2 s of warm-up and 1 s more for the particles to
// reach their steady count, the frame times of the next 5 s are gathered and
// "median MS live N frames F in D" is printed before korval quits: the median
// frame time in milliseconds, the live count the rate holds (rate x
// lifetime), and the frames timed in D milliseconds. With $profile set (in
// count.cs) the profiler records those frames and its dump follows.
exec("benchWindow.cs");

datablock k2dImageMapDatablock(Sheet) { imageName = "sheet"; cellWidth = 32; cellHeight = 32; };

// Sets the single key of an emitter's graph.
function setGraphValue(%emitter, %graph, %value)
{
   %emitter.selectGraph(%graph);
   %emitter.setDataKeyValue(0, %value);
}

$life = 2;
$emitters = mCeil($count / 1000);
%fx = new k2dParticleEffect(Burst);
BenchScene.addToScene(%fx);
%fx.setPosition(400, 300);
for (%i = 0; %i < $emitters; %i++)
{
   %em = %fx.addEmitter();
   %em.setImageMap(Sheet, 0);
   setGraphValue(%em, "quantity_base", $count / $emitters);
   setGraphValue(%em, "particlelife_base", $life);
   setGraphValue(%em, "sizex_base", 4);
   setGraphValue(%em, "sizey_base", 4);
   setGraphValue(%em, "speed_base", 50);
   setGraphValue(%em, "spin_base", 180);
   setGraphValue(%em, "visibility_life", 1);
   %em.addDataKey(1, 0);
}
%fx.playEffect();

// Frame times by whole millisecond, so the median needs no sort.
$measureStart = 0;
$lastFrame = 0;
$timed = 0;
function BenchScene::onUpdateScene(%this)
{
   %now = getRealTime();
   if (!$started)
      $started = %now;
   else if ($measureStart)
   {
      %ms = %now - $lastFrame;
      $frameTimes[%ms]++;
      $timed++;
      if (%now - $measureStart >= 5000)
      {
         %seen = 0;
         for (%ms = 0; %seen * 2 < $timed; %ms++)
            %seen += $frameTimes[%ms];
         echo("median " @ (%ms - 1) @ " live " @ ($count * $life) @ " frames " @ $timed @ " in "
              @ (%now - $measureStart));
         $measureStart = 0;
         $started = -1;
         // The dump is written as this frame's main loop pass ends.
         if ($profile)
            profilerDump();
      }
   }
   else if ($started < 0)
      quit();
   else if (%now - $started >= 3000)
   {
      $measureStart = %now;
      if ($profile)
         profilerEnable(true);
   }
   $lastFrame = %now;
}
