// 5,000,000 reads and 5,000,000 writes of the dynamic fields of an object
// with 20 fields: 250,000 passes over the fields, f0 + f19 at the end is 500000.
function run()
{
   %object = new ScriptObject();
   %object.f0 = 0;
   %object.f1 = 0;
   %object.f2 = 0;
   %object.f3 = 0;
   %object.f4 = 0;
   %object.f5 = 0;
   %object.f6 = 0;
   %object.f7 = 0;
   %object.f8 = 0;
   %object.f9 = 0;
   %object.f10 = 0;
   %object.f11 = 0;
   %object.f12 = 0;
   %object.f13 = 0;
   %object.f14 = 0;
   %object.f15 = 0;
   %object.f16 = 0;
   %object.f17 = 0;
   %object.f18 = 0;
   %object.f19 = 0;
   for (%i = 0; %i < 250000; %i++)
   {
      %object.f0 = %object.f0 + 1;
      %object.f1 = %object.f1 + 1;
      %object.f2 = %object.f2 + 1;
      %object.f3 = %object.f3 + 1;
      %object.f4 = %object.f4 + 1;
      %object.f5 = %object.f5 + 1;
      %object.f6 = %object.f6 + 1;
      %object.f7 = %object.f7 + 1;
      %object.f8 = %object.f8 + 1;
      %object.f9 = %object.f9 + 1;
      %object.f10 = %object.f10 + 1;
      %object.f11 = %object.f11 + 1;
      %object.f12 = %object.f12 + 1;
      %object.f13 = %object.f13 + 1;
      %object.f14 = %object.f14 + 1;
      %object.f15 = %object.f15 + 1;
      %object.f16 = %object.f16 + 1;
      %object.f17 = %object.f17 + 1;
      %object.f18 = %object.f18 + 1;
      %object.f19 = %object.f19 + 1;
   }
   %sum = %object.f0 + %object.f19;
   %object.delete();
   return %sum;
}
echo(run());
quit();
