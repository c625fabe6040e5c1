// The match on the level's screen: the gallery's chat box along the bottom
// (Return opens a line to type into, Return again sends it to every pilot,
// Escape drops it), the pilots' scores in a corner, and the server's
// asteroids drawn in the level's scene.
new MessageVector(MatchChatLog);

new GuiControlProfile(MatchChatEditProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "255 255 255";
   fillColor = "20 30 60"; fillColorHL = "30 45 90"; borderColor = "255 220 40"; border = 1; opaque = 1;
   canKeyFocus = 1; cursorColor = "255 255 255"; };
new GuiControlProfile(MatchScoresProfile) { fontType = "DejaVu Sans Bold"; fontSize = 14; fontColor = "255 220 120";
   justify = "right"; };

new GuiTextEditCtrl(MatchChatEdit) { Profile = "MatchChatEditProfile"; Position = "10 518"; Extent = "780 22";
   HorizSizing = "width"; VertSizing = "top"; maxLength = 120; visible = 0;
   altCommand = "matchSendChat();"; escapeCommand = "matchStopTyping();"; };
new GuiTextCtrl(MatchScores) { Profile = "MatchScoresProfile"; Position = "390 44"; Extent = "400 20";
   HorizSizing = "left"; };

new ActionMap(MatchKeys);
MatchKeys.bindCmd(keyboard, "return", "matchStartTyping();", "");

// A line in the match's chat box, and on the console (where a hosting
// game's server has printed it already).
function matchChatLine(%line)
{
   if (!$Match::hosting)
      echo("Chat: " @ %line);
   MatchChatLog.pushBackLine(%line, 0);
   if (MatchChatLog.getNumLines() > 50)
      MatchChatLog.popFrontLine();
}

function matchStartTyping()
{
   if (!$Match::active || !MatchChatEdit.isAwake())
      return;
   MatchChatEdit.setText("");
   MatchChatEdit.setVisible(true);
   MatchChatEdit.makeFirstResponder(true);
}

function matchStopTyping()
{
   MatchChatEdit.setText("");
   MatchChatEdit.setVisible(false);
   MatchChatEdit.makeFirstResponder(false);
}

function matchSendChat()
{
   %text = trim(MatchChatEdit.getText());
   matchStopTyping();
   if (%text !$= "" && $Match::active)
      commandToServer('Chat', %text);
}

// The chat box leaves the gallery for the level while the match lasts.
function matchShowOnLevel()
{
   if (!isObject(LevelScreen))
      return;
   MatchChatLog.clear();
   if (isObject(ChatScroll))
   {
      // Awake on the level, the view holds the gallery's vector first.
      LevelScreen.add(ChatScroll);
      if (ChatView.isAwake())
      {
         ChatView.detach();
         ChatView.attach(MatchChatLog);
      }
   }
   LevelScreen.add(MatchChatEdit);
   LevelScreen.add(MatchScores);
   matchStopTyping();
   MatchKeys.push();
   matchShowScores();
   matchChatLine("Return to chat with the other pilots.");
}

function matchLeaveLevel()
{
   MatchKeys.pop();
   matchRemoveServerAsteroids();
   if (isObject(MatchChatEdit) && isObject(MatchChatEdit.getParent()))
   {
      matchStopTyping();
      MatchChatEdit.getParent().remove(MatchChatEdit);
   }
   if (isObject(MatchScores) && isObject(MatchScores.getParent()))
      MatchScores.getParent().remove(MatchScores);
   // Back in the gallery the box shows the gallery's chatter again.
   if (isObject(ChatScroll) && isObject(GalleryScreen))
      GalleryScreen.add(ChatScroll);
}

function matchShowScores()
{
   %text = ($pref::Player::name $= "" ? "You" : $pref::Player::name) @ " " @ ($Match::myScore + 0);
   for (%i = 0; %i < getWordCount($Match::players); %i++)
   {
      %id = getWord($Match::players, %i);
      %text = %text @ "    " @ $Match::name[%id] @ " " @ ($Match::score[%id] + 0);
   }
   MatchScores.setText(%text);
}

// A message over whatever screen is shown, closed with its button.
function matchShowMessage(%title, %text)
{
   if (!isObject(Canvas))
      return;
   if (isObject(MatchMessage))
      MatchMessage.delete();
   new GuiControl(MatchMessage) { Profile = "OverlayProfile"; Extent = "800 600"; HorizSizing = "width";
      VertSizing = "height";
      new GuiWindowCtrl() { text = %title; Position = "200 230"; Extent = "400 140"; HorizSizing = "center";
         VertSizing = "center"; canMinimize = 0; canMaximize = 0; canMove = 0; resizeWidth = 0; resizeHeight = 0;
         closeCommand = "MatchMessage.schedule(0, delete);";
         new GuiMLTextCtrl() { Profile = "LabelProfile"; text = %text; Position = "16 36"; Extent = "368 60"; };
         new GuiButtonCtrl() { text = "OK"; command = "MatchMessage.schedule(0, delete);"; Position = "160 100";
            Extent = "80 28"; };
      };
   };
   Canvas.pushDialog(MatchMessage, 90);
}

// The server's asteroids: sprites of the level's asteroid picture that
// follow the positions and speeds the server sends; they take no part in
// the local physics.
function matchAddServerAsteroids(%count)
{
   matchRemoveServerAsteroids();
   if (%count < 1 || !isObject(LevelScene) || !isFunction("levelImageReady") ||
       !levelImageReady(LevelAsteroidImageMap))
      return;
   new SimSet(MatchAsteroids);
   for (%i = 0; %i < %count; %i++)
   {
      %rock = new k2dStaticSprite();
      LevelScene.addToScene(%rock);
      %rock.setImageMap(LevelAsteroidImageMap);
      %rock.setSize(8, 8);
      %rock.setLayer($Level::shipLayer + 1);
      %rock.setBlendColor(1, 0.8, 0.8, 1);
      MatchAsteroids.add(%rock);
   }
}

// Four words an asteroid: "x y speedX speedY", from the first one's index.
function matchMoveServerAsteroids(%first, %places)
{
   if (!isObject(MatchAsteroids))
      return;
   %count = getWordCount(%places) / 4;
   for (%i = 0; %i < %count && %first + %i < MatchAsteroids.getCount(); %i++)
   {
      %rock = MatchAsteroids.getObject(%first + %i);
      %rock.setPosition(getWords(%places, 4 * %i, 4 * %i + 1));
      %rock.setLinearVelocity(getWords(%places, 4 * %i + 2, 4 * %i + 3));
   }
}

function matchRemoveServerAsteroids()
{
   if (!isObject(MatchAsteroids))
      return;
   // The scene removes them at its next tick; the set lets go of them now.
   for (%i = 0; %i < MatchAsteroids.getCount(); %i++)
      MatchAsteroids.getObject(%i).safeDelete();
   MatchAsteroids.delete();
}
