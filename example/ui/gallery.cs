// The gallery: the screens and dialogs that are no part of the front end
// proper, one button each (credits and rollouts, lists, a window with tabs,
// markup help, the key screen, the object browser, the screen editor, a 2-D
// scene, the intro clip), over a chat box.
new GuiControl(GalleryScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height"; menu = "CreditsButton ListsButton WindowsButton HelpButton KeysButton BrowserButton SceneButton EditorButton ClipButton";
   new GuiTextCtrl() { Profile = "TitleProfile"; text = "Gallery"; Position = "0 30"; Extent = "800 40";
      HorizSizing = "width"; };
   new GuiButtonCtrl(CreditsButton) { Profile = "MenuButtonProfile"; text = "Credits"; command = "showCredits();";
      Position = "170 100"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(ListsButton) { Profile = "MenuButtonProfile"; text = "Lists"; command = "goToScreen(ListsScreen);";
      Position = "410 100"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(WindowsButton) { Profile = "MenuButtonProfile"; text = "Windows and tabs";
      command = "goToScreen(ToolScreen);"; Position = "170 158"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(HelpButton) { Profile = "MenuButtonProfile"; text = "Help"; command = "showHelp();";
      Position = "410 158"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(KeysButton) { Profile = "MenuButtonProfile"; text = "Keys"; command = "showKeys();";
      Position = "170 216"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(BrowserButton) { Profile = "MenuButtonProfile"; text = "Object browser";
      command = "showObjectBrowser();"; Position = "410 216"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(SceneButton) { Profile = "MenuButtonProfile"; text = "Scene"; command = "showScene();";
      Position = "170 274"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(EditorButton) { Profile = "MenuButtonProfile"; text = "Screen editor";
      command = "showScreenEditor();"; Position = "410 274"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiButtonCtrl(ClipButton) { Profile = "MenuButtonProfile"; text = "Clip"; accelerator = "c";
      command = "goToScreen(PlayScreen);"; Position = "290 332"; Extent = "220 44"; HorizSizing = "center"; };
   new GuiTextCtrl() { Profile = "HintProfile"; text = "F2 opens the object browser anywhere, F10 the console.";
      Position = "0 400"; Extent = "800 20"; HorizSizing = "width"; };
   new GuiButtonCtrl(GalleryBack) { text = "Back"; command = "goBack();"; Position = "360 480"; Extent = "80 30";
      HorizSizing = "center"; VertSizing = "top"; };
};
addChatBox(GalleryScreen);
