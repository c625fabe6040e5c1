// Operator precedence and the order in which operands run.
echo("1 + 2 @ 3 * 4 = " @ (1 + 2 @ 3 * 4));
echo("2 @ 3 + 4 = " @ (2 @ 3 + 4));
echo("10 - 2 - 3 = " @ (10 - 2 - 3));
echo("2 < 3 @ 4 = " @ (2 < 3 @ 4));
echo("1 ? 0 : 1 ? x : y = " @ (1 ? 0 : 1 ? "x" : "y"));
echo("1 | 2 ^ 3 & 1 = " @ (1 | 2 ^ 3 & 1));
echo("1 << 2 + 1 = " @ (1 << 2 + 1));

function a() { echo("a"); return 1; }
function b() { echo("b"); return 2; }
echo("-- a() + b()");
%r = a() + b();
echo("-- a() < b()");
%r = a() < b();
echo("-- a() @ b()");
%r = a() @ b();
echo("-- a() && b()");
%r = a() && b();
echo("-- echo(a(), b())");
echo(a(), b());
echo("-- 0 && b()");
%r = 0 && b();
echo("done");
quit();
