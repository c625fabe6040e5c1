// A journal whose size word promises more than the file holds.
playJournal("crafted.jnl");
echo("exec: " @ exec("s.cs", 0, 1));
quit();
