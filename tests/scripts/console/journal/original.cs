echo("the recorded version runs");
