// Text literals and variables compared with them ("$=", "!$=", switch$) answer
// as their texts would, whatever a variable holds: an integer, a float (whole,
// negative zero, large), a text in other letter case, nothing, or native
// storage; and a literal read as a number, kept in a variable or a field or
// passed as an argument, reads as its text parses.
function compareLocal(%value, %kind)
{
   if (%kind $= "int")
      %v = %value | 0;
   else if (%kind $= "float")
      %v = %value * 1.0;
   else if (%kind $= "text")
      %v = %value;
   return (%v $= "5") @ (%v $= "05") @ (%v !$= "5") @ (%v $= "2.5") @ (%v $= "-0") @ (%v $= "0")
          @ (%v $= "1e+07") @ (%v $= "ABC") @ (%v $= "");
}
function pick(%v)
{
   switch$ (%v)
   {
      case "5": return "five";
      case "2.5": return "two and a half";
      case "abc": return "letters";
      case "": return "nothing";
      default: return "other";
   }
}
function asNumbers(%v)
{
   return (%v + 1) @ " " @ (%v | 0) @ " " @ (%v * 2);
}

%rows = "int:5 int:7 float:5 float:2.5 float:-0 float:0 float:10000000 text:5 text:05 text:abc text:AbC text:";
for (%i = 0; %i < getWordCount(%rows); %i++)
{
   %row = getWord(%rows, %i);
   %kind = getSubStr(%row, 0, strpos(%row, ":"));
   %value = getSubStr(%row, strpos(%row, ":") + 1, 100);
   if (%kind $= "float" && %value $= "-0")
      %value = -0.0;
   echo(%row @ " " @ compareLocal(%value, %kind) @ " " @ pick(%value));
}
echo("unset: " @ compareLocal("", "none") @ " " @ pick(%neverSet));
$compareGlobal = 2.5;
echo("global: " @ ($compareGlobal $= "2.5") @ ($compareGlobal $= "2.50") @ " " @ pick($compareGlobal));
$timeScale = 2;
echo("native: " @ ($timeScale $= "2") @ ($timeScale $= "2.0") @ " " @ pick($timeScale));
$timeScale = 1;

// Each literal reaches a variable, a field and an argument, and is read as a
// number in place.
%o = new ScriptObject();
%v = "12"; %o.f = "12"; echo("12: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("12" + 1) @ " " @ ("12" * 1.5));
%v = "012"; %o.f = "012"; echo("012: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("012" + 1));
%v = "-0"; %o.f = "-0"; echo("-0: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("-0" * -1));
%v = "0x1F"; %o.f = "0x1F"; echo("0x1F: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("0x1F" + 1));
%v = " 7"; %o.f = " 7"; echo("' 7': " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ (" 7" + 1));
%v = "7 "; %o.f = "7 "; echo("'7 ': " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("7 " + 1));
%v = "1e2"; %o.f = "1e2"; echo("1e2: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("1e2" + 1));
%v = "3.5"; %o.f = "3.5"; echo("3.5: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("3.5" | 0));
%v = "abc"; %o.f = "abc"; echo("abc: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("abc" + 1));
%v = ""; %o.f = ""; echo("empty: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("" + 1));
%v = "2147483648"; %o.f = "2147483648"; echo("2147483648: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("2147483648" | 0));
%v = "+5"; %o.f = "+5"; echo("+5: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("+5" + 1));
%v = "16777217"; %o.f = "16777217"; echo("16777217: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("16777217" + 0) @ " " @ ("16777217" | 0));
%v = "1.5e"; %o.f = "1.5e"; echo("1.5e: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("1.5e" + 1));
%v = "-2147483648"; %o.f = "-2147483648"; echo("-2147483648: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("-2147483648" - 1));
%v = "1e40"; %o.f = "1e40"; echo("1e40: " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ ("1e40" + 1));
// A literal past 255 characters: a variable or an argument holding it reads
// as 0, a field as its text.
%v = "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000042";
%o.f = "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000042";
echo("long: " @ strlen(%v) @ " " @ asNumbers(%v) @ " | " @ asNumbers(%o.f) @ " | " @ (%v + 0) @ " " @ (%o.f + 0) @ " "
     @ asNumbers("0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000042"));
// An object's id as a literal finds the object; other literals are names.
%o.f = "found";
%id = %o.getId();
eval("echo(\"by literal id: \" @ \"" @ %id @ "\".f @ \"|\" @ \" " @ %id @ "\".f @ \"|\" @ \"" @ %id @ "x\".f);");
%o.delete();
quit();
