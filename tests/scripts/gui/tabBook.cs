// Tab book layout and selection headless (no font: every tab is
// "MinTabWidth" long): balanced rows along each side, every page re-placed
// when a row appears, page selection by index and caption with
// "onTabSelected", plain controls handed to the active page or the parent,
// removing the active page, "addPage", a caption set in a page's declaration,
// and a book narrower than one tab.
function tabs(%book)
{
   %text = "";
   for (%i = 0; %i < %book.getCount(); %i++)
      %text = %text @ "[" @ %book.getObject(%i).getPosition() SPC %book.getObject(%i).getExtent() SPC
         %book.getObject(%i).isVisible() @ "] ";
   return %text;
}

function B::onTabSelected(%this, %caption)
{
   echo("onTabSelected " @ %caption);
}

new GuiControl(Root) { Extent = "640 480"; };
Root.add(new GuiTabBookCtrl(B) { Extent = "400 300"; MinTabWidth = 150;
   new GuiTabPageCtrl(PA) { text = "A"; };
   new GuiTabPageCtrl(PB) { text = "B"; };
   new GuiTabPageCtrl(PC) { text = "C"; };
});
echo("top: " @ tabs(B));
B.TabPosition = "Bottom";
B.resize(0, 0, 400, 300);
echo("bottom: " @ tabs(B));
B.TabPosition = "Left";
B.resize(0, 0, 400, 300);
echo("left: " @ tabs(B) @ "| " @ B.TabPosition);
B.TabPosition = "Right";
B.resize(0, 0, 400, 200);
echo("right, 200 high: " @ tabs(B));
B.TabPosition = "Top";
B.resize(0, 0, 400, 300);

B.selectPage(0);
echo("selectPage 0: " @ tabs(B));
B.selectPageName("b");
echo("selectPageName b: " @ tabs(B));
B.selectPage(9);
B.selectPage(-1);
echo("out of range: " @ tabs(B));

B.add(new GuiControl(Plain));
echo("plain control in " @ Plain.getParent().getName() @ ", book count " @ B.getCount());

PB.delete();
B.add(new GuiControl(Plain2));
echo("after removing the active page, Plain2 in " @ Plain2.getParent().getName() @ ": " @ tabs(B));

B.addPage();
%page = B.getObject(B.getCount() - 1);
%expected = "TabBookPage" @ B.getId() @ "_" @ %page.getId();
echo("addPage: " @ B.getCount() SPC (%page.getName() $= %expected) SPC isObject(%expected)
   SPC %page.getClassName() SPC %page.text SPC %page.isVisible());

new GuiTabBookCtrl(Empty) { Extent = "400 300"; };
Root.add(Empty);
Empty.add(new GuiControl(Orphan));
echo("no page: Orphan in " @ Orphan.getParent().getName());

new GuiTabBookCtrl(Narrow) { Extent = "50 100";
   new GuiTabPageCtrl(N1) { text = "Wide caption"; };
};
echo("narrow: " @ tabs(Narrow));
quit();
