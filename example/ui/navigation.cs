// Moving between screens and the keys that work everywhere: each screen is
// the canvas's content, and the ones passed through are kept so that Escape
// goes back, unless the screen's canLeave refuses (and says why). The front
// end's action map binds Escape, F10 (the console), F12 (a screenshot) and
// the menu keys: arrows and Tab choose among a screen's menu buttons, Return
// presses the chosen one. A menu button never
// takes the keyboard itself (a focused button would keep Return), so the
// choice is the map's and shows in the button's profile. On a screen with
// Tab stops (the options window) the canvas walks them before the map sees
// Tab, and Return and Space go to the control with the focus.
$Nav::depth = 0;

function goToScreen(%screen)
{
   %current = Canvas.getContent();
   if (isObject(%current) && %current != %screen.getId())
   {
      $Nav::stack[$Nav::depth] = %current;
      $Nav::depth++;
   }
   Canvas.setContent(%screen);
   echo("Screen: " @ %screen.getName());
   chooseMenuButton(0);
}

function goBack()
{
   if (isObject(ConsoleDlg) && ConsoleDlg.isAwake())
   {
      toggleConsole();
      return;
   }
   if ($Nav::depth == 0)
      return;
   %current = Canvas.getContent();
   if (%current.isMethod("canLeave") && !%current.canLeave())
      return;
   if (%current.isMethod("onLeave"))
      %current.onLeave();
   $Nav::depth--;
   Canvas.setContent($Nav::stack[$Nav::depth]);
   echo("Screen: " @ Canvas.getContent().getName());
   chooseMenuButton(0);
}

// The menu of the screen shown: the buttons named in its "menu" field.
function chooseMenuButton(%index)
{
   %menu = Canvas.getContent().menu;
   %count = getWordCount(%menu);
   if (%count == 0)
      return;
   %index = (%index % %count + %count) % %count;
   for (%i = 0; %i < %count; %i++)
      getWord(%menu, %i).setProfile(%i == %index ? MenuButtonChosenProfile : MenuButtonProfile);
   $Nav::chosen = %index;
}

function pressMenuChoice()
{
   %button = getWord(Canvas.getContent().menu, $Nav::chosen);
   if (!isObject(%button))
      return;
   if ($Sound::open)
      alxPlay(PressSound);
   %button.performClick();
}

function moveMenuChoice(%step)
{
   chooseMenuButton($Nav::chosen + %step);
}

// Screenshots are numbered from the first free number in the per-user folder.
function takeScreenshot()
{
   %n = $Shot::next + 1;
   while (isFile("screenshots/shot" @ %n @ ".png"))
      %n++;
   $Shot::next = %n;
   %name = "screenshots/shot" @ %n @ ".png";
   screenShot(%name, "PNG");
   echo("Screenshot " @ %name);
}

new ActionMap(FrontEndMap);
FrontEndMap.bindCmd(keyboard, "escape", "goBack();", "");
FrontEndMap.bindCmd(keyboard, "f10", "toggleConsole();", "");
FrontEndMap.bindCmd(keyboard, "f12", "takeScreenshot();", "");
FrontEndMap.bindCmd(keyboard, "up", "moveMenuChoice(-1);", "");
FrontEndMap.bindCmd(keyboard, "down", "moveMenuChoice(1);", "");
FrontEndMap.bindCmd(keyboard, "left", "moveMenuChoice(-1);", "");
FrontEndMap.bindCmd(keyboard, "right", "moveMenuChoice(1);", "");
FrontEndMap.bindCmd(keyboard, "tab", "moveMenuChoice(1);", "");
FrontEndMap.bindCmd(keyboard, "shift tab", "moveMenuChoice(-1);", "");
FrontEndMap.bindCmd(keyboard, "return", "pressMenuChoice();", "");
FrontEndMap.push();
