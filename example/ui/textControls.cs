// The sample game's text controls: a chat box that a scheduled function
// feeds through a message vector, shown on the gallery screen, and an
// in-game console that F10 (or "~") opens and closes over any screen.

// The chat box: a message vector that a scheduled function fills, shown
// wrapped in a scroll container; addresses starting "http://" are underlined
// and echoed when clicked.
new GuiControlProfile(ChatProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "210 230 255"; modal = 1;
   fillColor = "10 15 30"; opaque = 1; };
new GuiControlProfile(ChatScrollProfile) { fontType = "DejaVu Sans"; fontSize = 13; fillColor = "10 15 30";
   opaque = 1; border = 1; modal = 1;
   borderColor = "140 160 200"; };
// The console's layer is see-through and lets clicks pass.
new GuiControlProfile(OverlayProfile) { fontType = "DejaVu Sans"; fontSize = 13; opaque = 0; modal = 0; };
new MessageVector(ChatLog);
$Chat::lines = "Pilot: engines warming up\tEngineer: fuel at 98 percent, see http://example.com/fuel\t" @
   "Pilot: a rather long message that wraps onto a continued row inside the narrow chat box\tTower: cleared";

// The chat box along the bottom of a screen.
function addChatBox(%screen)
{
   %screen.add(new GuiScrollCtrl(ChatScroll) { Profile = "ChatScrollProfile"; Position = "10 545"; Extent = "780 45";
      HorizSizing = "width"; VertSizing = "top"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
      new GuiMessageVectorCtrl(ChatView) { Profile = "ChatProfile"; Extent = "760 16";
         allowedMatches[0] = "http"; matchColor = "120 170 255 255"; };
   });
   schedule(1500, 0, chatTick, 0);
}

// A view lets go of its vector whenever it sleeps.
function ChatView::onWake(%this)
{
   %this.attach(ChatLog);
}

function ChatView::urlClickCallback(%this, %url)
{
   echo("chat address clicked: " @ %url);
}

function chatTick(%n)
{
   ChatLog.pushBackLine(getField($Chat::lines, %n % getFieldCount($Chat::lines)), %n);
   if (ChatLog.getNumLines() > 50)
      ChatLog.popFrontLine();
   schedule(1500, 0, chatTick, %n + 1);
}

// The console: the log in a scroll container over a command line that
// evaluates what is typed and completes names with Tab. The command line
// lets the keys it doesn't use through, so F10 closes the console again and
// F12 still takes a screenshot; Escape closes it too.
function makeConsole()
{
   new GuiControlProfile(ConsoleProfile) { fontType = "DejaVu Sans Mono"; fontSize = 12;
      fontColor = "220 220 220"; fontColorHL = "255 200 80"; fontColorNA = "255 110 110";
      fillColor = "0 0 0"; opaque = 1; };
   new GuiControlProfile(ConsoleEditProfile : ConsoleProfile) { canKeyFocus = 1; fillColorHL = "20 20 40";
      cursorColor = "255 255 255"; fontColorSEL = "80 80 160"; };
   new GuiControl(ConsoleDlg) { Profile = "OverlayProfile"; Extent = "800 600"; HorizSizing = "width"; VertSizing = "height";
      new GuiScrollCtrl(ConsoleScroll) { Profile = "ConsoleProfile"; Extent = "800 240"; HorizSizing = "width";
         hScrollBar = "alwaysOff"; vScrollBar = "alwaysOn";
         new GuiConsole(ConsoleView) { Profile = "ConsoleProfile"; };
      };
      new GuiConsoleEditCtrl(ConsoleEntry) { Profile = "ConsoleEditProfile"; Position = "0 240";
         Extent = "800 18"; HorizSizing = "width"; historySize = 20; altCommand = "ConsoleEntry.run();";
         escapeCommand = "toggleConsole();"; sinkAllKeyEvents = 0; };
   };
   GlobalActionMap.bindCmd(keyboard, "tilde", "toggleConsole();", "");
}

function ConsoleEntry::run(%this)
{
   %text = %this.getText();
   echo("==> " @ %text);
   %this.setText("");
   eval(%text);
}

function toggleConsole()
{
   if (ConsoleDlg.isAwake())
   {
      Canvas.popDialog(ConsoleDlg);
      echo("Console closed.");
   }
   else
   {
      Canvas.pushDialog(ConsoleDlg, 99);
      ConsoleEntry.makeFirstResponder(true);
      echo("Console opened.");
   }
}

makeConsole();
