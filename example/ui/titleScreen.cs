// The title screen: the night sky, the game's name in a TrueType face, and
// the menu. Each button answers the pointer (hover and press sounds), the
// keyboard (arrows, Tab and Return through the front end's action map) and
// its accelerator key, the letter the hint names.
// Without its picture the sky is the screen's plain fill.
$Art::sky = checkGameFile("ui/title.png") ? "ui/title" : "";
new GuiBitmapCtrl(TitleScreen) { bitmap = $Art::sky; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height"; menu = "PlayButton OptionsButton GalleryButton QuitButton";
   new GuiTextCtrl(GameName) { Profile = "GameNameProfile"; text = "Korval Skies"; Position = "0 70";
      Extent = "800 100"; HorizSizing = "width"; };
   new GuiTextCtrl(Tagline) { Profile = "TaglineProfile"; text = "a small game of the Korval engine";
      Position = "0 170"; Extent = "800 30"; HorizSizing = "width"; };
   new GuiButtonCtrl(PlayButton) { Profile = "MenuButtonProfile"; text = "Play"; accelerator = "p";
      command = "startLevel();"; Position = "300 250"; Extent = "200 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(OptionsButton) { Profile = "MenuButtonProfile"; text = "Options"; accelerator = "o";
      command = "goToScreen(OptionsScreen);"; Position = "300 310"; Extent = "200 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(GalleryButton) { Profile = "MenuButtonProfile"; text = "Gallery"; accelerator = "g";
      command = "goToScreen(GalleryScreen);"; Position = "300 370"; Extent = "200 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(QuitButton) { Profile = "MenuButtonProfile"; text = "Quit"; accelerator = "q";
      command = "quitGame();"; Position = "300 430"; Extent = "200 44"; HorizSizing = "center"; };
   new GuiTextCtrl(TitleHint) { Profile = "HintProfile";
      text = "Arrows or Tab choose, Return picks (P, O, G, Q)  -  Esc back  -  F10 console  -  F12 screenshot";
      Position = "0 560"; Extent = "800 20"; HorizSizing = "width"; VertSizing = "top"; };
};

// The title screen comes first; the music starts with it.
function startFrontEnd()
{
   goToScreen(TitleScreen);
   if ($Sound::open && !alxIsPlaying($Music::handle))
   {
      $Music::handle = alxPlay(Music);
      if (alxIsPlaying($Music::handle))
         echo("Music streams on channel " @ $Channel::music @ ".");
   }
}

function quitGame()
{
   echo("Quitting from the title screen.");
   quit();
}
