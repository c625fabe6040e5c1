// Declaring functions as the declarations run, namespaces, packages and the
// calls that reach them.
function f() { return "base"; }
function g() { return f(); }
echo(g());
function f() { return "redeclared"; }
echo("a caller that already ran sees: " @ g());
function f() { return "base"; }

package P
{
   function f() { return "P, over " @ Parent::f(); }
};

g();
echo(g());
activatePackage(P);
echo(g());
deactivatePackage(P);
echo(g());

function Ns::m(%x) { return "Ns::m " @ %x; }
echo(Ns::m(1));
echo(call("g"));
function twice(%x) { return %x @ %x; }
echo("call with arguments: " @ call("twice", "ab"));

nosuch();
echo("after nosuch");
Foo::bar();
quit();
