echo("quiet.cs runs");
