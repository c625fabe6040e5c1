// 100,000 script method calls on one ScriptObject: 100000.
function Counter::step(%this, %n)
{
   return %n + 1;
}

function run()
{
   %counter = new ScriptObject() { class = Counter; };
   %n = 0;
   for (%i = 0; %i < 100000; %i++)
      %n = %counter.step(%n);
   %counter.delete();
   return %n;
}
echo(run());
quit();
