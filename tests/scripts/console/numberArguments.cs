// Calls whose arguments are all numbers keep them on the value stacks until
// the call: a function of this file gets them bound straight to its
// parameters, any other callee gets them as texts. Each reads as it would
// have read from its text.
function show(%a, %b, %c) { return "<" @ %a @ "|" @ %b @ "|" @ %c @ ">"; }
function kinds(%a) { return %a @ " " @ (%a + 0.25) @ " " @ (%a | 0) @ " " @ strlen(%a); }

// Floats whole and not, at the edges of what prints as digits, and integers.
%inf = 1e300 * 1e300;
echo("floats: " @ show(2.0, 0.5, -1.5) @ show(999999, 1000000, -999999) @ show(-1000000, 1e20, 0.1 + 0.2));
echo("zeros: " @ show(0, 0 * -1, -0.0001 * 0));
echo("oddities: " @ show(%inf, -%inf, %inf - %inf));
echo("integers: " @ show(7 & 3, 7 % 4, -7 >> 1) @ show(-5 % 3, ~0, 1 << 31));
echo("mixed: " @ show(7 & 3, 2.5, 9 ^ 1));
for (%i = 0; %i < 4; %i++)
   echo("read as text and number: " @ kinds(%i / 2) @ " / " @ kinds(%i % 3));

// Fewer and more arguments than parameters, none at all, 20 and 21.
function none() { return "none"; }
function many(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15, %a16, %a17, %a18,
              %a19, %a20, %a21)
{
   return %a1 @ "," @ %a10 @ "," @ %a20 @ "," @ %a21 @ ".";
}
echo("counts: " @ show(1) @ show(1.5, 2) @ show(1, 2, 3, 4.5, 5) @ none());
echo("twenty: " @ many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20.5));
echo("twenty-one: " @ many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21.5));

// A function with no return gives an empty result, whatever text the caller
// had made before the call.
function noResult(%x) { %y = %x + 1; }
%left = "left" @ "over";
echo("no result: [" @ noResult(1.5) @ "] [" @ noResult() @ "]");
%r = "left" @ "over";
%r = noResult(3);
echo("stored: [" @ %r @ "]");

// Calls in the arguments of calls, and in the middle of texts.
function twice(%x) { return %x * 2; }
function add(%x, %y) { return %x + %y; }
echo("nested: " @ add(twice(add(1, 2.5)), twice(twice(3)) + add(0.25, 0.5)) @ " " @ "a" @ twice(4) @ "b");
function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
echo("fib: " @ fib(15) SPC fib(0) SPC fib(-1) SPC fib(2.5));

// Native routines and script functions of other files take them as texts.
echo("native: " @ mFloor(7 / 2) SPC mAbs(-3.5) SPC mPow(2, 0.5) SPC strlen(12345));
eval("function elsewhere(%a, %b) { return \"elsewhere \" @ %a @ \" \" @ %b; }");
echo(elsewhere(1.5, 4 & 6) @ " / " @ elsewhere(1e20));
function globalParameter($numberArgument, %b) { return $numberArgument @ " and " @ %b; }
echo("global parameter: " @ globalParameter(0.5, 3 | 4) @ " " @ $numberArgument);
echo("unknown: [" @ notDefinedAnywhere(1, 2.5) @ "]");

// A call whose function is declared again while its arguments are worked out
// reaches the new body.
function changing(%x) { return "old " @ %x; }
function redeclare(%n)
{
   eval("function changing(%x) { return \"new \" @ %x; }");
   return %n;
}
echo("redeclared: " @ changing(redeclare(2) + 0.5) @ " " @ changing(1));

// Trace shows the arguments' texts, turned on before the call or by an
// argument of the call itself.
function traceOn(%n) { trace(1); return %n; }
trace(1);
echo("traced: " @ show(1.5, 2 & 3));
trace(0);
echo("traced by an argument: " @ show(traceOn(2) * 1.5, 7));
trace(0);

// Methods and parent calls are made as before.
function Counter::add(%this, %k) { %this.n = %this.n + %k; return %this.n; }
%c = new ScriptObject() { class = Counter; n = 0; };
for (%i = 0; %i < 5; %i++)
   %c.add(%i % 3);
echo("method: " @ %c.n @ " " @ Counter::add(%c, 0.5));
%c.delete();

// Arguments kept on the value stacks count in the room each run makes there:
// deep calls, each holding values while it makes a call of twenty number
// arguments whose last one is a call of twenty more, fill the stacks to
// their end at some depth.
function sum20(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13, %a14, %a15, %a16, %a17, %a18,
               %a19, %a20)
{
   return %a1 + %a2 + %a3 + %a4 + %a5 + %a6 + %a7 + %a8 + %a9 + %a10 + %a11 + %a12 + %a13 + %a14 + %a15 + %a16 +
          %a17 + %a18 + %a19 + %a20;
}
function holding(%n)
{
   if (%n <= 0)
      return 0;
   %kept = sum20(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                 sum20(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, %n * 0.5));
   return holding(%n - 1) + %n + %kept * 0;
}
echo("holding: " @ holding(700) @ " " @ holding(10));
%nested = "0.5";
for (%i = 0; %i < 60; %i++)
   %nested = "sum20(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, " @ %nested @ ")";
echo("nested sixty deep: " @ eval("return " @ %nested @ ";"));

// Too deep: the call that would go past the limit is not made.
function deep(%n) { return deep(%n + 1); }
echo("too deep: [" @ deep(0) @ "]");
echo("done");
quit();
