// The self-tests typed on the console: the lines on standard input run once
// the game has started.
echo("game started");
