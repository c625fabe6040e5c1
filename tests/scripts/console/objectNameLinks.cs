// The namespace of an object's name is linked while an object has that name:
// calls through it, plain and as methods, follow its links as objects come
// and go, though the call sites ran before.
function Walker::step(%this)
{
   return "walker step";
}
function Runner::step(%this)
{
   return "runner step";
}
function throughName()
{
   return Mover::step();
}
function asMethod(%object)
{
   return %object.step();
}

echo("no object: [" @ throughName() @ "]");
%first = new ScriptObject(Mover) { class = Walker; };
echo("walker: " @ throughName() @ " / " @ asMethod(Mover));
// A second object of the name links it again; the first one going keeps it.
%second = new ScriptObject(Mover) { class = Walker; };
%first.delete();
echo("one left: " @ throughName() @ " / " @ asMethod(%second));
%second.delete();
echo("none left: [" @ throughName() @ "]");
%third = new ScriptObject(Mover) { class = Runner; };
echo("runner: " @ throughName() @ " / " @ asMethod(Mover));
%third.delete();

// Many short-lived named objects between calls of one site.
for (%i = 0; %i < 5; %i++)
{
   %o = new ScriptObject("Passing" @ %i) { class = (%i % 2 ? "Walker" : "Runner"); };
   %seen = %seen @ asMethod("Passing" @ %i) @ ";";
   %o.delete();
}
echo(%seen);
quit();
