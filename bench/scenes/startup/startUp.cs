// The korval side of bench/loveCompare.sh's "startup" case, run from a copy
// of the sample game's folder beside gameStart.cs, which starts the game;
// then, by $Bench::phase (from phase.cs):
//   "title"  quits once the title screen's first frame has been drawn (the
//            runner times the whole process);
//   "level"  then presses Play and prints "level MS": the milliseconds from
//            the press to the end of the level's first frame.
$Bench::phase = "title";
exec("phase.cs");

function benchGameStarted()
{
   schedule(0, 0, watchFirstFrame, TitleScreen, false);
}

// Events scheduled with no delay run at the start of the next frame, after
// the frame that showed the screen has been drawn.
function watchFirstFrame(%screen, %seen)
{
   if (isObject(%screen) && Canvas.getContent() == %screen.getId())
   {
      if (%seen)
      {
         firstFrameDrawn(%screen);
         return;
      }
      %seen = true;
   }
   schedule(0, 0, watchFirstFrame, %screen, %seen);
}

function firstFrameDrawn(%screen)
{
   if ($Bench::phase $= "level" && %screen $= "TitleScreen")
   {
      $Bench::pressed = getRealTime();
      PlayButton.performClick();
      // The press shows the level in this frame's events; it is drawn next.
      watchFirstFrame(LevelScreen, false);
      return;
   }
   if (%screen $= "LevelScreen")
      echo("level " @ (getRealTime() - $Bench::pressed));
   quit();
}

exec("gameStart.cs");
