// Plays the journal back: exec runs the recorded text, whatever s.cs holds now.
playJournal("run.jnl");
echo("exec: " @ exec("s.cs", 0, 1));
quit();
