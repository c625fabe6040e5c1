// A missing file of the game is named once; the game shows the rest.
function checkGameFile(%file)
{
   if (isFile(%file))
      return true;
   error("Missing game file " @ %file @ "; the game goes on without it.");
   return false;
}
