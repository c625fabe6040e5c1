// The game's one screen: the canvas's content fills the window, and a window
// control on it holds the picture, the name edit, the button and the line the
// button writes. Positions are in pixels from the parent's top-left corner;
// HorizSizing and VertSizing say how a control follows its parent's size.
new GuiControl(MainScreen) { extent = "640 480"; HorizSizing = "width"; VertSizing = "height";
   new GuiWindowCtrl(MainWindow) { text = "My First Game"; position = "120 90"; extent = "400 300";
      HorizSizing = "center"; VertSizing = "center"; canClose = 1; canMinimize = 0; canMaximize = 0;
      closeCommand = "quit();";
      new GuiBitmapCtrl(Picture) { bitmap = "picture"; position = "184 36"; extent = "32 32"; };
      new GuiTextCtrl() { text = "Your name:"; position = "30 96"; extent = "100 22"; };
      new GuiTextEditCtrl(NameEdit) { position = "130 92"; extent = "240 26"; maxLength = 30; };
      new GuiButtonCtrl(GreetButton) { text = "Greet me"; command = "greet();"; position = "150 140";
         extent = "100 30"; };
      new GuiTextCtrl(Greeting) { text = ""; position = "30 200"; extent = "340 24"; };
   };
};
