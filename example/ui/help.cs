// The help page and the key-binding screen, which the gallery's Help and
// Keys buttons show. The help page is markup in a scroll control: two fonts,
// colours, a picture the text flows round, links that scroll to the sections
// and one that the page's "onURL" answers. The key screen captures each key
// or button on a GuiInputCtrl and shows its name.
new GuiControlProfile(HelpTextProfile) { fontType = "DejaVu Sans"; fontSize = 14; fontColor = "220 220 220";
   fontColorLink = "120 180 255"; fontColorLinkHL = "255 255 255"; fontColorHL = "20 20 20";
   fillColorHL = "200 200 120"; modal = 1; canKeyFocus = 1; };

function showHelp()
{
   if (!isObject(HelpScreen))
      buildHelpScreen();
   goToScreen(HelpScreen);
}

function showKeys()
{
   if (!isObject(KeysScreen))
      buildKeysScreen();
   goToScreen(KeysScreen);
}

function buildHelpScreen()
{
   new GuiControl(HelpScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height";
      new GuiScrollCtrl(HelpScroll) { Profile = "PanelProfile"; Position = "40 40"; Extent = "720 480";
         HorizSizing = "width"; VertSizing = "height"; hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
         new GuiMLTextCtrl(HelpText) { Profile = "HelpTextProfile"; Position = "0 0"; Extent = "700 10";
            HorizSizing = "width"; };
      };
      new GuiButtonCtrl(HelpBackButton) { text = "Back"; command = "goBack();";
         Position = "360 540"; Extent = "80 30"; HorizSizing = "center"; VertSizing = "top"; };
   };

   HelpText.setText(
      "<font:DejaVu Serif:22><color:ffd25a><just:center>Korval help<just:left><font:DejaVu Sans:14><color:dcdcdc>\n" @
      "<a:gamelink_1>The countdown</a> | <a:gamelink_2>Keys</a> | <a:about>About</a>\n\n" @
      "<tag:1><font:DejaVu Sans:18><color:90c8ff>The countdown<font:DejaVu Sans:14><color:dcdcdc>\n" @
      "<bitmap:ui/sun>The launch counts down from ten. <spush><color:ff9060>Pause<spop> holds it, " @
      "<spush><color:ff9060>Slow<spop> and <spush><color:ff9060>Fast<spop> choose its pace. When it reaches " @
      "zero the ship's thrusters fire and the game waits for Quit.<sbreak>\n" @
      "<tag:2><font:DejaVu Sans:18><color:90c8ff>Keys<font:DejaVu Sans:14><color:dcdcdc>\n" @
      "Escape goes back a screen, F10 opens the console and F12 takes a screenshot. The Keys screen shows the name of any key or mouse button " @
      "you press.\n\n<tab:20>\t<shadow:1:1><shadowcolor:000000>Drag over text to select it; Ctrl+C copies it.");
}

// Links named "gamelink_<n>" scroll to tag n; any other link is only reported.
function HelpText::onURL(%this, %target)
{
   if (getSubStr(%target, 0, 9) $= "gamelink_")
      %this.scrollToTag(getSubStr(%target, 9, 8));
   else
      echo("Help link: " @ %target);
}

function buildKeysScreen()
{
   new GuiControl(KeysScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height";
      new GuiTextCtrl(KeysPrompt) { Profile = "TitleProfile"; text = "Press a key"; Position = "0 160";
         Extent = "800 40"; HorizSizing = "width"; };
      new GuiTextCtrl(KeysLast) { Profile = "CountProfile"; text = "-"; Position = "0 240"; Extent = "800 70";
         HorizSizing = "width"; };
      new GuiInputCtrl(KeysCapture) { Position = "0 0"; Extent = "1 1"; };
      new GuiTextCtrl(KeysHint) { text = "Escape goes back"; Position = "0 540"; Extent = "800 20";
         HorizSizing = "width"; };
   };
}

function KeysCapture::onInputEvent(%this, %device, %event, %down)
{
   if (%device $= "keyboard" && %event $= "escape")
   {
      goBack();
      return;
   }
   %text = %event @ (%down ? "" : " up") @ " on " @ %device;
   KeysLast.setText(%text);
   echo("Keys: " @ %text);
}
