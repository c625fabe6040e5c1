// A 100 KB text built one piece at a time.
function run()
{
   %text = "";
   for (%i = 0; %i < 10240; %i++)
      %text = %text @ "abcdefghij";
   return strlen(%text);
}
echo(run());
quit();
