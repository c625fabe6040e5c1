// The pilot that flies the level when there is no window: its inputs come
// at fixed times from pilot.txt, every frame runs exactly one tick of the
// scene and the random numbers start from a fixed seed, so each flight is
// the same. At the end it prints the score, the objects made and destroyed
// and the frames run, and the game quits.
$Pilot::file = "level/pilot.txt";

function flyPilotLevel()
{
   new ScriptObject(LevelPilot) { class = "Pilot"; next = 0; count = 0; };
   LevelPilot.read($Pilot::file);
   setRandomSeed(78);
   $Pilot::savedInterval = $Pref::timeManagerProcessInterval;
   $Pref::timeManagerProcessInterval = 1;
   $timeAdvance = 32;
   startLevel();
   $Pilot::firstFrame = $frames;
}

// The inputs, in time order. A line that doesn't read is named once and
// left out; without the file the ship drifts until a quarter of a minute
// has passed.
function Pilot::read(%this, %path)
{
   %this.endTime = 15;
   %file = new FileObject();
   if (!isFile(%path) || !%file.openForRead(%path))
   {
      %file.delete();
      error("Missing pilot file " @ %path @ "; the ship drifts.");
      return;
   }
   %inputs = " thrust turn fire left right up down end ";
   %line = 0;
   %fault = "";
   while (!%file.isEOF())
   {
      %text = trim(%file.readLine());
      %line++;
      // The columns may be lined up with any number of blanks.
      while (strstr(%text, "  ") != -1)
         %text = strreplace(%text, "  ", " ");
      if (%text $= "" || getSubStr(%text, 0, 1) $= "#")
         continue;
      %input = getWord(%text, 1);
      if (strstr(%inputs, " " @ %input @ " ") == -1 || %input $= "")
      {
         if (%fault $= "")
            %fault = %line;
         continue;
      }
      if (%input $= "end")
      {
         %this.endTime = getWord(%text, 0);
         continue;
      }
      %this.time[%this.count] = getWord(%text, 0);
      %this.input[%this.count] = %input;
      %this.value[%this.count] = getWord(%text, 2);
      %this.count++;
   }
   %file.close();
   %file.delete();
   if (%fault !$= "")
      error("Broken pilot file " @ %path @ " at line " @ %fault @ "; the line is left out.");
}

// Each tick: the inputs that are due, then the end of the flight.
function Pilot::steer(%this, %time)
{
   while (%this.next < %this.count && %this.time[%this.next] <= %time + 0.0001)
   {
      %input = %this.input[%this.next];
      %value = %this.value[%this.next];
      switch$ (%input)
      {
         case "thrust":
            $Ship::thrust = %value;
         case "turn":
            $Ship::turn = %value;
         case "fire":
            $Ship::pilotFire = %value;
         case "left":
            $Ship::keyLeft = %value;
         case "right":
            $Ship::keyRight = %value;
         case "up":
            $Ship::keyUp = %value;
         case "down":
            $Ship::keyDown = %value;
      }
      %this.next++;
   }
   if (%time >= %this.endTime || $Level::over)
      %this.schedule(0, land);
}

function Pilot::land(%this)
{
   if (%this.landed)
      return;
   %this.landed = true;
   $timeAdvance = 0;
   $Pref::timeManagerProcessInterval = $Pilot::savedInterval;
   LevelScene.setScenePause(true);
   echo("Score: " @ $Level::score);
   echo("Objects made: " @ (LevelScene.getSceneObjectCount() + $Level::destroyed) @ ", destroyed: " @
        $Level::destroyed);
   echo("Frames: " @ ($frames - $Pilot::firstFrame));
   quit();
}
