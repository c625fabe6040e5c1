// Lines piped to the console window run as script at the next simulation
// step, in order: a tab shows as '^', a line is cut at 511 characters (the
// rest of it is dropped, not run), and a last line without a line break
// still runs.
echo("the entry script ran first");
