// Records the text of s.cs into the journal as exec runs it.
saveJournal("run.jnl");
echo("exec: " @ exec("s.cs", 0, 1));
quit();
