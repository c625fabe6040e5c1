// As startUpSyntaxError, with the console window off as a person starts
// korval: the report nobody saw on the console goes to stderr, before the
// start-up failure's message box (printed, without a display).
echo("never printed");
function broken( { }
quit();
