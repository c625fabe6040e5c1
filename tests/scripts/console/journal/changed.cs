echo("the changed version runs");
