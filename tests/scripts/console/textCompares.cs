// "$=", "!$=" and switch$ ignore the letter case of A-Z only: other bytes,
// 0x80 and above too, match only themselves, and texts of different lengths
// never match. Each value is compared with each literal from a local (read
// where it lies), from a joined text (on the stack) and with the literal on
// the left, and picked by a switch$.
function compareRow(%v)
{
   %w = %v @ "";
   %row = (%v $= "idle") @ (%w $= "idle") @ ("idle" $= %v)
      SPC (%v $= "") @ (%w $= "") @ ("" $= %v)
      SPC (%v $= "\xc4") @ (%w $= "\xc4") @ ("\xc4" $= %v)
      SPC (%v $= "stra\xc3\x9fe") @ (%w $= "stra\xc3\x9fe") @ ("stra\xc3\x9fe" $= %v)
      SPC (%v $= "[x]") @ (%w $= "[x]") @ ("[x]" $= %v)
      SPC (%v $= "0123456789ABCDEFG") @ (%w $= "0123456789ABCDEFG") @ ("0123456789ABCDEFG" $= %v)
      SPC (%v $= "5") @ (%w $= "5") @ ("5" $= %v)
      SPC (%v $= "2.5") @ (%w $= "2.5") @ ("2.5" $= %v)
      SPC (%v !$= "idle") @ (%w !$= "idle");
   switch$ (%v)
   {
      case "idle": %picked = "idle";
      case "": %picked = "empty";
      case "\xc4": %picked = "C4";
      case "stra\xc3\x9fe": %picked = "strasse";
      case "[x]": %picked = "bracketed";
      case "0123456789ABCDEFG": %picked = "digits";
      case "5": %picked = "five";
      case "2.5": %picked = "two and a half";
      default: %picked = "none";
   }
   return %row SPC %picked;
}

$values[0] = "idle";
$values[1] = "IDLE";
$values[2] = "iDlE";
$values[3] = "idl";
$values[4] = "idlee";
$values[5] = "idle ";
$values[6] = "";
$values[7] = " ";
$values[8] = "\xc4";
$values[9] = "\xe4";
$values[10] = "STRA\xc3\x9f" @ "E";
$values[11] = "STRASSE";
$values[12] = "[X]";
$values[13] = "{x}";
$values[14] = "0123456789abcdefg";
$values[15] = "0123456789abcdefh";
$values[16] = "0123456789ABCDEF";
$values[17] = "05";
$values[18] = "2.50";
// Printed by index: some values are not UTF-8.
for (%i = 0; %i < 19; %i++)
   echo("value " @ %i @ ": " @ compareRow($values[%i]));

// The same compares deciding ifs and loops: the jump on the result is taken
// at once, both ways.
function decide(%v)
{
   if (%v $= "IDLE")
      %answer = "idle";
   else if (%v $= "stra\xc3\x9fe")
      %answer = "strasse";
   else if (%v $= "")
      %answer = "empty";
   else
      %answer = "none";
   if (%v !$= "5")
      %answer = %answer @ ", not five";
   %steps = 0;
   %w = %v;
   while (%w $= %v @ "" && %w $= "[x]" && %steps < 3)
      %steps++;
   for (%w = %v; %w $= "2.5"; %w = "done")
      %steps += 10;
   return %answer @ ", steps " @ %steps;
}

for (%i = 0; %i < 19; %i++)
   echo("decided " @ %i @ ": " @ decide($values[%i]));
echo("decided int 5: " @ decide(5) @ "; float 2.5: " @ decide(2.5));

// Numbers held as numbers compare as their texts.
echo("int 5: " @ compareRow(5));
echo("int 50: " @ compareRow(50));
echo("float 2.5: " @ compareRow(2.5));
echo("float 5.0: " @ compareRow(10 / 2));
quit();
