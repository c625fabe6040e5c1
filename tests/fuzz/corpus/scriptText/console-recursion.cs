// Recursion, its depth limit, and expressions deep enough to outgrow the
// interpreter's first stack sizes.
function fib(%n)
{
   if (%n < 2)
      return %n;
   return fib(%n - 1) + fib(%n - 2);
}
echo("fib(15) = " @ fib(15));

function down(%n)
{
   if (%n <= 0)
      return "bottom";
   return down(%n - 1);
}
echo("900 deep: " @ down(900));

function forever(%n)
{
   return forever(%n + 1);
}
echo("unbounded: [" @ forever(0) @ "]");
echo("the script goes on");

function id(%x) { return %x; }

%sum = "1";
for (%i = 1; %i < 5000; %i++)
   %sum = %sum @ " + 1";
echo("a 5000-term sum: " @ eval("return " @ %sum @ ";"));

%calls = "7";
for (%i = 0; %i < 2000; %i++)
   %calls = "id(" @ %calls @ ")";
echo("2000 nested calls: " @ eval("return " @ %calls @ ";"));

%cat = "\"z\"";
for (%i = 0; %i < 2000; %i++)
   %cat = "\"a\" @ (" @ %cat @ ")";
%joined = eval("return " @ %cat @ ";");
echo("a 2000-deep @: " @ strlen(%joined) @ " characters");

function evalDown(%n)
{
   if (%n <= 0)
      return "bottom";
   return eval("return evalDown(" @ %n - 1 @ ");");
}
echo("through eval: [" @ evalDown(1000) @ "]");
echo("done");
quit();
