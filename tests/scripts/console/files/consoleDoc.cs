// The documentation dump of the whole engine, captured by console loggers
// while the console window is off: known lines are there, and a second dump
// gives the same text.
function dumpInto(%fileName)
{
   %logger = new ConsoleLogger(DocLog, %fileName);
   enableWinConsole(0);
   dumpConsoleClasses();
   dumpConsoleFunctions();
   enableWinConsole(1);
   %logger.delete();
}

dumpInto("first.txt");
dumpInto("second.txt");

%wanted = "   virtual int strcmp( string1 , string2 ) {}\n" @
          "class  ConsoleLogger : public SimObject {\n" @
          "   enumval level;\n" @
          "class  FileStreamObject : public StreamObject {\n" @
          "   virtual bool open(filename, mode) {}\n" @
          "namespace Global {";
%first = new FileObject();
%second = new FileObject();
%first.openForRead("first.txt");
%second.openForRead("second.txt");
%lines = 0;
%differ = 0;
while (!%first.isEOF())
{
   %line = %first.readLine();
   if (%line !$= %second.readLine())
      %differ++;
   %lines++;
   for (%i = 0; %i < getRecordCount(%wanted); %i++)
      if (%line $= getRecord(%wanted, %i))
         echo("found: " @ %line);
}
echo("lines: " @ (%lines > 500) @ ", differing: " @ %differ @ ", second ends too: " @ %second.isEOF());
quit();
