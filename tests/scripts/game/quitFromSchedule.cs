// quit() called from a scheduled function: the events of that advance still
// run, onExit runs next, and an event due in the following frame never does.
$timeAdvance = 16;

function stop()
{
   echo("quit at " @ getSimTime());
   quit();
}

function sameAdvance()
{
   echo("due in the same advance, runs at " @ getSimTime());
}

function nextFrame()
{
   echo("due in the next frame, never runs");
}

function onExit()
{
   echo("onExit at " @ getSimTime());
}

schedule(48, 0, stop);
schedule(48, 0, sameAdvance);
schedule(64, 0, nextFrame);
