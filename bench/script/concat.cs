// 200,000 text appends: numbers appended to a line, which is measured and
// started again after every 1,000; the total length in thousands.
function run()
{
   %total = 0;
   %line = "";
   for (%i = 0; %i < 200000; %i++)
   {
      %line = %line SPC %i;
      if (%i % 1000 == 999)
      {
         %total += strlen(%line);
         %line = "";
      }
   }
   return %total / 1000;
}
echo(run());
quit();
