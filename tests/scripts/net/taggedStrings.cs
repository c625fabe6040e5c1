// Tagged strings: one tag per exact text, formats, removal and reuse.
%a = addTaggedString("Hello");
%b = addTaggedString("Hello");
%c = addTaggedString("hello");
echo("same text, same tag: " @ (%a $= %b));
echo("other case, other tag: " @ (%a !$= %c));
echo("text: " @ getTaggedString(%a) @ " / " @ getTaggedString(%c));
%f = addTaggedString("%2 and %1");
echo("built: " @ buildTaggedString(%f, "a", "b"));
echo("missing argument ends it: [" @ buildTaggedString(%f, "a") @ "]");
removeTaggedString('Lit');
%n = addTaggedString("short-lived");
removeTaggedString(%n);
echo("removed reads empty: [" @ getTaggedString(%n) @ "]");
%m = addTaggedString("next one");
echo("number reused: " @ (getSubStr(%m, 1, 9) $= getSubStr(%n, 1, 9)));
quit();
