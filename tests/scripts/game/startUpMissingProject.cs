// Copied to main.cs of the current folder: a -project folder that can't be
// entered fails start-up instead of running this.
echo("the current folder's main.cs must not run");
quit();
