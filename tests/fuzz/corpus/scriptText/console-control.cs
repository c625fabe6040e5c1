// Switches and loops, and the warnings their misuse gets when compiled.
function pick(%v)
{
   switch (%v)
   {
      case 1:
         return "one";
      case 2 or 3:
         return "two or three";
      default:
         return "other";
   }
}
echo(pick(1) @ ", " @ pick(2) @ ", " @ pick(3) @ ", " @ pick(4));

function pickText(%v)
{
   switch$ (%v)
   {
      case "apple":
         return "fruit";
      case "LEEK" or "kale":
         return "vegetable";
   }
   return "nothing";
}
echo(pickText("APPLE") @ ", " @ pickText("leek") @ ", " @ pickText("stone"));

function counted()
{
   $c++;
   return 9;
}
$c = 0;
switch (counted())
{
   case 1 or 2:
      echo("wrong case");
   case 3:
      echo("wrong case");
}
echo("the switch value ran " @ $c @ " times");

%line = "";
for (%i = 0; %i < 4; %i++)
{
   if (%i == 1)
      continue;
   %line = %line @ %i @ " ";
}
echo("continue runs the step: " @ %line);

for (%i = 0; %i < 10; %i++)
{
   switch (%i)
   {
      case 2:
         break;
   }
}
echo("break in a switch leaves the loop at " @ %i);

%pairs = "";
for (%i = 0; %i < 3; %i++)
   for (%j = 0; %j < 3; %j++)
   {
      if (%j == 1)
         break;
      %pairs = %pairs @ %i @ %j @ " ";
   }
echo("break leaves the inner loop only: " @ %pairs);

%runs = 0;
do
{
   %runs++;
} while (0)
echo("a do-loop ran " @ %runs @ " time");

%w = 0;
while (%w < 3)
   %w++;
echo("while counted to " @ %w);

break;
echo("after a stray break");
continue;
echo("after a stray continue");
%z = "apple" + 1;
echo("apple + 1 = " @ %z);
quit();
