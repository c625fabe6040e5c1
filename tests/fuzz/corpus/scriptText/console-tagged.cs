// Tagged strings (byte 1, the tag, a blank, the text) and plain text.
%tagged = collapseEscape("\\x0112 hello world");
echo("[" @ detag(%tagged) @ "][" @ getTag(%tagged) @ "]");
%bare = collapseEscape("\\x0112");
echo("[" @ detag(%bare) @ "][" @ getTag(%bare) @ "]");
echo("[" @ detag("12 hello") @ "][" @ getTag("12 hello") @ "]");
echo("[" @ detag("") @ "][" @ getTag("") @ "]");
quit();
