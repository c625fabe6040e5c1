// Run as fallback/main.cs: the script named on the command line doesn't
// exist, so main.cs runs instead, and one line on stderr says so.
echo("main.cs ran in place of " @ $Game::argv3);
quit();
