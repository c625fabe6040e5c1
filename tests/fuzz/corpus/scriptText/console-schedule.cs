// Scheduled calls: time order with posting order among equal times, "Ns::fn"
// names, cancelling, the queries by event number, delays below 1 ms, and
// objects that name nothing.
$timeAdvance = 10;
$start = getSimTime();

function say(%text)
{
   echo(%text @ " at " @ (getSimTime() - $start));
}

function Foo::bar(%a, %b)
{
   echo("Foo::bar " @ %a @ " " @ %b);
}

function finish()
{
   echo("pending after the run: " @ isEventPending($first));
   quit();
}

$first = schedule(20, 0, say, "A");
schedule(10, 0, say, "B");
schedule(20, 0, say, "C");
$next = schedule(5, 0, "Foo::bar", "x", "y");
echo("numbers differ by " @ ($next - $first - 3));

%cancelled = schedule(5, 0, say, "never");
echo("pending before cancel: " @ isEventPending(%cancelled));
cancel(%cancelled);
echo("pending after cancel: " @ isEventPending(%cancelled));
cancel(%cancelled);

%long = schedule(500, 0, say, "long");
echo("duration, left, since start: " @ getScheduleDuration(%long) SPC getEventTimeLeft(%long) SPC
     getTimeSinceStart(%long));
cancel(%long);
%short = schedule(0.9, 0, say, "short");
echo("a delay of 0.9: " @ getScheduleDuration(%short));

echo("unknown object: " @ schedule(10, NoSuchObject, say, "lost"));
echo("empty object: " @ schedule(10, "", say, "lost"));
echo("not pending: " @ isEventPending(0) SPC getEventTimeLeft(12345));

schedule(20, 0, finish);
