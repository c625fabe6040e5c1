// Escape sequences written out and read back: every class of byte, long texts
// of control bytes (four characters each), and bad sequences at the end.
echo(expandEscape("q\"b\\r\rn\nt\ts'"));
echo(expandEscape(collapseEscape("\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x0B\\x0C\\x0E")));
echo(expandEscape(collapseEscape("x\\x0F")));
echo(expandEscape(collapseEscape("x\\x08\\x10\\x11\\x12\\x1F")));
echo(expandEscape("café ~"));

%long = "";
for (%i = 0; %i < 1000; %i++)
   %long = %long @ "\x10";
%expanded = expandEscape(%long);
echo(strlen(%long) @ " " @ strlen(%expanded) @ " " @ getSubStr(%expanded, 3992, 8));
echo(strcmp(collapseEscape(%expanded), %long));

echo("[" @ collapseEscape("ab\\x4") @ "]");
echo("[" @ collapseEscape("ab\\x") @ "]");
echo("[" @ collapseEscape("a\\nb\\") @ "]");
echo("[" @ collapseEscape("a\\tb\\c") @ "]");
echo("[" @ collapseEscape("a\\tb\\cz") @ "]");
%colour = collapseEscape("\\c0x");
echo(strlen(%colour) @ " " @ expandEscape(%colour));
quit();
