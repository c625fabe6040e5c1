// Word and token functions over a 100 KB text of 1,024 lines of 16 words:
// nextToken walks the lines (each time handing back the rest of the text),
// getWordCount counts each line's words and getWord reads them. Twelve passes;
// the words and their letters counted.
function run()
{
   %text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi";
   for (%i = 0; %i < 10; %i++)
      %text = %text NL %text;
   %words = 0;
   %letters = 0;
   for (%pass = 0; %pass < 12; %pass++)
   {
      %rest = %text;
      while (%rest !$= "")
      {
         %rest = nextToken(%rest, "line", "\n");
         %count = getWordCount(%line);
         for (%j = 0; %j < %count; %j++)
            %letters += strlen(getWord(%line, %j));
         %words += %count;
      }
   }
   return %words SPC %letters SPC strlen(%text);
}
echo(run());
quit();
