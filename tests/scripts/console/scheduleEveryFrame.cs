// A function that schedules itself again with delay 0 runs once per frame:
// with $timeAdvance = 10 it sees the clock move on by 10 each time.
$timeAdvance = 10;
$start = getSimTime();

function tick(%left)
{
   echo("tick at " @ (getSimTime() - $start));
   if (%left > 1)
      schedule(0, 0, tick, %left - 1);
   else
      quit();
}

schedule(0, 0, tick, 3);
