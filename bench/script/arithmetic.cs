// A 3,000,000-iteration loop of float and integer arithmetic; every value
// stays exact as a single-precision float.
function run()
{
   %sum = 0;
   %bits = 0;
   for (%i = 0; %i < 3000000; %i++)
   {
      %sum = %sum + (%i % 7) * 0.5 - 1.5;
      %bits = (%bits + (%i & 255)) % 65536;
   }
   return %sum SPC %bits;
}
echo(run());
quit();
