echo("a.cs runs");
function aFunction() { return "declared by a.cs"; }
