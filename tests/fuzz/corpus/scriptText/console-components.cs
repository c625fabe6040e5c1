// The x, y and z components of vector texts.
%v = "1 2 3";
echo("y of 1 2 3: " @ %v.y);
%v.z = 9;
echo("after z = 9: " @ %v);
%w = "abc";
%w.z = 5;
echo("z = 5 on abc: [" @ %w @ "]");
%gap = "1  3";
echo("y of 1  3: [" @ %gap.y @ "]");
echo("w of 1 2 3: [" @ %v.w @ "]");
%v.x += 10;
echo("after x += 10: " @ %v);
%n = 5;
%n.y = 7;
echo("y = 7 on a number: [" @ %n @ "]");
echo("before it is declared: [" @ getVector().x @ "]");
function getVector() { return "4 5 6"; }
echo("x of a call's text: " @ getVector().x);
echo("done");
quit();
