// The time step that scripts steer. With $timeAdvance = 16 every frame moves
// simulation time on by exactly 16 ms, whatever real time the frame took; with
// $timeScale = 0 simulation time stands while frames go on running and the
// platform's clock ($Sim::Time) still follows real time.
$Pref::timeManagerProcessInterval = 5;
$timeAdvance = 16;

function fixedStep(%left, %last)
{
   %now = getSimTime();
   if (%last !$= "")
      echo("advanced by " @ %now - %last);
   if (%left > 0)
      schedule(0, 0, fixedStep, %left - 1, %now);
   else
      startStandingStill();
}

function startStandingStill()
{
   $timeAdvance = 0;
   $timeScale = 0;
   schedule(0, 0, standStill, 0);
}

// The first call comes in the first frame whose step is scaled by 0.
function standStill(%frames)
{
   if (%frames == 0)
   {
      $simStart = getSimTime();
      $clockStart = $Sim::Time;
   }
   if (%frames < 5)
   {
      schedule(0, 0, standStill, %frames + 1);
      return;
   }
   echo("simulation time after " @ %frames @ " more frames at scale 0: moved by " @ getSimTime() - $simStart);
   echo("platform clock moved on: " @ ($Sim::Time > $clockStart));
   quit();
}

schedule(0, 0, fixedStep, 4, "");
