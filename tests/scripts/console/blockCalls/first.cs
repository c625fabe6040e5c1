function outer()
{
   %before = fileName($Con::File);
   %result = inner(1);
   return "outer ran in " @ %before @ ", still in " @ fileName($Con::File) @ "; inner gave " @ %result;
}

function inner(%n)
{
   %local = "inner's local " @ %n;
   // Replaces outer and inner: this file keeps running only for these calls.
   exec("second.cs");
   return %local @ " in " @ fileName($Con::File) @ ", " @ nowDeclared();
}

function countDown(%n)
{
   if (%n <= 0)
      return "done in " @ fileName($Con::File);
   exec("third.cs");
   return %n @ " " @ countDown(%n - 1) @ " " @ fileName($Con::File);
}
