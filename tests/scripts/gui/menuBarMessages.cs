// The menu bar's script methods and their messages: texts that begin with a
// digit are refused (later digit texts name menus and items by id), every
// look-up failure names its method, removing a menu or items of a missing
// menu is silent, and submenu methods refuse plain items.
new GuiMenuBar(Bar);
function Bar::onMenuSelect(%this, %menuId, %menuText) { echo("onMenuSelect " @ %menuId SPC %menuText); }
function Bar::onMenuItemSelect(%this, %menuId, %menuText, %itemId, %itemText)
{
   echo("onMenuItemSelect " @ %menuId SPC %menuText SPC %itemId SPC %itemText);
}
Bar.addMenu("1File", 1);
Bar.addMenu("File", 1);
Bar.addMenu("View", 2);
Bar.addMenuItem("1", "Open", 10, "ctrl o");
Bar.addMenuItem("file", "Quit", 11, "ctrl q");
Bar.addMenuItem("Nope", "Quit", 12);
Bar.addMenuItem("File", "2Quit", 12);
Bar.setMenuItemEnable("Nope", "Quit", false);
Bar.setMenuItemEnable("File", "Nope", false);
Bar.setMenuItemChecked("Nope", "Quit", true);
Bar.setMenuItemChecked("File", "Nope", true);
Bar.setMenuText("Nope", "Other");
Bar.setMenuText("File", "3Other");
Bar.setMenuBitmapIndex("Nope", 1, false, true);
Bar.setMenuVisible("Nope", true);
Bar.setMenuItemText("Nope", "Quit", "Exit");
Bar.setMenuItemText("File", "Nope", "Exit");
Bar.setMenuItemText("File", "Quit", "4Exit");
Bar.setMenuItemVisible("Nope", "Quit", false);
Bar.setMenuItemVisible("File", "Nope", false);
Bar.setMenuItemBitmap("Nope", "Quit", 1);
Bar.setMenuItemBitmap("File", "Nope", 1);
Bar.removeMenuItem("Nope", "Quit");
Bar.removeMenuItem("File", "Nope");
Bar.setMenuItemSubmenuState("Nope", "Quit", true);
Bar.setMenuItemSubmenuState("File", "Nope", true);
Bar.addSubmenuItem("File", "Nope", "Entry", 1);
Bar.addSubmenuItem("File", "Quit", "Entry", 1);
Bar.addSubmenuItem("File", "Quit", "5Entry", 1);
Bar.clearSubmenuItems("Nope", "Quit");
Bar.clearSubmenuItems("File", "Nope");
Bar.clearSubmenuItems("File", "Quit");
Bar.setSubmenuItemChecked("Nope", "Quit", "Entry", true);
Bar.setSubmenuItemChecked("File", "Nope", "Entry", true);
Bar.setSubmenuItemChecked("File", "Quit", "Entry", true);
Bar.clearMenuItems("Nope");
Bar.removeMenu("Nope");
echo("-- messages end");

Bar.delete();
quit();
