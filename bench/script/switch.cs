// A state machine stepped 3,000,000 times: switch$ on the state's name picks
// the next state; the count of each state's visits.
function run()
{
   %state = "idle";
   %idle = 0;
   %walk = 0;
   %run = 0;
   %jump = 0;
   %fall = 0;
   for (%i = 0; %i < 3000000; %i++)
   {
      switch$ (%state)
      {
         case "idle":
            %idle++;
            %state = "walk";
         case "walk":
            %walk++;
            %state = "run";
         case "run":
            %run++;
            %state = "jump";
         case "jump":
            %jump++;
            %state = "fall";
         case "fall":
            %fall++;
            %state = "idle";
      }
   }
   return %idle SPC %walk SPC %run SPC %jump SPC %fall;
}
echo(run());
quit();
