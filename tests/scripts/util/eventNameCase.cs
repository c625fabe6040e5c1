// Letter case in event names: an event is registered whatever the case, but
// its subscribers are kept under the spelling it was registered with, so
// subscribing, posting and removing with another spelling find no list;
// unregistering with any spelling frees that list.
function Fan::onHit(%this, %data) { echo("  " @ %this.getName() @ ".onHit(" @ %data @ ")"); }
new ScriptObject(Watcher) { class = Fan; };
%em = new EventManager() { queue = "CaseQ"; };

echo(%em.registerEvent("Hit") SPC %em.isRegisteredEvent("hit") SPC %em.isRegisteredEvent("HIT"));
echo(%em.registerEvent("HIT"));
echo(%em.subscribe(Watcher, "hit"));
echo(%em.subscribe(Watcher, "Hit"));
echo("-- posting hit, then Hit");
echo(%em.postEvent("hit", 1));
echo(%em.postEvent("Hit", 2));
%em.remove(Watcher, "hit");
%em.dumpSubscribers("hit");
%em.dumpSubscribers("Hit");
echo("-- unregistering HIT");
%em.unregisterEvent("HIT");
echo(%em.isRegisteredEvent("Hit") SPC %em.postEvent("Hit", 3));
%em.dumpSubscribers("Hit");
echo("-- registered again as hit");
echo(%em.registerEvent("hit") SPC %em.subscribe(Watcher, "hit"));
echo(%em.postEvent("hit", 4));
%em.dumpEvents();
echo("-- queue names keep their case");
echo(isQueueRegistered("CaseQ") SPC isQueueRegistered("caseq"));
quit();
