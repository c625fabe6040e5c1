// 1,000,000 script method calls on one ScriptObject, each adding its argument
// to a field of the object: 999999.
function Counter::add(%this, %k)
{
   %this.n = %this.n + %k;
}

function run()
{
   %counter = new ScriptObject() { class = Counter; n = 0; };
   for (%i = 0; %i < 1000000; %i++)
      %counter.add(%i % 3);
   %n = %counter.n;
   %counter.delete();
   return %n;
}
echo(run());
quit();
