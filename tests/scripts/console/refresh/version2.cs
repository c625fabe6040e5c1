function v() { return 2; }
echo("version 2 runs");
