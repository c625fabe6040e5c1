// A 10,000-word text split into $w[] with getWordCount and getWord, joined
// again with SPC and compared with the original.
function run()
{
   %text = "w0";
   for (%i = 1; %i < 10000; %i++)
      %text = %text SPC "w" @ %i;
   %count = getWordCount(%text);
   for (%i = 0; %i < %count; %i++)
      $w[%i] = getWord(%text, %i);
   %joined = $w[0];
   for (%i = 1; %i < %count; %i++)
      %joined = %joined SPC $w[%i];
   return %count SPC strcmp(%joined, %text);
}
echo(run());
quit();
