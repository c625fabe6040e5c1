// The join screen: the servers a query finds (a broadcast on the local
// network, this machine on the options' port, and the favourites kept in
// $pref::Net::favorites, addresses separated by blanks), or an address
// typed in; the join goes out with the player's name and the password
// typed here, and its outcome (a refusal and its reason, a time-out, an
// address that can't be joined) shows under the list. The list's columns
// are wide enough for a server's whole name and a full address; text that
// is wider still is cut at its column.
new GuiBitmapCtrl(JoinScreen) { bitmap = $Art::sky; Extent = "800 600"; HorizSizing = "width"; VertSizing = "height";
   new GuiWindowCtrl(JoinWindow) { text = "Join a match"; Position = "100 90"; Extent = "600 420";
      HorizSizing = "center"; VertSizing = "center"; canMinimize = 0; canMaximize = 0; resizeWidth = 0;
      resizeHeight = 0; closeCommand = "goBack();";
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Server"; Position = "24 34"; Extent = "200 20"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Address"; Position = "269 34"; Extent = "140 20"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Pilots"; Position = "419 34"; Extent = "50 20"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Ping"; Position = "469 34"; Extent = "50 20"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Password"; Position = "519 34"; Extent = "70 20"; };
      new GuiScrollCtrl(ServerScroll) { Position = "20 56"; Extent = "560 160"; hScrollBar = "alwaysOff";
         vScrollBar = "dynamic";
         new GuiTextListCtrl(ServerList) { Position = "1 1"; columns = "3 248 398 448 498"; clipColumnText = 1; };
      };
      new GuiButtonCtrl(RefreshButton) { text = "Refresh"; command = "queryMatchServers();"; Position = "20 224";
         Extent = "100 26"; };
      new GuiButtonCtrl(FavouriteButton) { text = "Keep as favourite"; command = "addMatchFavourite();";
         Position = "130 224"; Extent = "150 26"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Address"; Position = "20 266"; Extent = "100 20"; };
      new GuiTextEditCtrl(JoinAddress) { Position = "130 262"; Extent = "250 26"; maxLength = 60;
         altCommand = "joinChosenServer();"; };
      new GuiTextCtrl() { Profile = "LabelProfile"; text = "Password"; Position = "20 302"; Extent = "100 20"; };
      new GuiTextEditCtrl(JoinPassword) { Position = "130 298"; Extent = "250 26"; maxLength = 32; password = 1;
         altCommand = "joinChosenServer();"; };
      new GuiTextCtrl(JoinStatus) { Profile = "LabelProfile"; text = ""; Position = "20 336"; Extent = "560 20"; };
      new GuiButtonCtrl(JoinGoButton) { text = "Join"; command = "joinChosenServer();"; Position = "400 374";
         Extent = "80 30"; };
      new GuiButtonCtrl(JoinBackButton) { text = "Back"; command = "goBack();"; Position = "490 374";
         Extent = "80 30"; };
   };
};

function JoinScreen::onWake(%this)
{
   JoinAddress.setText("");
   JoinPassword.setText("");
   JoinStatus.setText("");
   queryMatchServers();
}

// The engine's favourites are filled from the game's list (and this
// machine) before each query.
function queryMatchServers()
{
   if (!$Match::portOpen)
      $Match::portOpen = setNetPort(0);
   %port = $pref::Net::port $= "" ? 28000 : $pref::Net::port;
   %favourites = trim("127.0.0.1:" @ %port SPC $pref::Net::favorites);
   %count = getWordCount(%favourites);
   for (%i = 0; %i < %count; %i++)
   {
      %address = getWord(%favourites, %i);
      $pref::Client::ServerFavorite[%i] = (%i == 0 ? "This machine" : %address) TAB matchAddress(%address);
   }
   $pref::Client::ServerFavoriteCount = %count;
   ServerList.clear();
   queryLanServers(%port, 0, "", "", 0, 255, 255, 0, 0, 0, 0);
}

// Once a join has gone out, the query's last reports are of no interest.
// The engine's own count when done takes in favourites that never answered;
// the list counts the servers it shows.
function onServerQueryStatus(%state, %text, %value)
{
   if (isObject(ServerConnection) || !isObject(JoinStatus) || !JoinStatus.isAwake())
      return;
   if (%state !$= "done")
   {
      JoinStatus.setText(%text);
      return;
   }
   %count = collectMatchServers();
   JoinStatus.setText(%count == 0 ? "No servers found." : (%count == 1 ? "One server found." :
      %count @ " servers found."));
   ServerList.clear();
   for (%i = 0; %i < %count; %i++)
      ServerList.addRow(%i, $Match::found[%i]);
   if (%count > 0 && trim(JoinAddress.getText()) $= "")
      ServerList.setSelectedRow(0);
}

function ServerList::onSelect(%this, %id, %text)
{
   JoinAddress.setText(getField(%text, 1));
}

function joinChosenServer()
{
   %address = trim(JoinAddress.getText());
   if (%address $= "")
   {
      JoinStatus.setText("Choose a server or type its address.");
      return;
   }
   cancelServerQuery();
   if (!joinMatch(%address, JoinPassword.getText()))
      JoinAddress.makeFirstResponder(true);
}

function addMatchFavourite()
{
   %address = trim(JoinAddress.getText());
   if (%address $= "" || strstr(%address, " ") != -1)
      return;
   for (%i = 0; %i < getWordCount($pref::Net::favorites); %i++)
      if (getWord($pref::Net::favorites, %i) $= %address)
         return;
   $pref::Net::favorites = trim($pref::Net::favorites SPC %address);
   JoinStatus.setText(%address @ " is kept among the favourites.");
   savePrefs();
}
