// Chunked images that load or don't, and the chunked sprite's image and
// repeat counts as one table: counts below 1 and above 1024 warn and are
// held to the range, one argument of two elements equals two arguments.
datablock k2dChunkedImageDatablock(Big) { imageName = "img/backdrop"; };
echo("backdrop added: " @ isObject(Big));
datablock k2dChunkedImageDatablock(Gone) { imageName = "img/none"; };
echo("missing image added: " @ isObject(Gone));

new k2dChunkedSprite(Sprite);
echo("setChunkedImage(nope) -> " @ Sprite.setChunkedImage(nope));
echo("setChunkedImage(\"\") -> " @ Sprite.setChunkedImage(""));
echo("setChunkedImage(Big) -> " @ Sprite.setChunkedImage(Big));

echo("-- setRepeat");
function repeat(%label, %a, %b)
{
   if (%b $= "")
      Sprite.setRepeat(%a);
   else
      Sprite.setRepeat(%a, %b);
   echo(%label @ " -> " @ Sprite.getRepeat());
}
repeat("(0, 3)", 0, 3);
repeat("(-2, 2)", -2, 2);
repeat("\"2 2\"", "2 2");
repeat("(3, 1)", 3, 1);
repeat("(2, 2)", 2, 2);
repeat("\"2\"", "2");
repeat("(\"2 2\", 1)", "2 2", 1);
repeat("(5000, 1)", 5000, 1);
repeat("(1, 1024)", 1, 1024);
quit();
