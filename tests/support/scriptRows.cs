// Table rows for script tests: $row[0], $row[1], ... each hold a call and,
// after a tab, an expression showing what the call left. runRows prints the
// title, then each call and the expression's value, and empties the rows for
// the next table. $r is cleared before each call so a row may keep a result
// in it.
function runRows(%title)
{
   echo("-- " @ %title);
   for (%i = 0; $row[%i] !$= ""; %i++)
   {
      %call = getField($row[%i], 0);
      echo("> " @ %call);
      $r = "";
      eval(%call);
      echo("  " @ eval("return " @ getField($row[%i], 1) @ ";"));
      $row[%i] = "";
   }
}
