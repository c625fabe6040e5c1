// A false condition given to k2dAssertISV ends the program as a fatal
// assertion does, with exit code 1.
echo("before");
k2dAssertISV("0", "the level is broken");
echo("never printed");
