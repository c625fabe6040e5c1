// The excluded-folder preference of the resource manager: bound from start-up
// with its default, and the folders it names are not indexed.
echo("excluded: " @ $Pref::ResourceManager::excludedDirectories);
echo("CVS/root.txt is a file: " @ isFile("CVS/root.txt"));
echo(".svn/entries.txt is a file: " @ isFile(".svn/entries.txt"));
echo("kept/c.txt is a file: " @ isFile("kept/c.txt"));
quit();
