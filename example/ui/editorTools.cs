// The screen tools' menu bar and frame-time graph. addEditorTools() puts a
// menu bar (with accelerators) across the top of a screen and a graph of the
// time each frame took in its lower right corner; the tool screen has them.
new GuiControlProfile(EditorMenuBarProfile) { fontType = "DejaVu Sans"; fontSize = 13; fontColor = "230 230 230";
   fontColorHL = "255 255 255"; fontColorNA = "120 124 136"; opaque = 1; fillColor = "46 52 64";
   fillColorHL = "90 120 190"; borderColor = "140 160 200"; borderColorHL = "170 200 255"; border = 1;
   canKeyFocus = 1; modal = 1; };
new GuiControlProfile(EditorGraphProfile) { border = 1; borderColor = "140 160 200"; modal = 1; };

function addEditorTools(%screen)
{
   %bar = new GuiMenuBar() { class = EditorToolMenu; profile = EditorMenuBarProfile; position = "0 0";
      extent = "800 20"; HorizSizing = "width"; };
   %bar.addMenu("File", 1);
   %bar.addMenuItem("File", "Back", 1, "ctrl b");
   %bar.addMenuItem("File", "-", 2);
   %bar.addMenuItem("File", "Quit", 3, "ctrl q");
   %bar.addMenu("View", 2);
   %bar.addMenuItem("View", "Frame graph", 1, "ctrl g");
   %bar.addMenuItem("View", "Graph style", 2);
   %bar.setMenuItemSubmenuState("View", "Graph style", true);
   %bar.addSubmenuItem("View", "Graph style", "Line", 1, "", 1);
   %bar.addSubmenuItem("View", "Graph style", "Bars", 2, "", 1);
   %bar.addSubmenuItem("View", "Graph style", "Filled", 3, "", 1);
   %bar.setMenuItemChecked("View", "Frame graph", true);
   %bar.setSubmenuItemChecked("View", "Graph style", "Line", true);
   %screen.add(%bar);
   %screen.toolMenu = %bar;

   %graph = new GuiGraphCtrl() { class = EditorFrameGraph; profile = EditorGraphProfile; position = "580 470";
      extent = "200 100"; HorizSizing = "left"; VertSizing = "top"; };
   %graph.addAutoPlot(0, "$EditorTools::frameTime", 250);
   %screen.add(%graph);
   %screen.frameGraph = %graph;
   %bar.screen = %screen;
}

function EditorToolMenu::onMenuItemSelect(%this, %menuId, %menuText, %itemId, %itemText)
{
   %screen = %this.screen;
   if (%menuText $= "File")
   {
      if (%itemText $= "Back")
         goBack();
      else if (%itemText $= "Quit")
         quit();
      return;
   }
   if (%itemText $= "Frame graph")
   {
      %shown = !%screen.frameGraph.isVisible();
      %screen.frameGraph.setVisible(%shown);
      %this.setMenuItemChecked("View", "Frame graph", %shown);
      return;
   }
   %style = getWord("Polyline Bar Filled", %itemId - 1);
   if (%style !$= "")
   {
      %screen.frameGraph.setGraphType(0, %style);
      %this.setSubmenuItemChecked("View", "Graph style", %itemText, true);
   }
}

// The graph samples the latest frame's time; the frames are timed while a
// graph is awake.
function EditorFrameGraph::onWake(%this)
{
   if ($EditorTools::timing)
      return;
   $EditorTools::timing = true;
   $EditorTools::lastFrame = getRealTime();
   schedule(0, 0, timeEditorFrame, %this);
}

function timeEditorFrame(%graph)
{
   if (!isObject(%graph) || !%graph.isAwake())
   {
      $EditorTools::timing = false;
      return;
   }
   %now = getRealTime();
   $EditorTools::frameTime = %now - $EditorTools::lastFrame;
   $EditorTools::lastFrame = %now;
   schedule(0, 0, timeEditorFrame, %graph);
}

addEditorTools(ToolScreen);
