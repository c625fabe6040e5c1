// Locals a run keeps in slots against everything else that reaches the same
// variables by name: eval and exec'd text at top level and inside functions,
// native routines writing a local, functions with more locals than slots,
// recursion, a body replaced while it runs and a package activated mid-call.
// Top-level locals written by eval text and by an exec'd file, both seen by
// the code that selected them before; and the same inside a function.
%shared = 5;
%count = 1;
eval("%shared = %shared * 3; %made = %count + 1;");
exec("localSlotsPart.cs");
echo(%shared SPC %made SPC %fromPart);
function execsLocals(%shared)
{
   %fromPart = "none";
   exec("localSlotsPart.cs");
   eval("%shared = %shared @ \"+eval\";");
   return %shared SPC %fromPart;
}
echo(execsLocals("call"));
echo(%shared);

// Reading a missing local warns from here on.
$Con::warnUndefinedVariables = true;

// A function with n locals, built as text: each local is the one before
// plus one. Eval inside reads the first and the last, changes one the body
// has already read, and makes one the body read (and found missing) before.
function manyLocalsSource(%n)
{
   %text = "function manyLocals" @ %n @ "(%p) { %v0 = %p;";
   for (%i = 1; %i < %n; %i++)
      %text = %text @ " %v" @ %i @ " = %v" @ (%i - 1) @ " + 1;";
   %last = "%v" @ (%n - 1);
   %text = %text @ " %early = %later;";
   %text = %text @ " %seen = eval(\"return %v0 + " @ %last @ ";\");";
   %text = %text @ " eval(\"%v0 = 1000; %later = " @ %last @ ";\");";
   %text = %text @ " return %v0 SPC " @ %last @ " SPC %seen SPC %later SPC \"[\" @ %early @ \"]\"; }";
   return %text;
}
%sizes = "1 15 16 17 40 1000";
for (%k = 0; %k < getWordCount(%sizes); %k++)
{
   %n = getWord(%sizes, %k);
   eval(manyLocalsSource(%n));
   echo(%n @ ": " @ call("manyLocals" @ %n, 7));
}

// A native routine writing a local by name: the token and the rest.
function tokens(%list)
{
   %word = "none";
   %out = %word;
   while (%list !$= "")
   {
      %list = nextToken(%list, "word", " ");
      %out = %out @ "," @ %word;
   }
   return %out;
}
echo(tokens("a bb ccc"));

// Each depth keeps its own slots; eval at each depth changes only its own.
function nested(%n)
{
   %mine = "d" @ %n;
   %below = %n > 0 ? nested(%n - 1) : "";
   eval("%mine = %mine @ \"+\";");
   return %mine @ (%below $= "" ? "" : " " @ %below);
}
echo(nested(3));

// A body replaced while it runs, by one selecting its locals in another
// order: the running one keeps its own, the new one starts with none.
function reordered(%a)
{
   %x = "x" @ %a;
   %y = "y" @ %a;
   eval("function reordered(%a) { %y = \"Y\" @ %a; %x = \"X\" @ %a; return %y @ %x @ \"[\" @ %z @ \"]\"; }");
   %z = "z";
   return %x @ %y @ %z @ " " @ reordered(%a + 1);
}
echo(reordered(1));
echo(reordered(5));

// A package activated in the middle of a call: the running body keeps its
// locals, the next call runs the package's body, whose Parent call runs the
// first body afresh.
function stepped(%n)
{
   %before = "b" @ %n;
   if (%n == 0)
      activatePackage(SteppedPackage);
   %after = "a" @ %n;
   return %before @ %after @ (%n == 0 ? " " @ stepped(1) : "");
}
package SteppedPackage
{
   function stepped(%n)
   {
      %before = "p" @ %n;
      return %before @ "<" @ Parent::stepped(%n + 1) @ ">" @ %before;
   }
};
echo(stepped(0));
deactivatePackage(SteppedPackage);

// Parameters filling every slot and more, one repeated, and one "$" name.
function wide(%p0, %p1, %p2, %p3, %p4, %p5, %p6, %p7, %p8, %p9, %p10, %p11, %p12, %p13, %p14, %p15, %p16,
              %p1, $wideGlobal, %p19)
{
   %local = %p0 + %p16;
   return %p1 SPC %p15 SPC %p16 SPC %p19 SPC %local SPC $wideGlobal;
}
echo(wide(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19));

// Exactly as many parameters as slots, given in full, in part, and as texts
// and numbers; then the same function declared again with a "$" parameter
// in the middle, and with a repeated one.
function full(%p0, %p1, %p2, %p3, %p4, %p5, %p6, %p7, %p8, %p9, %p10, %p11, %p12, %p13, %p14, %p15)
{
   %local = %p0 + %p15;
   return %p0 SPC %p7 @ "[" @ %p15 @ "]" SPC %local;
}
echo(full(1, 2, 3, 4, 5, 6, 7, "eight", 9, 10, 11, 12, 13, 14, 15, 16));
echo(full(-4, 2.5, 3));
eval("function full(%p0, $fullGlobal, %p2) { return %p0 SPC $fullGlobal SPC %p2; }");
echo(full(1, "two", 3) SPC $fullGlobal);
eval("function full(%p0, %p0, %p2) { return %p0 SPC %p2; }");
echo(full(1, "two", 3));
quit();
