// setCompanyAndProduct makes the per-user folder, named as the script wrote
// the names, one of the resource manager's search paths, zip archives
// included.
function firstLine(%name)
{
   %file = new FileObject();
   %file.openForRead(%name);
   %line = %file.readLine();
   %file.delete();
   return %line;
}

echo("before: [" @ findFirstFile("*perUser.txt") @ "] [" @ findFirstFile("*inZip.txt") @ "]");
setCompanyAndProduct("Acme", "Game");
echo("names: " @ $Game::CompanyName @ "/" @ $Game::ProductName);
%loose = findFirstFile("*perUser.txt");
%zipped = findFirstFile("*inZip.txt");
echo("loose: " @ %loose);
echo("zipped: " @ %zipped);
echo(firstLine(%loose));
echo(firstLine(%zipped));
quit();
