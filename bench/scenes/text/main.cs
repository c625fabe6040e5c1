// The korval side of bench/loveCompare.sh's "text" case: $count text objects
// of 100 characters each in DejaVu Sans at 16 pixels, at fixed-seed random
// places in the shared 800 x 600 scene window (benchWindow.cs), all on one
// layer.
exec("benchWindow.cs");

// 100 characters: the alphabet in both cases, digits and punctuation.
$line = "";
%pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,:;!?";
for (%i = 0; %i < 100; %i++)
   $line = $line @ getSubStr(%pool, %i % strlen(%pool), 1);

setRandomSeed(1234);
for (%i = 0; %i < $count; %i++)
{
   %text = new k2dTextObject() { font = "DejaVu Sans"; fontSizes = "16"; lineHeight = 16; };
   BenchScene.addToScene(%text);
   %text.text = $line;
   %text.setPosition(getRandom() * 800, getRandom() * 600);
}
