// The debugger's source view from scripts: opening files (a row a line, the
// last newline ending the last row), the current line, breakpoints on lines
// that don't exist, and searches that don't wrap, with a find text of 300
// characters kept whole. Without a font the cells keep their height of 30,
// so the view's height counts its rows.
new DbgFileView(View);
function rows() { return getWord(View.getExtent(), 1) / 30; }
echo("before any line: [" @ View.getCurrentLine() @ "]");
echo("open ended: " @ View.open("ended.cs") SPC rows());
echo("open unended: " @ View.open("unended.cs") SPC rows());
echo("open again: " @ View.open("unended.cs") SPC rows());
echo("open nosuch: " @ View.open("nosuch.cs"));
echo("open empty: " @ View.open(""));
View.setCurrentLine(5, true);
echo("current: [" @ View.getCurrentLine() @ "]");
View.setBreak(0);
View.setBreak(3);
View.removeBreak(-1);
View.setBreakPosition(99);

View.open("search.cs");
echo("ZZ: " @ View.findString("ZZ") SPC View.findString("ZZ") SPC View.findString("ZZ") SPC View.findString("ZZ"));
echo("empty find: " @ View.findString(""));
View.open("long.cs");
%long = "";
for (%i = 0; %i < 299; %i++)
   %long = %long @ "q";
%long = %long @ "X";
echo("300 characters: " @ View.findString(%long) SPC View.findString(%long) SPC View.findString(%long));
View.delete();
quit();
