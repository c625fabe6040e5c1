// Console loggers: levels, appending or emptying, attaching and detaching,
// several loggers at once, deletion, and files that can't be written.
function readLog(%name)
{
   %f = new FileObject();
   %f.openForRead(%name);
   %text = "";
   while (!%f.isEOF())
      %text = %text @ "[" @ %f.readLine() @ "]";
   %f.delete();
   return %text;
}

new ConsoleLogger(All, "all.log");
new ConsoleLogger(Warnings, "warnings.log");
Warnings.level = "warning";
new ConsoleLogger(Errors, "errors.log");
Errors.level = "ERROR";
echo("levels: " @ All.level @ " " @ Warnings.level @ " " @ Errors.level);
echo("a normal line");
warn("a warning line");
error("an error line\twith a tab");
echo("attach again: " @ All.attach());
echo("detach: " @ Warnings.detach() @ Warnings.detach());
warn("after detaching");
Errors.delete();
error("after deleting");
All.detach();
echo("all: " @ readLog("all.log"));
echo("warnings: " @ readLog("warnings.log"));
echo("errors: " @ readLog("errors.log"));
// Attaching again empties the file (the logger doesn't append).
echo("attach once more: " @ Warnings.attach());
warn("attached again");
Warnings.detach();
echo("warnings: " @ readLog("warnings.log"));

// The game folder's files ("./"), which the set-up wrote.
new ConsoleLogger(Appending, "./appended.log", true);
new ConsoleLogger(Emptying, "./emptied.log");
echo("new line");
Appending.delete();
Emptying.delete();
echo("appended: " @ readLog("./appended.log"));
echo("emptied: " @ readLog("./emptied.log"));

%none = new ConsoleLogger();
echo("without a file name: " @ isObject(%none));
new ConsoleLogger(Unnamed, "");
echo("empty file name: " @ isObject(Unnamed) SPC Unnamed.attach());
%refused = new ConsoleLogger(Refused, "../up.log");
echo("refused: " @ isObject(%refused) @ " " @ Refused.attach());
new ConsoleLogger(Outside, $Game::argv2 @ "X/outside.log");
new ConsoleLogger(Unopenable, "./blocker/inside.log");
quit();
