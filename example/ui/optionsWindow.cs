// The options window over the title's sky: the music volume (the music
// channel's), full screen, the screen resolution (the modes the video
// device lists), the player's name, and the match's port and password (for
// hosting; the password field shows only stars). Leaving the screen saves
// them in the per-user folder; the next start reads them back. A port
// outside 1..65535 keeps the window open, with the reason, until mended.
new GuiControlProfile(GuiWindowProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   fillColor = "34 38 46"; opaque = 1; modal = 1; textOffset = "6 2"; bitmap = "ui/window"; };

new GuiControlProfile(PortEditProfile : GuiTextEditProfile) { numbersOnly = 1; };
new GuiControlProfile(OptionsWarningProfile : LabelProfile) { fontColor = "255 170 120"; };
if ($pref::Net::port $= "")
   $pref::Net::port = 28000;

new GuiBitmapCtrl(OptionsScreen) { bitmap = $Art::sky; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height";
   new GuiWindowCtrl(OptionsWindow) { text = "Options"; Position = "200 140"; Extent = "400 380";
      HorizSizing = "center"; VertSizing = "center"; canMinimize = 0; canMaximize = 0; resizeWidth = 0;
      resizeHeight = 0; closeCommand = "goBack();";
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Music volume"; Position = "20 40"; Extent = "120 20"; };
      new GuiSliderCtrl(MusicSlider) { range = "0 1"; ticks = 9; value = $pref::Audio::musicVolume;
         variable = "$pref::Audio::musicVolume";
         command = "applyMusicVolume();"; altCommand = "applyMusicVolume();"; Position = "150 34";
         Extent = "220 34"; };
      new GuiCheckBoxCtrl(FullScreenBox) { text = "Full screen"; variable = "$pref::Video::fullScreen";
         command = "applyFullScreen();"; Position = "150 84"; Extent = "160 22"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Resolution"; Position = "20 126"; Extent = "120 20"; };
      new GuiPopUpMenuCtrl(ResolutionChoice) { Position = "150 124"; Extent = "160 22"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Your name"; Position = "20 172"; Extent = "120 20"; };
      new GuiTextEditCtrl(NameEdit) { variable = "$pref::Player::name"; maxLength = 24;
         Position = "150 168"; Extent = "220 26"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Match port"; Position = "20 212"; Extent = "120 20"; };
      new GuiTextEditCtrl(PortEdit) { Profile = "PortEditProfile"; maxLength = 5; Position = "150 208";
         Extent = "100 26"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Match password"; Position = "20 252"; Extent = "125 20"; };
      new GuiTextEditCtrl(PasswordEdit) { password = 1; maxLength = 32; Position = "150 248"; Extent = "220 26"; };
      new GuiTextCtrl(OptionsStatus) { Profile = "OptionsWarningProfile"; text = ""; Position = "20 286";
         Extent = "370 20"; };
      new GuiButtonCtrl(OptionsDone) { text = "Done"; command = "goBack();"; Position = "160 320";
         Extent = "80 30"; };
   };
};

new GuiControlProfile(GuiPopUpMenuProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   fontColorNA = "230 230 230"; fontColorHL = "255 255 255"; fontColorSEL = "255 210 90"; fillColor = "60 70 90";
   fillColorHL = "70 84 110"; fillColorNA = "46 52 64"; borderColor = "20 22 28"; borderColorHL = "255 220 40";
   borderColorNA = "90 100 120";
   textOffset = "4 0"; border = 1; opaque = 1; modal = 1; canKeyFocus = 1; tab = 1; };

function applyMusicVolume()
{
   if ($Sound::open)
      alxSetChannelVolume($Channel::music, $pref::Audio::musicVolume);
   if ($Music::reported !$= $pref::Audio::musicVolume)
      echo("Options: music volume " @ mFloatLength($pref::Audio::musicVolume, 2));
   $Music::reported = $pref::Audio::musicVolume;
}

// Full screen takes the window's size when the display has it as a mode,
// else the nearest mode it has (often only the desktop's); the window comes
// back at the size it had.
function applyFullScreen()
{
   %asked = getWords(getRes(), 0, 1);
   if ($pref::Video::fullScreen && !isFullScreen())
      toggleFullScreen();
   else if (!$pref::Video::fullScreen && isFullScreen())
   {
      %mode = $pref::Video::windowedRes;
      setScreenMode(getWord(%mode, 0), getWord(%mode, 1), getWord(%mode, 2), false);
   }
   echo("Options: full screen " @ (isFullScreen() ? "on" : "off"));
   showResolution(%asked);
}

// The resolution shown is the one the screen has. When full screen could
// not take the size asked for (it takes only the display's own modes), the
// window says so.
function showResolution(%asked)
{
   %current = getWords(getRes(), 0, 1);
   %chosen = ResolutionChoice.findText(%current);
   if (%chosen != -1)
      ResolutionChoice.setSelected(%chosen, false);
   else
      ResolutionChoice.setText(%current);
   if (%asked $= "" || %asked $= %current || !isFullScreen())
      return;
   %note = "Full screen is " @ %current @ ": no " @ %asked @ " mode here.";
   OptionsStatus.setText(%note);
   echo("Options: " @ %note);
}

// Whether mode a ("width height") comes before mode b: narrower first, then
// lower.
function resolutionBefore(%a, %b)
{
   %aWidth = getWord(%a, 0);
   %bWidth = getWord(%b, 0);
   return %aWidth < %bWidth || (%aWidth == %bWidth && getWord(%a, 1) < getWord(%b, 1));
}

// The modes of the video device's list ("width height depth", one a tab) as
// "width height", one a tab, from the smallest up and each once.
function sortedResolutions(%modes)
{
   %sorted = "";
   for (%i = 0; %i < getFieldCount(%modes); %i++)
   {
      %mode = getWords(getField(%modes, %i), 0, 1);
      %merged = "";
      %placed = false;
      for (%j = 0; %j < getFieldCount(%sorted); %j++)
      {
         %other = getField(%sorted, %j);
         if (%other $= %mode)
            %placed = true;
         else if (!%placed && resolutionBefore(%mode, %other))
         {
            %merged = %merged $= "" ? %mode : %merged TAB %mode;
            %placed = true;
         }
         %merged = %merged $= "" ? %other : %merged TAB %other;
      }
      if (!%placed)
         %merged = %merged $= "" ? %mode : %merged TAB %mode;
      %sorted = %merged;
   }
   return %sorted;
}

// Each entry's id is its place in the list, from 1.
function OptionsScreen::onWake(%this)
{
   MusicSlider.setValue($pref::Audio::musicVolume);
   OptionsStatus.setText("");
   ResolutionChoice.clear();
   %modes = sortedResolutions(getResolutionList($pref::Video::displayDevice));
   for (%i = 0; %i < getFieldCount(%modes); %i++)
      ResolutionChoice.add(getField(%modes, %i), %i + 1);
   showResolution("");
}

function ResolutionChoice::onSelect(%this, %id, %text)
{
   echo("Options: resolution " @ %text);
   if (%text !$= getWords(getRes(), 0, 1))
      setRes(getWord(%text, 0), getWord(%text, 1));
   showResolution(%text);
}

function NameEdit::onWake(%this)
{
   %this.setText($pref::Player::name);
}

function PortEdit::onWake(%this)
{
   %this.setText($pref::Net::port);
}

function PasswordEdit::onWake(%this)
{
   %this.setText($pref::Net::password);
}

// The window closes only with a match port from 1 to 65535; otherwise it
// stays with the reason under the fields and the port chosen for mending.
function OptionsScreen::canLeave(%this)
{
   %port = trim(PortEdit.getText());
   if (%port !$= "" && stripChars(%port, "0123456789") $= "" && %port >= 1 && %port <= 65535)
   {
      OptionsStatus.setText("");
      return true;
   }
   %reason = "The port must be from 1 to 65535, not " @ (%port $= "" ? "empty" : %port) @ ".";
   OptionsStatus.setText(%reason);
   echo("Options: " @ %reason);
   PortEdit.makeFirstResponder(true);
   return false;
}

// The password itself is never printed.
function OptionsScreen::onLeave(%this)
{
   $pref::Player::name = trim(NameEdit.getText());
   echo("Options: player " @ ($pref::Player::name $= "" ? "unnamed" : $pref::Player::name));
   $pref::Net::port = mFloor(trim(PortEdit.getText()));
   $pref::Net::password = PasswordEdit.getText();
   echo("Options: match port " @ $pref::Net::port @ ($pref::Net::password $= "" ? ", no password" : ", a password"));
   savePrefs();
}

// The match: hosting and joining from the title screen.
exec("net/match.cs");
