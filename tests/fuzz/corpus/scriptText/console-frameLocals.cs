// A call's locals live exactly as long as its run: the next call at the same
// depth starts with none of them, recursion gives each depth its own, and a
// local never touches the global of the same name.
$Con::warnUndefinedVariables = true;

function setsLocals(%first)
{
   %second = %first @ "!";
   %third = %first * 2;
   return %first SPC %second SPC %third;
}

function readsLocals(%first)
{
   // %second and %third were set by the call just before, at this depth.
   return "[" @ %first @ "][" @ %second @ "][" @ %third @ "]";
}

echo(setsLocals(21));
echo(readsLocals("given"));
echo(setsLocals("text"));
echo(readsLocals());

// Each depth keeps its own %here while deeper calls come and go.
function depths(%n)
{
   %here = "d" @ %n;
   if (%n > 0)
      %below = depths(%n - 1);
   return %here @ (%below $= "" ? "" : " " @ %below);
}
echo(depths(4));
echo(depths(2));

// The same name as a global and as a local.
$shared = "global";
function shadows(%shared)
{
   %shared = %shared @ " local";
   $shared = $shared @ " touched";
   return %shared;
}
echo(shadows("argument") @ " / " @ $shared);
echo(shadows(5) @ " / " @ $shared);

// Text run by eval inside a function reads and writes the function's locals.
function evalsLocals(%x)
{
   %y = 3;
   eval("%z = %x * %y;");
   return %z @ " " @ eval("return %x + %y;");
}
echo(evalsLocals(7));
echo(evalsLocals(2));

// A function redefined while it runs finishes its own run with its locals;
// the next call runs the new body with fresh ones.
function changing(%a)
{
   %kept = %a @ " old";
   eval("function changing(%a) { return %a @ \" new [\" @ %kept @ \"]\"; }");
   return %kept @ " " @ changing(%a + 1);
}
echo(changing(1));
echo(changing(10));

// A number argument and a text argument that reads as one.
function kinds(%v)
{
   return %v @ "|" @ (%v + 0) @ "|" @ strlen(%v);
}
echo(kinds(1.5));
echo(kinds("007"));
echo(kinds(16777217));
echo(kinds(0.1 + 0.2));

// Parameters of one call reused by the next at the same depth: fewer
// arguments, a long text then a number, a name given twice, and a body
// replaced by one with other parameter names.
function six(%a, %b, %c, %d, %e, %f)
{
   return %a SPC %b SPC %c SPC %d SPC %e SPC "[" @ %f @ "]";
}
echo(six(1, 2, 3, 4, 5, 6));
echo(six(7, 8));
echo(kinds("a text longer than sixty-four characters, so that it keeps a buffer"));
echo(kinds(12));
echo(kinds(""));
function twice(%a, %a)
{
   return %a;
}
echo(twice(1, 2) SPC twice("x", "y"));
function renamed(%p, %q)
{
   return %p @ %q;
}
echo(renamed("p", "q"));
eval("function renamed(%q, %p) { return %p @ %q; }");
echo(renamed("p", "q"));
quit();
