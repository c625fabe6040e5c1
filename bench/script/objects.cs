// 100,000 objects created with a name, found by that name and deleted: the
// number found, 100000.
function run()
{
   %found = 0;
   for (%i = 0; %i < 100000; %i++)
   {
      %object = new ScriptObject("Item" @ %i);
      if (isObject("Item" @ %i))
         %found++;
      %object.delete();
   }
   return %found;
}
echo(run());
quit();
