// A native routine's result that lies in its own argument (nextToken's rest,
// firstWord of a one-word text) and results copied out (getWords,
// restWords) read the same wherever they go next: back into the variable the
// list came from, into the token variable itself, into a joined text, an
// argument, a comparison, or the value a function returns without a return
// value. Short lists and lists past the result space (512 bytes).
function longList(%words)
{
   %list = "";
   for (%i = 0; %i < %words; %i++)
      %list = %list @ (%list $= "" ? "" : " ") @ "w" @ %i;
   return %list;
}

function walkBack(%list)
{
   // The rest goes back into the variable the list came from.
   %steps = 0;
   %last = "";
   while (%list !$= "")
   {
      %list = nextToken(%list, "token", " ");
      %last = %token;
      %steps++;
   }
   return %steps SPC %last;
}

function walkIntoToken(%list)
{
   // The token variable is the variable the rest is stored in: the rest wins.
   %a = %list;
   %a = nextToken(%a, "a", " ");
   return "[" @ %a @ "]";
}

function restOnly(%list)
{
   // No return value: the function gives the last text, the rest.
   %r = nextToken(%list, "t", " ");
}

function uses(%list)
{
   %joined = "<" @ nextToken(%list, "t", " ") @ ">";
   %length = strlen(nextToken(%list, "t", " "));
   %same = nextToken(%list, "t", " ") $= getWords(%list, 1);
   %kept = nextToken(%list, "t", " ") @ "|" @ nextToken(%list, "u", " ");
   return strlen(%joined) SPC getSubStr(%joined, 0, 6) SPC %length SPC %same SPC strlen(%kept) SPC %t SPC %u;
}

function ownWords(%list)
{
   %w = %list;
   %w = getWords(%w, 1);
   %x = %list;
   %x = restWords(%x);
   %y = getWord(%list, 0);
   %y = firstWord(%y);
   %z = firstWord(%y) @ firstWord(%y);
   return getWordCount(%w) SPC getWordCount(%x) SPC %y SPC %z SPC (%w $= %x);
}

function check(%count)
{
   %list = longList(%count);
   echo(%count @ " words, " @ strlen(%list) @ " bytes");
   echo("  walk back: " @ walkBack(%list));
   echo("  into token: " @ strlen(walkIntoToken(%list)) SPC getSubStr(walkIntoToken(%list), 0, 6));
   %rest = restOnly(%list);
   echo("  rest only: " @ strlen(%rest) SPC getSubStr(%rest, 0, 6) SPC (%rest $= getWords(%list, 1)));
   echo("  uses: " @ uses(%list));
   echo("  own words: " @ ownWords(%list));
}
check(1);
check(3);
check(200);
check(2000);

// A global list walked at top level, the token written as a global.
$walk = "one two three";
while ($walk !$= "")
{
   $walk = nextToken($walk, "walkToken", " ");
   echo("global step: " @ $walkToken @ " | " @ $walk);
}
quit();
