// How numbers become text, integer sign rules, single-precision variables,
// truth values and text equality.
echo("7 / 2 = " @ 7 / 2);
echo("1 / 3 = " @ 1 / 3);
echo("1000000 + 1 = " @ 1000000 + 1);
echo("1000000 = " @ 1000000);
echo("2.0 = " @ 2.0);
echo("1 << 31 = " @ 1 << 31);
echo("1 << 32 = " @ 1 << 32);
echo("~0 = " @ ~0);
echo("5 % 0 = " @ 5 % 0);
echo("0xFFFFFFFF = " @ 0xFFFFFFFF);
echo("1/0 = " @ 1/0);
echo("-1/0 = " @ -1/0);
echo("0/0 = " @ 0/0);
%i = 1;
echo("%i++ = " @ %i++);

echo("\"-7\" % 3 = " @ "-7" % 3);
echo("(\"-\" @ \"7\") % 3 = " @ ("-" @ "7") % 3);
echo("\"-1\" >> 1 = " @ "-1" >> 1);
echo("0xFFFFFFFF % 7 = " @ 0xFFFFFFFF % 7);
%m = -7 % 3;
echo("%m + 1 = " @ %m + 1);
%t = "-7";
echo("%t % 3 = " @ %t % 3);

%x = 123456789;
echo("%x - 123456780 = " @ %x - 123456780);
echo("123456789 - 123456780 = " @ 123456789 - 123456780);
%c = 16777216;
%c++;
echo("16777216 after ++, less 16777200 = " @ %c - 16777200);
%f = 1 / 3;
echo("1 / 3 from a variable, times 3, less 1 = " @ %f * 3 - 1);
echo("1 / 3 times 3, less 1 = " @ 1 / 3 * 3 - 1);

%h = 0.5;
if (%h)
   echo("if (%h) taken");
if (!%h)
   echo("if (!%h) taken");
echo("!0.5 = " @ !0.5);
echo("0.5 && 1 = " @ (0.5 && 1));
%word = "true";
if (%word)
   echo("a variable holding true is true");
else
   echo("a variable holding true is false");
echo("\"true\" + 0 = " @ "true" + 0);

echo("Hello $= hELLO: " @ ("Hello" $= "hELLO"));
echo("a !$= b: " @ ("a" !$= "b"));
echo("10 $= 10.0: " @ ("10" $= "10.0"));
echo("10 == 10.0: " @ ("10" == "10.0"));
%long = "5";
for (%n = 0; %n < 300; %n++)
   %long = %long @ "0";
echo("a " @ strlen(%long) @ "-digit text in a variable reads as " @ %long + 0);
quit();
