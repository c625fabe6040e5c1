// 100,000 dynamic-field sets and gets on one object: 100000.
function run()
{
   %object = new ScriptObject();
   %object.count = 0;
   for (%i = 0; %i < 100000; %i++)
      %object.count = %object.count + 1;
   %n = %object.count;
   %object.delete();
   return %n;
}
echo(run());
quit();
