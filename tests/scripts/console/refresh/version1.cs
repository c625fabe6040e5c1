function v() { return 1; }
echo("version 1 runs");
