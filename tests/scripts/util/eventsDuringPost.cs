// Subscribers that change what a post walks: one that removes itself (the
// last subscriber takes its place and is still called once), one that removes
// a subscriber not yet called (never called) or one called already (the last
// takes its place and is called once), one that adds a
// subscriber (called in the same post), one that unregisters the event, one
// that deletes the manager, and one that posts the event again.
function Fan::hear(%this, %data) { echo("  " @ %this.getName() @ " hears " @ %data); }
function Fan::leave(%this, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %data @ " and leaves");
   $em.remove(%this, "Hit");
}
function Fan::drop(%this, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %data @ " and removes " @ $victim);
   $em.remove($victim, "Hit");
}
function Fan::invite(%this, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %data @ " and invites Late");
   $em.subscribe(Late, "Hit", "hear");
}
function Fan::cancel(%this, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %data @ " and unregisters Hit");
   $em.unregisterEvent("Hit");
}
function Fan::destroy(%this, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %data @ " and deletes the manager");
   $em.delete();
}
function Fan::repeat(%this, %data)
{
   echo("  " @ %this.getName() @ " hears " @ %data);
   if (%data $= "outer")
      echo("  inner post: " @ $em.postEvent("Hit", "inner"));
}
for (%i = 0; %i < 5; %i++)
   new ScriptObject(getWord("One Two Three Four Late", %i)) { class = Fan; };

function fresh(%methods)
{
   if (isObject($em))
      $em.delete();
   $em = new EventManager() { queue = "Stadium"; };
   $em.registerEvent("Hit");
   for (%i = 0; %i < getWordCount(%methods); %i++)
      $em.subscribe(getWord("One Two Three Four", %i), "Hit", getWord(%methods, %i));
}

echo("-- Two removes itself");
fresh("hear leave hear hear");
echo($em.postEvent("Hit", "first"));
echo($em.postEvent("Hit", "second"));

echo("-- Two removes Three, not called yet");
fresh("hear drop hear hear");
$victim = Three;
echo($em.postEvent("Hit", "first"));

echo("-- Three removes One, called already");
fresh("hear hear drop hear");
$victim = One;
echo($em.postEvent("Hit", "first"));
echo($em.postEvent("Hit", "second"));

echo("-- Two adds a subscriber");
fresh("hear invite hear");
echo($em.postEvent("Hit", "first"));

echo("-- Two unregisters the event");
fresh("hear cancel hear");
echo($em.postEvent("Hit", "first"));
echo($em.isRegisteredEvent("Hit") SPC $em.postEvent("Hit", "second"));

echo("-- Two deletes the manager");
fresh("hear destroy hear");
echo($em.postEvent("Hit", "first"));
echo(isObject($em) SPC isQueueRegistered("Stadium"));

echo("-- One posts the event again");
fresh("repeat hear");
echo($em.postEvent("Hit", "outer"));
quit();
