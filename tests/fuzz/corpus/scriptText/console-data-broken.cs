// Has a syntax error: nothing of it may run.
echo("broken ran");
function brokenFunction() { return 1; }
%x = = 2;
