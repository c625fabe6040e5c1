// Menus kept as data: item ids by menu and insert count, submenus (refused
// twice and when no menu), radio checks, removal, deletion of submenus with
// their menu, pop-ups that choose nothing, and the menu bar.
$first = new PopupMenu(First);
$second = new PopupMenu(Second);
echo(First.insertItem(0, "Open", "Ctrl+O") SPC Second.insertItem(0, "Cut"));
echo(First.insertItem(1));
First.removeItem(1);
echo(First.insertItem(1, "Save"));

$sub = new PopupMenu(Sub);
echo(First.insertSubMenu(2, "More", Sub));
echo(First.insertSubMenu(3, "Again", Sub));
echo(First.insertSubMenu(3, "None", 99999));

First.checkRadioItem(0, 1, 0);
echo(First.isItemChecked(0) SPC First.isItemChecked(1));
First.checkItem(1, true);
First.checkRadioItem(0, 1, 1);
echo(First.isItemChecked(0) SPC First.isItemChecked(1));

// Removing the submenu's item leaves the submenu alive, out of the set: it
// may be inserted again.
First.removeItem(2);
echo(isObject(Sub) SPC First.insertSubMenu(2, "More", Sub));

function First::onSelectItem(%this, %position, %text)
{
   echo("unexpected selection" SPC %position SPC %text);
}
First.showPopup();
First.showPopup(10, 20);

First.attachToMenuBar(0, "File");
Second.attachToMenuBar(1, "Edit");
First.removeFromMenuBar();
Second.removeFromMenuBar();

First.delete();
echo(isObject(First) SPC isObject(Sub) SPC isObject(Second));
quit();
