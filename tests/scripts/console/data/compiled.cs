// Run by compiledFiles.cs through its compiled file.
echo("inside " @ $Con::File);
function compiledFunction(%x)
{
   return "compiled " @ %x * 2 @ " " @ 'tagged' @ " " @ 1.5;
}
echo(compiledFunction(21));
