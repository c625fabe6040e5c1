// The profiler in a running game: switched on from a scheduled call, it
// records three frames, and profilerDump() prints every zone with its calls and
// the call tree of the frame's phases. The dump's times differ from run to
// run, so a console logger captures it and only its stable parts are shown.

function frame(%n)
{
   if (%n == 0)
      profilerEnable(1);
   else if (%n == 3)
   {
      // The dump is printed when this frame's outermost zone ends.
      enableWinConsole(0);
      new ConsoleLogger(DumpLog, "dump.log");
      profilerDump();
   }
   else if (%n == 4)
   {
      DumpLog.delete();
      enableWinConsole(1);
      report();
      quit();
      return;
   }
   schedule(0, 0, frame, %n + 1);
}

// Reads the dump: the calls of each zone from the first section, and each
// node's path from ROOT, from the indents of the call tree. Its lines are
// "%7.3f %7.3f %8d " and then the name, indented two blanks per level.
function readDump(%name)
{
   %file = new FileObject();
   %file.openForRead(%name);
   %section = 0;
   while (!%file.isEOF())
   {
      %line = %file.readLine();
      %calls = trim(getSubStr(%line, 16, 8));
      %indented = getSubStr(%line, 25, 1000);
      %zone = ltrim(%indented);
      if (%section == 0)
      {
         echo(%line);
         if (getSubStr(%line, 0, 1) $= "%")
            %section = 1;
      }
      else if (%line $= "Ordered by stack trace total time -")
         %section = 2;
      else if (%section == 1 && %line !$= "")
         $calls[%zone] = %calls;
      else if (%section == 2 && %calls !$= "Invoke #")
      {
         %depth = (strlen(%indented) - strlen(%zone)) / 2;
         $pathAt[%depth] = %depth == 0 ? %zone : $pathAt[%depth - 1] @ "/" @ %zone;
         if ($path[%zone] $= "")
            $path[%zone] = $pathAt[%depth];
      }
   }
   %file.delete();
}

function report()
{
   readDump("dump.log");
   %zones = "MainLoop JournalMain NetProcessMain PlatformProcessMain GetInputManager InputManagerCheckCursor " @
            "WinConsoleProcess ProcessMessages ProcessMessages_MAIN GetForegroundWindow InputProcess " @
            "TelconsoleProcessMain TelDebuggerProcessMain TimeManagerProcessMain GameProcessEvents " @
            "ProcessTimeEvent ServerProcess ServerNetProcess SimAdvanceTime ClientProcess ClientNetProcess";
   for (%i = 0; %i < getWordCount(%zones); %i++)
   {
      %zone = getWord(%zones, %i);
      echo(%zone @ ": " @ $calls[%zone] @ " calls, " @ $path[%zone]);
   }
   // Nothing is drawn without a canvas.
   echo("RenderFrame: " @ ($calls["RenderFrame"] + 0) @ " calls");
}

schedule(0, 0, frame, 0);
