$assigned = "assigned";
echo("a call runs");
function declaredInNoCalls() {}
