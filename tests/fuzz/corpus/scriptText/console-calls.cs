// Calls that go wrong, the void-result warning, tracing, and the tag
// dereference operator keeping the stacks balanced.
%r = NoObj.f();
echo("method on a missing object: [" @ %r @ "]");
echo();
echo("after the wrong count");
echo("strlen: " @ strlen("four"));

function useVoid()
{
   %x = echo("void");
   return "[" @ %x @ "]";
}
echo("void result: " @ useVoid());

function add(%a, %b) { return %a + %b; }
function outer(%p) { return add(%p, 1) * 2; }
trace(1);
outer(3);
trace(0);
echo("traced");

%i = 5;
for (%n = 0; %n < 2000; %n++)
{
   %y = *%i + 1;
   if (%y != 6)
      echo("wrong value " @ %y @ " at " @ %n);
}
echo("*%i + 1 = " @ %y);
quit();
