// Words, fields and records as lists: the edge cases of empty tokens,
// separators at either end and indexes past the end, for each separator set,
// and lists far longer than any fixed buffer.
echo("[" @ getWord("a  b", 1) @ "][" @ getWord("a  b", 2) @ "][" @ getWord("a b", 2) @ "][" @ getWord("a b", -1) @ "]");
echo("[" @ getWordCount("a b ") @ "][" @ getWordCount(" a") @ "][" @ getWordCount("") @ "][" @ getWordCount("a\tb\nc") @ "]");
echo("[" @ getWords("a b c d", 1, 2) @ "][" @ getWords("a b c", 1) @ "][" @ getWords("a b", 3) @ "][" @ getWords("a b c", 2, 1) @ "]");
echo("[" @ setWord("a b c", 1, "X") @ "][" @ setWord("a", 3, "X") @ "][" @ setWord("", 0, "X") @ "]");
echo("[" @ removeWord("a b c", 2) @ "][" @ removeWord("a b", 5) @ "][" @ removeWord("a", 0) @ "][" @ removeWord("a b c", 0) @ "]");
echo("[" @ getField("a b" TAB "c", 1) @ "][" @ getFieldCount("a b" TAB "c") @ "][" @ getField("a" TAB "" TAB "b", 1) @ "]");
echo("[" @ getFields("a" TAB "b" TAB "c", 1) @ "][" @ setField("a", 2, "X") @ "][" @ removeField("a b" TAB "c", 0) @ "]");
echo("[" @ getRecord("a b" TAB "c" NL "d", 0) @ "][" @ getRecordCount("x" NL "y" NL "") @ "][" @ getRecords("1" NL "2" NL "3", 1, 2) @ "]");
echo("[" @ setRecord("a", 1, "b") @ "][" @ removeRecord("a" NL "b" NL "c", 1) @ "][" @ removeRecord("a" NL "b", 1) @ "]");
echo("[" @ firstWord("a b c") @ "][" @ firstWord("a" TAB "b") @ "][" @ restWords("a b c") @ "][" @ restWords("a" TAB "b") @ "]");

function nextTokenInFunction()
{
   %rest = NextToken("  a,b", "tok", ",");
   echo("[" @ %tok @ "][" @ %rest @ "][" @ $tok @ "]");
}
nextTokenInFunction();
%rest = NextToken("  a,b", "tok", ",");
echo("[" @ $tok @ "][" @ %rest @ "]");
%rest = NextToken("b", "tok", ",");
echo("[" @ $tok @ "][" @ %rest @ "]");

// A 5,000-word list: every result stays whole.
for (%i = 0; %i < 5000; %i++)
   %list = %i == 0 ? "w0" : %list SPC "w" @ %i;
echo(strlen(%list) @ " " @ getWordCount(%list));
%middle = getWords(%list, 1000, 3999);
echo(strlen(%middle) @ " " @ getWordCount(%middle) @ " " @ getWord(%middle, 0) @ " " @ getWord(%middle, 2999));
%changed = setWord(%list, 4999, "last");
echo(strlen(%changed) @ " " @ getWord(%changed, 4999) @ " " @ getWord(%changed, 4998));
%shorter = removeWord(%list, 0);
echo(strlen(%shorter) @ " " @ getWordCount(%shorter) @ " " @ firstWord(%shorter));
%padded = setWord(%list, 5999, "far");
echo(strlen(%padded) @ " " @ getWordCount(%padded) @ " " @ getWord(%padded, 5999));
// NextToken hands back the tail of its list: walking the 5,000-word list
// takes every word in turn, also when the token lands in the list's own
// variable, and a tail fed straight into another call or a concatenation stays whole.
function walkList(%list)
{
   %rest = %list;
   %count = 0;
   %sum = 0;
   while (%rest !$= "")
   {
      %rest = nextToken(%rest, "word", " ");
      %count++;
      %sum += getSubStr(%word, 1, 10);
   }
   %rest = nextToken(%list, "rest", " ");
   echo(%count @ " " @ %sum @ " " @ %word @ " " @ strlen(%rest) @ " " @ getWord(%rest, 0));
}
walkList(%list);
echo("[" @ nextToken(nextToken(" x, y ,z ", "first", ","), "second", ",") @ "][" @ $first @ "][" @ $second @ "]");
echo(strlen(nextToken(%list, "head", " ") @ nextToken(%list, "head", " ")) @ " " @ $head);
quit();
