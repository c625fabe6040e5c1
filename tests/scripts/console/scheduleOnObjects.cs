// Events die with their object: a scheduled method and a global schedule tied
// to the object are dropped when it is deleted. Methods get the id as %this,
// and an object may delete itself in its own scheduled method.
$timeAdvance = 10;

function Doomed::speak(%this, %text)
{
   echo("never: " @ %text);
}

function sayFor(%text)
{
   echo("never: " @ %text);
}

function Survivor::speak(%this, %text)
{
   echo("method " @ %text @ ", this is the id: " @ (%this == Survivor.getId()));
   %this.delete();
   echo("deleted itself: " @ !isObject(Survivor));
}

function finish()
{
   echo("still running");
   quit();
}

%doomed = new ScriptObject(Doomed);
%method = %doomed.schedule(10, speak, "method");
%tied = schedule(10, %doomed, sayFor, "tied");
echo("pending: " @ isEventPending(%method) SPC isEventPending(%tied));
%doomed.delete();
echo("after delete: " @ isEventPending(%method) SPC isEventPending(%tied));

new ScriptObject(Survivor);
Survivor.schedule(10, speak, "runs");
Survivor.schedule(20, speak, "dropped");
schedule(30, 0, finish);
