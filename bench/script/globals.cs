// Global variables read and written in two passes of 1,000,000 steps: a score
// stepped and wrapped, the laps counted and the last step kept.
function run()
{
   $Bench::score = 0;
   $Bench::step = 3;
   $Bench::laps = 0;
   for (%pass = 0; %pass < 2; %pass++)
   {
      for (%i = 0; %i < 1000000; %i++)
      {
         $Bench::score = $Bench::score + $Bench::step;
         if ($Bench::score >= 1000)
         {
            $Bench::score = $Bench::score - 1000;
            $Bench::laps++;
         }
         $Bench::last = %i;
      }
   }
   return $Bench::score SPC $Bench::laps SPC $Bench::last;
}
echo(run());
quit();
