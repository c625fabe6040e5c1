// A local's long text given to a native routine where it lies, and a result
// that is its tail stored back into it by trimming its front: every way the
// variable, the token variable or the text can meet read as if the text had
// been copied. Lists just below and above the length that is lent (512) and
// far past the string stack's first buffer; the token stored into the list's
// own variable, a global, a field and an element; empty rests, lists without
// the separator, a statement whose text a return without value gives back,
// eval rewriting the lent variable, and texts read whole after a walk.
function listOf(%length)
{
   // Words "w0 w1 ..." cut or padded to exactly %length bytes.
   %list = "";
   for (%i = 0; strlen(%list) < %length; %i++)
      %list = %list @ (%list $= "" ? "" : " ") @ "w" @ %i;
   return getSubStr(%list, 0, %length);
}

function walk(%list, %separator)
{
   %steps = 0;
   %sum = 0;
   while (%list !$= "")
   {
      %list = nextToken(%list, "token", %separator);
      %steps++;
      %sum += strlen(%token);
   }
   return %steps SPC %sum SPC "[" @ %list @ "]";
}

function tokenIsList(%list)
{
   // The token goes into the list's own variable, then the rest does.
   %steps = 0;
   while (%list !$= "" && %steps < 3)
   {
      %list = nextToken(%list, "list", " ");
      %steps++;
   }
   return strlen(%list) SPC getWord(%list, 0);
}

function tokenIsGlobal(%list)
{
   %list = nextToken(%list, "$lentToken", " ");
   %first = $lentToken;
   %list = nextToken(%list, "$lentToken", " ");
   return %first SPC $lentToken SPC strlen(%list);
}

function intoFieldAndElement(%list)
{
   %o = new ScriptObject();
   %o.list = %list;
   %o.list = nextToken(%o.list, "t", " ");
   %a[2] = %list;
   %a[2] = nextToken(%a[2], "u", " ");
   %r = strlen(%o.list) SPC %t SPC strlen(%a[2]) SPC %u;
   %o.delete();
   return %r;
}

function keptWhole(%list)
{
   // The text the walk started from, a copy, and a rest stored elsewhere
   // stay whole.
   %copy = %list;
   %other = nextToken(%list, "t", " ");
   %list = nextToken(%list, "t", " ");
   %list = nextToken(%list, "t", " ");
   return strlen(%copy) SPC strlen(%other) SPC strlen(%list) SPC getWord(%list, 0) SPC getWord(%copy, 0);
}

function restReturned(%list)
{
   // No return value: the function gives the statement's text, the rest.
   %list = nextToken(%list, "t", " ");
}

function restThenCall(%list)
{
   %list = nextToken(%list, "t", " ");
   strlen(%list);
}

function restThenLoop(%list)
{
   for (%i = 0; %i < 2; %i++)
      %list = nextToken(%list, "t", " ");
}

function numbersOfTheRest(%list)
{
   // A rest short enough to be read as a number is one.
   %list = %list @ " 42";
   while (getWordCount(%list) > 1)
      %list = nextToken(%list, "t", " ");
   return %list + 1 SPC %list * 2 SPC (%list == 42);
}

function reusedAfterTrim(%list)
{
   // The trimmed variable takes short and long texts again.
   %list = nextToken(%list, "t", " ");
   %list = nextToken(%list, "t", " ");
   %list = "short";
   %a = %list;
   %list = %a @ " " @ listOf(700);
   %list = nextToken(%list, "t", " ");
   %b = %t;
   %list = 17;
   %c = %list + 1;
   %list = listOf(600);
   %list = nextToken(%list, "t", " ");
   return %a SPC %b SPC %c SPC strlen(%list) SPC getWord(%list, 0);
}

function wholeArgumentBack(%list)
{
   // firstWord of a text without a blank gives its argument itself.
   %one = strreplace(%list, " ", "_");
   %one = firstWord(%one);
   %two = restWords(%list);
   %two = restWords(%two);
   return strlen(%one) SPC strlen(%two) SPC getWord(%two, 0);
}

function evalRewrites(%list)
{
   // The routine runs script that writes the lent variable; it reads its
   // argument as it was given.
   %code = "%code = \"rewritten\"; %seen = strlen(%code);" @ "//" @ %list;
   %before = strlen(%code);
   eval(%code);
   return %before SPC %seen SPC %code;
}

function evalTrimsTheLender(%list)
{
   // Script run by a routine trims the variable the routine was given, then
   // stores a token in it while the routine inside has it lent too.
   %code = "for (%k = 0; %k < 3; %k++) %code = nextToken(%code, \"t\", \"#\"); %inner = strlen(%code);" @
           "#1#2#3#" @ %list;
   %before = strlen(%code);
   eval(%code);
   %trimmed = %before SPC %inner SPC strlen(%code) SPC %t;
   %code = "for (%k = 0; %k < 3; %k++) %code = nextToken(%code, \"code\", \"#\"); %inner = strlen(%code);" @
           "#1#2#3#" @ %list;
   eval(%code);
   return %trimmed SPC %inner SPC strlen(%code) SPC getSubStr(%code, 0, 8);
}

function lentTwice(%list)
{
   // The same text given to two routines, one inside the other's call.
   %list = nextToken(getWords(%list, 1), "t", " ");
   %n = strlen(getWords(%list, 1)) SPC strlen(%list);
   return %n SPC %t;
}

function intArguments(%list)
{
   // Literal numbers after the text keep it lent.
   %w = getWords(%list, 2, 4);
   %list = getWords(%list, 3);
   return %w SPC strlen(%list) SPC getWord(%list, 0);
}

function runAll()
{
   %lengths = "0 5 511 512 513 4000 20000";
   for (%i = 0; %i < getWordCount(%lengths); %i++)
      runLength(getWord(%lengths, %i));
}

function runLength(%length)
{
   %list = listOf(%length);
   echo(%length @ ": " @ walk(%list, " ") SPC walk(%list, "x") SPC walk(%list, "") SPC tokenIsList(%list));
   echo("  " @ tokenIsGlobal(%list) SPC intoFieldAndElement(%list) SPC keptWhole(%list));
   echo("  " @ strlen(restReturned(%list)) SPC strlen(restThenCall(%list)) SPC strlen(restThenLoop(%list)) SPC
        numbersOfTheRest(%list));
   echo("  " @ reusedAfterTrim(%list) SPC wholeArgumentBack(%list) SPC lentTwice(%list) SPC intArguments(%list));
   echo("  " @ evalRewrites(%list) SPC evalTrimsTheLender(%list));
}

runAll();

// Top-level code: the variables are globals.
$walked = listOf(3000);
$steps = 0;
while ($walked !$= "")
{
   $walked = nextToken($walked, "tok", " ");
   $steps++;
}
echo("global walk: " @ $steps SPC $tok);
quit();
