// The start-up script with a syntax error runs nothing, not even the lines
// before the error: the report is printed, "onExit" isn't defined (nothing
// ran), start-up fails with its message on stderr and the exit code is 1.
// Without that, a run without a person would never end, as nothing would
// ever call quit().
function onExit()
{
   echo("never printed either");
}
echo("never printed");
function broken( { }
quit();
