// The gallery: the screens and dialogs that are no part of the front end
// proper, one button each (credits and rollouts, lists, a window with tabs,
// markup help, the key screen, the object browser, the screen editor, a 2-D
// scene, the intro clip), over a chat box.

// The menu is one block centred across the window, so its two columns keep
// their places at every size; the rows are close enough that the block
// stays clear of the Back button at 640 x 480.
new GuiControlProfile(GalleryMenuProfile) { opaque = 0; modal = 0; };
new GuiControl(GalleryScreen) { Profile = "ScreenProfile"; Extent = "800 600"; HorizSizing = "width";
   VertSizing = "height"; menu = "CreditsButton ListsButton WindowsButton HelpButton KeysButton BrowserButton SceneButton EditorButton ClipButton";
   new GuiTextCtrl() { Profile = "TitleProfile"; text = "Gallery"; Position = "0 30"; Extent = "800 40";
      HorizSizing = "width"; };
   new GuiControl(GalleryMenu) { Profile = "GalleryMenuProfile"; Position = "170 100"; Extent = "460 240";
      HorizSizing = "center";
      new GuiButtonCtrl(CreditsButton) { Profile = "MenuButtonProfile"; text = "Credits"; command = "showCredits();";
         Position = "0 0"; Extent = "220 40"; };
      new GuiButtonCtrl(ListsButton) { Profile = "MenuButtonProfile"; text = "Lists";
         command = "goToScreen(ListsScreen);"; Position = "240 0"; Extent = "220 40"; };
      new GuiButtonCtrl(WindowsButton) { Profile = "MenuButtonProfile"; text = "Windows and tabs";
         command = "goToScreen(ToolScreen);"; Position = "0 50"; Extent = "220 40"; };
      new GuiButtonCtrl(HelpButton) { Profile = "MenuButtonProfile"; text = "Help"; command = "showHelp();";
         Position = "240 50"; Extent = "220 40"; };
      new GuiButtonCtrl(KeysButton) { Profile = "MenuButtonProfile"; text = "Keys"; command = "showKeys();";
         Position = "0 100"; Extent = "220 40"; };
      new GuiButtonCtrl(BrowserButton) { Profile = "MenuButtonProfile"; text = "Object browser";
         command = "showObjectBrowser();"; Position = "240 100"; Extent = "220 40"; };
      new GuiButtonCtrl(SceneButton) { Profile = "MenuButtonProfile"; text = "Scene"; command = "showScene();";
         Position = "0 150"; Extent = "220 40"; };
      new GuiButtonCtrl(EditorButton) { Profile = "MenuButtonProfile"; text = "Screen editor";
         command = "showScreenEditor();"; Position = "240 150"; Extent = "220 40"; };
      new GuiButtonCtrl(ClipButton) { Profile = "MenuButtonProfile"; text = "Clip"; accelerator = "c";
         command = "goToScreen(PlayScreen);"; Position = "120 200"; Extent = "220 40"; };
   };
   new GuiTextCtrl() { Profile = "HintProfile"; text = "F2 opens the object browser anywhere, F10 the console.";
      Position = "0 400"; Extent = "800 20"; HorizSizing = "width"; };
   new GuiButtonCtrl(GalleryBack) { text = "Back"; command = "goBack();"; Position = "360 480"; Extent = "80 30";
      HorizSizing = "center"; VertSizing = "top"; };
};
addChatBox(GalleryScreen);
