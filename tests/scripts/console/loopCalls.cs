// Script functions calling functions of their own file: each call comes back
// to the expression, selection and this-object it was made from, whatever the
// callee did meanwhile.
function twice(%x) { return %x * 2; }
function text(%x) { return %x @ "!"; }
function nothing(%x) { }
function touch(%o) { %o.seen = "yes"; %o.other = 5; return 7; }

// Calls in mid-expression, as arguments of calls, and where a field or an
// array element is being written.
echo("nested: " @ twice(twice(twice(1))) + twice(3) @ " " @ text(text("a")));
%o = new ScriptObject() { n = 1; };
%o.n = touch(%o) + %o.n;
echo("field written after a call that wrote others: " @ %o.n SPC %o.seen SPC %o.other);
%a[twice(2)] = text("four");
echo("array element: " @ %a4);
echo("no return: [" @ nothing(1) @ "] numbers and texts: " @ twice("2.5") SPC text(3) SPC twice("x"));

// Fewer and more arguments than parameters; a later parameter left unset
// reads empty.
function pair(%a, %b) { return "<" @ %a @ "|" @ %b @ ">"; }
echo("arguments: " @ pair(1) @ pair(1, 2, 3) @ pair());

// Each call has its own locals; eval and backtrace see the innermost call.
function outer(%v)
{
   %local = "outer" @ %v;
   %r = inner(%v + 1);
   return %local @ "/" @ %r @ "/" @ %v;
}
function inner(%v)
{
   %local = "inner" @ %v;
   backtrace();
   return eval("return %local @ %v;");
}
echo("locals: " @ outer(1));

// A method's this-object comes back after a call to another object's method;
// an object deleted in its own method leaves its caller going on.
function Box::name(%this) { return %this.label; }
function Box::both(%this, %other) { return %this.name() @ "+" @ %other.name() @ "+" @ %this.name(); }
function Box::vanish(%this) { %this.delete(); return "gone"; }
function Box::callVanish(%this) { %r = %this.vanish(); return %r @ " " @ isObject(%this); }
%b1 = new ScriptObject() { class = Box; label = "one"; };
%b2 = new ScriptObject() { class = Box; label = "two"; };
echo("this-objects: " @ %b1.both(%b2));
echo("deleted in its method: " @ %b1.callVanish());

// A parent call from a called method reaches the method's own parent.
function Base::who(%this) { return "base"; }
function Derived::who(%this) { return "derived>" @ Parent::who(%this); }
function askWho(%o) { return %o.who(); }
%d = new ScriptObject() { class = Derived; superClass = Base; };
echo("parent: " @ askWho(%d));

// A void routine's result used inside a called function is told with that
// function's name.
function useVoid() { return echo("void inside"); }
echo("void: [" @ useVoid() @ "]");

// Trace turned on inside a call tells its return and the later calls.
function traced(%x) { trace(1); return twice(%x); }
echo("traced: " @ traced(4));
trace(0);

// A function that declares itself again runs its old body to the end; the
// next call runs the new one.
function grow(%n)
{
   eval("function grow(%n) { return \"new \" @ %n; }");
   return "old " @ %n @ " then " @ grow(%n + 1);
}
echo("redeclared: " @ grow(1) @ ", " @ grow(5));

// An object made inside a called function, and a call inside an object's
// declaration.
function make(%label) { return new ScriptObject() { label = %label; }; }
function labelOf(%o) { return %o.label; }
%m = new ScriptObject() { label = labelOf(make("inner")); inner = make("kept"); };
echo("declarations: " @ %m.label SPC labelOf(%m.inner));

// A caller with more locals than a call keeps in one block finds them all
// after calls to a function with as many of its own, at every depth.
function sixLocals(%depth)
{
   %a = %depth; %b = %a + 1; %c = %b + 1; %d = %c + 1; %e = %d + 1; %f = %e + 1;
   %inner = %depth > 0 ? sixLocals(%depth - 1) : "";
   return %a @ %b @ %c @ %d @ %e @ %f @ "|" @ %inner;
}
echo("six locals: " @ sixLocals(2));

// Deep recursion stops at the same depth with the same message, and the
// script goes on.
function deeper(%n) { return deeper(%n + 1); }
echo("too deep: [" @ deeper(0) @ "]");
function fileOf() { return $Con::File; }
echo("$Con::File in a call: " @ fileBase(fileOf()));
echo("done");
quit();
