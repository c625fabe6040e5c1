// Runs a.cs, whichever version the step before left there.
echo("exec: " @ exec("a.cs"));
if (isFunction("v"))
   echo("v: " @ v());
quit();
