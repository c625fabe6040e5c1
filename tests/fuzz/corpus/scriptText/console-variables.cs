// Local and global variables, parameters, arrays and the undefined-variable
// warning.
function setLocal()
{
   %a = "local";
   return %a;
}
echo("in the function: " @ setLocal());
echo("at top level: [" @ %a @ "]");

function evalSeesLocals()
{
   %secret = 42;
   return eval("return %secret + 1;");
}
echo("eval inside a function: " @ evalSeesLocals());

function setGlobal($g)
{
   return "set";
}
setGlobal("through a parameter");
echo("$g = " @ $g);

function three(%a, %b, %c)
{
   return "[" @ %a @ "][" @ %b @ "][" @ %c @ "]";
}
echo("missing arguments: " @ three(1));
echo("extra arguments: " @ three(1, 2, 3, 4));
echo(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25);

$A = "upper";
echo("$a = " @ $a);
$a[3] = "three";
echo("$a3 = " @ $a3);
$m[1, 2] = "one two";
echo("$m1_2 = " @ $m1_2);
%k = 5;
$arr[%k] = "five";
echo("$arr[5] = " @ $arr[5] @ ", $arr5 = " @ $arr5);

echo("unset: [" @ $neverSet @ "]");
$Con::warnUndefinedVariables = 1;
echo("unset, warned: [" @ $neverSet @ "]");
$Con::warnUndefinedVariables = 0;
echo("done");
quit();
