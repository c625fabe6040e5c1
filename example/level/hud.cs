// What the level shows over the play: the score and the lives as text
// objects of the scene, kept at the top corners of the view; the pause dialog
// (Escape); and the result screen with the best score, which leads back to
// the title.
$Hud::lineHeight = 3.2;
$Hud::margin = 1.5;

function hudCreate()
{
   new k2dTextObject(ScoreText) { font = "DejaVu Sans"; fontSizes = "20 32"; lineHeight = $Hud::lineHeight;
      textAlign = "Left"; textColor = "1 0.85 0.35 1"; text = "Score 0"; };
   new k2dTextObject(LivesText) { font = "DejaVu Sans"; fontSizes = "20 32"; lineHeight = $Hud::lineHeight;
      textAlign = "Right"; textColor = "0.7 0.9 1 1"; text = "Lives 3"; };
   for (%i = 0; %i < 2; %i++)
   {
      %text = getWord("ScoreText LivesText", %i);
      LevelScene.addToScene(%text);
      %text.setLayer($Level::hudLayer);
      %text.setPosition(hudPlace(%text, levelCameraCentre(PlayerShip.getPosition())));
   }
}

function hudShowScore()
{
   if (isObject(ScoreText))
      ScoreText.text = "Score " @ $Level::score;
   if (isObject(LivesText))
      LivesText.text = "Lives " @ mClamp($Level::lives, 0, 99);
}

// Where a text stands for the camera's centre: the score in the top left
// corner of the view, the lives in the top right.
function hudPlace(%text, %camera)
{
   %size = %text.getSize();
   %y = getWord(%camera, 1) - $Level::viewHeight / 2 + $Hud::margin + getWord(%size, 1) / 2;
   %halfX = $Level::viewWidth / 2 - $Hud::margin - getWord(%size, 0) / 2;
   if (%text.getName() $= "ScoreText")
      return (getWord(%camera, 0) - %halfX) SPC %y;
   return (getWord(%camera, 0) + %halfX) SPC %y;
}

function hudFollowCamera(%camera)
{
   if (isObject(ScoreText))
      levelFollow(ScoreText, hudPlace(ScoreText, %camera));
   if (isObject(LivesText))
      levelFollow(LivesText, hudPlace(LivesText, %camera));
}

// Escape: the scene stops under the pause dialog, and goes on when it
// closes. In a match the shared scene runs on under the dialog.
function levelTogglePause()
{
   if ($Level::over || !isObject(Canvas))
      return;
   hudBuildScreens();
   if (PauseDialog.isAwake())
   {
      Canvas.popDialog(PauseDialog);
      LevelScene.setScenePause(false);
      echo("Level resumed.");
      return;
   }
   if (!$Match::active)
      LevelScene.setScenePause(true);
   Canvas.pushDialog(PauseDialog);
   echo("Level paused.");
}

function levelQuit()
{
   if (PauseDialog.isAwake())
      Canvas.popDialog(PauseDialog);
   endLevel("quit");
}

// The pause dialog and the result screen, made once.
function hudBuildScreens()
{
   if (isObject(PauseDialog))
      return;
   new GuiControlProfile(PauseShadeProfile) { opaque = 1; fillColor = "0 0 0 120"; modal = 1; };
   new GuiControl(PauseDialog) { Profile = "PauseShadeProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height";
      new GuiControl(PausePanel) { Profile = "PanelProfile"; Position = "250 200"; Extent = "300 200";
         HorizSizing = "center"; VertSizing = "center";
         new GuiTextCtrl() { Profile = "TitleProfile"; text = "Paused"; Position = "0 24"; Extent = "300 40"; };
         new GuiButtonCtrl(ResumeButton) { text = "Resume"; accelerator = "r"; command = "levelTogglePause();";
            Position = "75 84"; Extent = "150 32"; };
         new GuiButtonCtrl(QuitLevelButton) { text = "Quit to title"; accelerator = "q"; command = "levelQuit();";
            Position = "75 132"; Extent = "150 32"; };
      };
   };
   new GuiControl(ResultScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height"; menu = "ResultContinue";
      new GuiTextCtrl(ResultTitle) { Profile = "TitleProfile"; Position = "0 160"; Extent = "800 40";
         HorizSizing = "width"; };
      new GuiTextCtrl(ResultScore) { Profile = "TaglineProfile"; Position = "0 230"; Extent = "800 30";
         HorizSizing = "width"; };
      new GuiTextCtrl(ResultBest) { Profile = "TaglineProfile"; Position = "0 270"; Extent = "800 30";
         HorizSizing = "width"; };
      new GuiButtonCtrl(ResultContinue) { Profile = "MenuButtonProfile"; text = "Continue"; command = "goBack();";
         Position = "300 350"; Extent = "200 44"; HorizSizing = "center"; };
   };
}

// The result in place of the level; Continue (or Return, or Escape) goes
// back to the title screen the level was started from.
function showLevelResult(%result, %best)
{
   hudBuildScreens();
   if (%result $= "won")
      ResultTitle.setText("Level complete");
   else if (%result $= "lost")
      ResultTitle.setText("Ship lost");
   else
      ResultTitle.setText("Level left");
   ResultScore.setText("Score " @ $Level::score);
   ResultBest.setText(%best ? "A new best score!" : "Best score " @ $pref::Level::bestScore);
   Canvas.setContent(ResultScreen);
   echo("Screen: ResultScreen");
   chooseMenuButton(0);
}
