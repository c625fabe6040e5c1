echo("second runs as " @ fileName($Con::File));
function outer() { return "the new outer in " @ fileName($Con::File); }
function inner(%n) { return "the new inner " @ %n; }
function nowDeclared() { return "declared by second"; }
