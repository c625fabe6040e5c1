// The object browser: a tree view over the crew and a second group, in a
// scroll control. Expanding shows a group's members, a click selects one, and
// dragging a member onto the other group moves it there. On a desktop F2
// or the gallery's Browser button shows it; without a window it lists the rows once.
// The tree's pieces (ui/tree.png): connectors, the expand and collapse
// buttons, the line beside open groups and the mark under a button the
// pointer is on. The row under the pointer is filled in fontColorNA.
new GuiControlProfile(GuiTreeViewProfile) { fontType = "DejaVu Sans"; fontSize = 14;
   fontColor = "230 230 230"; fontColorHL = "255 255 255"; fontColorSEL = "255 255 255";
   fillColorHL = "90 130 190"; fontColorNA = "60 72 96"; bitmap = "ui/tree"; };
// Its own screen profile: without a window the browser is built before (and
// without) the front end's profiles.
new GuiControlProfile(BrowserScreenProfile) { fontType = "DejaVu Sans"; fontSize = 14; opaque = 1;
   fillColor = "20 22 28"; };

new SimGroup(Shipyard) { new ScriptObject(Welder) { role = "joins the hull plates"; }; };
new SimGroup(Fleet);
Fleet.add(Crew);
Fleet.add(Shipyard);

new GuiControl(BrowserScreen) { profile = BrowserScreenProfile; extent = "800 600"; HorizSizing = "width";
   VertSizing = "height";
   new GuiScrollCtrl(BrowserScroll) { position = "40 40"; extent = "720 480";
      hScrollBar = "alwaysOff"; vScrollBar = "alwaysOff";
      new GuiTreeViewCtrl(CrewBrowser) { Profile = "GuiTreeViewProfile"; itemHeight = 20;
         destroyTreeOnSleep = 0; };
   };
   new GuiButtonCtrl(BrowserBack) { text = "Back"; command = "goBack();"; Position = "360 540";
      Extent = "80 30"; HorizSizing = "center"; VertSizing = "top"; };
};

function CrewBrowser::onDefineIcons(%this)
{
   return true;
}

function CrewBrowser::onSelect(%this, %object)
{
   echo("Browser: selected " @ %object.getName());
}

function CrewBrowser::showFleet(%this)
{
   %this.open(Fleet);
   %this.expandItem(%this.getFirstRootItem());
   %this.buildVisibleTree(0);
   %this.expandItem(%this.findItemByObjectId(Crew.getId()));
   %this.buildVisibleTree(0);
}

function CrewBrowser::listRows(%this)
{
   for (%item = %this.getChild(%this.getFirstRootItem()); %item; %item = %this.getNextSibling(%item))
   {
      %group = %this.getItemValue(%item);
      echo("Browser: " @ %group.getName() @ " holds " @ %group.getCount());
   }
}

function showObjectBrowser()
{
   goToScreen(BrowserScreen);
   CrewBrowser.showFleet();
}

CrewBrowser.showFleet();
CrewBrowser.listRows();
if (isObject(Canvas))
   GlobalActionMap.bindCmd(keyboard, "f2", "showObjectBrowser();", "");
