// Text objects: font sizes and their refusals, fitting the object to its text
// (the edge each alignment keeps, word wrap, sizes of 0), and the text with
// its settings through copies, clones and scene files.
new k2dSceneGraph(S);
k2dBeginScene(S);

// A number as a number: -0 prints as 0.
function num(%x) { return mFloatLength(%x + 0, 3) + 0; }
function pair(%p) { return num(getWord(%p, 0)) SPC num(getWord(%p, 1)); }
function corner(%o, %sx, %sy)
{
   %p = %o.getPosition();
   %s = %o.getSize();
   return num(getWord(%p, 0) + %sx * getWord(%s, 0) / 2) SPC num(getWord(%p, 1) + %sy * getWord(%s, 1) / 2);
}

echo("-- font sizes");
%x = new k2dTextObject(Sizes);
echo("no face: " @ %x.addFontSize(12));
%x.font = "DejaVu Sans";
echo("8 16 32: " @ %x.addFontSize(8) @ %x.addFontSize(16) @ %x.addFontSize(32));
%x.removeFontSize(8);
echo("less 8: \"" @ %x.fontSizes @ "\"");
echo("16 again: " @ %x.addFontSize(16));
%x.removeFontSize(99);
echo("auto 768 75 5: " @ %x.addAutoFontSize(768, 75, 5) @ ", sizes \"" @ %x.fontSizes @ "\"");
echo("auto 0 75 5: " @ %x.addAutoFontSize(0, 75, 5));
echo("auto 768 0.01 5: " @ %x.addAutoFontSize(768, 0.01, 5));
echo("-5: " @ %x.addFontSize(-5) @ ", 100000: " @ %x.addFontSize(100000) @ ", 256: " @ %x.addFontSize(256));
%x.fontSizes = "20 10";
echo("field: \"" @ %x.fontSizes @ "\"");
%x.removeAllFontSizes();
echo("none: \"" @ %x.fontSizes @ "\"");
%x.font = "DejaVu Sans Mono";
echo("a face with no sizes: \"" @ %x.font @ "\"");

echo("-- fitting");
for (%i = 0; %i < 4; %i++)
{
   %align = getWord("Left Center Right Justify", %i);
   %t = new k2dTextObject() { Position = "100 100"; Size = "10 10"; font = "DejaVu Sans"; fontSizes = "16";
      lineHeight = 12; textAlign = %align; };
   %before = corner(%t, -1, -1) @ " / " @ corner(%t, 0, -1) @ " / " @ corner(%t, 1, -1);
   %t.text = "ab\ncd";
   echo(%align @ ": height " @ num(getWord(%t.getSize(), 1)) @ "; top left, middle, right " @ %before
        @ " -> " @ corner(%t, -1, -1) @ " / " @ corner(%t, 0, -1) @ " / " @ corner(%t, 1, -1));
   %t.delete();
}
%t = new k2dTextObject(Fit) { font = "DejaVu Sans"; fontSizes = "16"; lineHeight = 2; text = "one"; };
%t.wordWrap = true;
%t.text = "one\ntwo\nthree";
echo("wrapping: autoSize " @ %t.autoSize @ ", height " @ num(getWord(%t.getSize(), 1)));
%t.wordWrap = false;
echo("unwrapped: autoSize " @ %t.autoSize @ ", height " @ num(getWord(%t.getSize(), 1)));
%t.lineHeight = 4;
echo("lineHeight 4 scales it: height " @ num(getWord(%t.getSize(), 1)));
%t.lineHeight = 0;
%t.lineHeight = 2;
echo("lineHeight 0 then 2: size " @ pair(%t.getSize()) @ ", lineHeight " @ %t.lineHeight);
%t.setSize("0 0");
%t.setSize("4 2");
echo("size 0 0 then 4 2: size " @ pair(%t.getSize()) @ ", lineHeight " @ num(%t.lineHeight) @ ", aspectRatio "
     @ num(%t.aspectRatio));
%t.aspectRatio = 3;
echo("aspectRatio 3: size " @ pair(%t.getSize()));
%t.delete();

echo("-- persistence");
function describe(%label, %o)
{
   echo(%label @ ": " @ %o.getClassName() @ " \"" @ %o.text @ "\" (" @ strlen(%o.text) @ " bytes) in "
        @ %o.font @ " \"" @ %o.fontSizes @ "\"");
   echo("   wrap " @ %o.wordWrap @ " hide " @ %o.hideOverflow @ " align " @ %o.textAlign @ " line "
        @ num(%o.lineHeight) @ " aspect " @ num(%o.aspectRatio) @ " spacing " @ num(%o.lineSpacing) SPC
        num(%o.characterSpacing) @ " auto " @ %o.autoSize @ " filter " @ %o.bilinearFilter @ " snap "
        @ %o.snapToInteger @ " noUnicode " @ %o.noUnicode @ " colour " @ %o.textColor @ " size "
        @ pair(%o.getSize()));
}
new k2dTextObject(Kept) { font = "DejaVu Sans Mono"; fontSizes = "24 12"; lineHeight = 3;
   text = "Größe €5 \xF0\x9D\x84\x9E"; textAlign = Justify; lineSpacing = 0.5; characterSpacing = 1;
   aspectRatio = 1.5; wordWrap = true; hideOverflow = false; bilinearFilter = true; snapToInteger = true;
   noUnicode = true; textColor = "1 0 0 1"; };
Kept.setSize("30 9");
describe("source", Kept);
echo("saveCopy: " @ Kept.saveCopy("kept.copy"));
%copy = new k2dTextObject(LoadedCopy);
echo("loadCopy: " @ %copy.loadCopy("kept.copy"));
describe("loadCopy", %copy);
describe("clone", Kept.clone());
describe("cloneWithBehaviors", Kept.cloneWithBehaviors());
%empty = new k2dTextObject(Plain) { Position = "7 7"; };
echo("copy: " @ %empty.copy(Kept));
describe("copy", %empty);
S.clearScene(true);
new k2dTextObject(SavedText) { font = "DejaVu Sans"; fontSizes = "16"; text = "saved\ttab"; textAlign = Right; };
new k2dTrigger(AfterText);
echo("saveScene: " @ S.saveScene("text.scene"));
S.clearScene(true);
echo("loadScene: " @ S.loadScene("text.scene"));
describe("scene", S.getSceneObject(0));
echo("then " @ S.getSceneObject(1).getClassName());
quit();
