// Not run: the command line names a folder without main.cs and no script, so
// start-up fails with both messages on stderr and exit code 1.
echo("never printed");
