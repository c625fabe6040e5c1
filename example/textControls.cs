// The sample game's text controls: a chat box that a scheduled function
// feeds through a message vector, and an in-game console that the key "~"
// opens and closes. main.cs runs showTextControls() once the window is open.

// The chat box: a message vector that a scheduled function fills, shown
// wrapped in a scroll container; addresses starting "http://" are underlined
// and echoed when clicked.
new GuiControlProfile(ChatProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "210 230 255"; modal = 1;
   fillColor = "10 15 30"; opaque = 1; };
new GuiControlProfile(ChatScrollProfile) { fontType = "DejaVu Sans"; fontSize = 13; fillColor = "10 15 30";
   opaque = 1; border = 1; modal = 1;
   borderColor = "140 160 200"; };
// The dialogs themselves are see-through and let clicks pass.
new GuiControlProfile(OverlayProfile) { fontType = "DejaVu Sans"; fontSize = 13; opaque = 0; modal = 0; };
new MessageVector(ChatLog);
$Chat::lines = "Pilot: engines warming up\tEngineer: fuel at 98 percent, see http://example.com/fuel\t" @
   "Pilot: a rather long message that wraps onto a continued row inside the narrow chat box\tTower: cleared";

function showChat()
{
   new GuiControl(ChatDlg) { Profile = "OverlayProfile"; Extent = "320 320"; HorizSizing = "width"; VertSizing = "height";
      new GuiScrollCtrl(ChatScroll) { Profile = "ChatScrollProfile"; Position = "5 293"; Extent = "310 25";
         HorizSizing = "width"; VertSizing = "top"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
         new GuiMessageVectorCtrl(ChatView) { Profile = "ChatProfile"; Extent = "280 16";
            allowedMatches[0] = "http"; matchColor = "120 170 255 255"; };
      };
   };
   Canvas.pushDialog(ChatDlg, 1);
   ChatView.attach(ChatLog);
   schedule(1500, 0, chatTick, 0);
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
// evaluates what is typed and completes names with Tab.
function makeConsole()
{
   new GuiControlProfile(ConsoleProfile) { fontType = "DejaVu Sans Mono"; fontSize = 12;
      fontColor = "220 220 220"; fontColorHL = "255 200 80"; fontColorNA = "255 110 110";
      fillColor = "0 0 0"; opaque = 1; };
   new GuiControlProfile(ConsoleEditProfile : ConsoleProfile) { canKeyFocus = 1; fillColorHL = "20 20 40";
      cursorColor = "255 255 255"; fontColorSEL = "80 80 160"; };
   new GuiControl(ConsoleDlg) { Profile = "OverlayProfile"; Extent = "640 480"; HorizSizing = "width"; VertSizing = "height";
      new GuiScrollCtrl(ConsoleScroll) { Profile = "ConsoleProfile"; Extent = "640 200"; HorizSizing = "width";
         hScrollBar = "alwaysOff"; vScrollBar = "alwaysOn";
         new GuiConsole(ConsoleView) { Profile = "ConsoleProfile"; };
      };
      new GuiConsoleEditCtrl(ConsoleEntry) { Profile = "ConsoleEditProfile"; Position = "0 200";
         Extent = "640 18"; HorizSizing = "width"; historySize = 20; altCommand = "ConsoleEntry.run();"; };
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
      Canvas.popDialog(ConsoleDlg);
   else
   {
      Canvas.pushDialog(ConsoleDlg, 99);
      ConsoleEntry.makeFirstResponder(true);
   }
}

function showTextControls()
{
   showChat();
   makeConsole();
}
