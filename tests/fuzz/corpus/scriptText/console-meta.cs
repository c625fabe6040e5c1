// Calling by name, evaluating text, variables, names and paths, tracing, the
// call chain, and preferences exported to the per-user folder and back.
function a() { b(); }
function b() { backtrace(); }
function Ns::method() {}
function sharesLocals()
{
   %x = 4;
   %sum = eval("%y = %x + 1; return 1+2;");
   echo("eval: " @ %sum @ " " @ %y);
}

echo("[" @ call("strlen", "abc") @ "]");
echo("[" @ call("noSuchFn") @ "]");
echo("[" @ call("strlen") @ "]");
echo("[" @ eval("return 1+2;") @ "]");
sharesLocals();

$global = "set";
echo("[" @ getVariable("$global") @ "][" @ getVariable("global") @ "]");
$Con::warnUndefinedVariables = 1;
echo("[" @ getVariable("$neverSet") @ "]");
$Con::warnUndefinedVariables = 0;
echo("[" @ getVariable("noObject.health") @ "]");
new SimObject(player) { health = 75; };
echo("[" @ getVariable("player.health") @ "][" @ getVariable("player.noSuchField") @ "]");

echo(isFunction("a") @ isFunction("strlen") @ isFunction("noSuchFn"));
echo(isMethod("Ns", "method") @ isMethod("Ns", "other") @ isMethod("NoSuchNamespace", "method"));
echo(isMethod("SimObject", "getId") @ isMethod("SimSet", "getId") @ isMethod("SimObject", "noSuchMethod"));
echo("[" @ getModNameFromPath("game/data/x.png") @ "][" @ getModNameFromPath("x.png") @ "]");
trace(1);
trace(0);
a();
echo(runBatchFile("x.bat", "") @ " " @ isBatchFileDone(1) @ " " @ isToolBuild() @ " " @ isCurrentScriptToolScript());

// Every value comes back byte for byte through an exported file.
$pref::quoted = "say \"hi\" \\ 'there'";
$pref::tabbed = "a\tb\nc\rd";
$pref::control = collapseEscape("x\\x02\\x03\\x07\\x08\\x0F\\x10\\x11\\x1Fy\\x01z");
$pref::number = 5;
$pref::fraction = 0.25;
for (%i = 0; %i < 300; %i++)
   $pref::long = $pref::long @ "0123456789";
$other = "not exported";
%saved0 = $pref::quoted; %saved1 = $pref::tabbed; %saved2 = $pref::control; %saved3 = $pref::long;

export("$pref::n*");
export("$pref::*", "prefs.cs");
export("$pref::*", "../x.cs");
deleteVariables("$pref::*");
echo("deleted: [" @ $pref::quoted @ $pref::long @ $pref::number @ "] " @ $other);
echo("exec: " @ exec("prefs.cs"));
echo(strcmp($pref::quoted, %saved0) @ strcmp($pref::tabbed, %saved1) @ strcmp($pref::control, %saved2) @
     strcmp($pref::long, %saved3) @ " " @ strlen($pref::long) @ " " @ $pref::number @ " " @ $pref::fraction);
quit();
