function v() { return 3; }
echo("version 3 runs");
this is no statement;
