// Event managers: registering events, the default "on" callback and a named
// one, a subscriber that stops the event and one that returns nothing, remove
// (the last subscriber takes the removed one's place), the dumps, a change of
// queue, and the warnings of misuse.
function Fan::onHit(%this, %data) { echo("  " @ %this.getName() @ ".onHit(" @ %data @ ")"); }
function Fan::cheer(%this, %data) { echo("  " @ %this.getName() @ ".cheer(" @ %data @ ")"); return 1; }
function Fan::boo(%this, %data) { echo("  " @ %this.getName() @ ".boo(" @ %data @ ")"); return 0; }
function Fan::shrug(%this, %data) { echo("  " @ %this.getName() @ ".shrug(" @ %data @ ")"); return; }
new ScriptObject(First) { class = Fan; };
new ScriptObject(Second) { class = Fan; };
new ScriptObject(Third) { class = Fan; };

echo("-- a manager on GameQ");
%em = new EventManager() { queue = "GameQ"; };
echo(%em.queue SPC isQueueRegistered("GameQ"));
echo(%em.registerEvent("Hit"));
echo(%em.registerEvent("Hit"));
echo(%em.isRegisteredEvent("Hit") SPC %em.isRegisteredEvent("Miss"));
echo(%em.subscribe(First, "Hit"));
echo(%em.postEvent("Hit", 42));
echo(dispatchMessage("GameQ", "Hit", 7));

echo("-- the second of three stops the event");
%em.registerEvent("Goal");
%em.subscribe(First, "Goal", "cheer");
%em.subscribe(Second, "Goal", "boo");
%em.subscribe(Third, "Goal", "cheer");
echo(%em.postEvent("Goal", "1-0"));
echo("-- one that returns nothing lets it go on");
%em.registerEvent("Kick");
%em.subscribe(First, "Kick", "shrug");
%em.subscribe(Second, "Kick", "cheer");
echo(%em.postEvent("Kick"));

echo("-- removing the first of three");
%em.remove(First, "Goal");
%em.dumpSubscribers("Goal");
%em.dumpEvents();
%em.dumpSubscribers();

echo("-- misuse");
echo(%em.subscribe(Nobody, "Hit"));
echo(%em.subscribe(First, "Miss"));
%em.dumpSubscribers("Miss");
%em.remove(Nobody, "Hit");
%em.unregisterEvent("Miss");
echo(%em.postEvent("Miss", 1));

echo("-- a new queue drops every event and subscriber");
%em.queue = "OtherQ";
echo(%em.queue SPC isQueueRegistered("GameQ") SPC isQueueRegistered("OtherQ"));
echo(%em.isRegisteredEvent("Hit") SPC %em.isRegisteredEvent("Goal") SPC %em.isRegisteredEvent("Kick"));
%em.dumpEvents();
echo(%em.postEvent("Hit", 1));
%em.registerEvent("Hit");
echo(%em.postEvent("Hit", 1));

echo("-- a manager without a queue");
%lost = new EventManager();
echo(%lost.registerEvent("Hit") SPC %lost.postEvent("Hit", 1));
%lost.dumpEvents();

echo("-- deleting the manager");
%em.delete();
echo(isQueueRegistered("OtherQ"));
quit();
