// The 2-D utility functions: version, bit masks, minimum and maximum, vector
// arithmetic with its parameter messages, and the texture size before any
// display device started.
echo(getK2DVersion() SPC getK2DMaxTextureSize());
echo(bit(0) SPC bit(31) SPC bit(33) SPC bitInverse(0) SPC bitInverse(31));
echo(addBitToMask(0, 31) SPC addBitToMask(1, 1) SPC addBitToMask(4294967295, 3));
echo(removeBitFromMask(7, 1) SPC removeBitFromMask(-1, 31));
echo(bits("0 2") SPC bits("0  2\t31") SPC bits(""));
echo(k2dGetMin(3, -2.5) SPC k2dGetMax(3, -2.5));
echo("add " @ k2dVectorAdd("1 2", "3 4") @ " | sub " @ k2dVectorSub("1 2", "3 5"));
echo("mult " @ k2dVectorMult("2 3", "4 5") @ " | scale " @ k2dVectorScale("1 -2", 3));
echo("normalise " @ k2dVectorNormalise("3 4") @ " | zero " @ k2dVectorNormalise("0 0"));
echo("dot " @ k2dVectorDot("1 2", "3 4") @ " | distance " @ k2dVectorDistance("0 0", "3 4")
     @ " | length " @ k2dVectorLength("6 8"));
echo("compare " @ k2dVectorCompare("0 0", "0.00005 0") SPC k2dVectorCompare("0 0", "0.001 0")
     SPC k2dVectorCompare("0 0", "0.001 0", 0.01));
echo("between " @ k2dAngleBetween("1 0", "0 1") SPC k2dAngleBetween("1 0", "0 0")
     SPC k2dAngleBetween("1 0", "-2 0"));
echo("toPoint " @ k2dAngleToPoint("0 0", "0 -1") SPC k2dAngleToPoint("0 0", "1 0")
     SPC k2dAngleToPoint("0 0", "-1 0"));
echo("rect " @ k2dRectNormalise("5 1", "2 4"));
echo("-- parameter messages");
echo("[" @ k2dVectorAdd("1", "3 4") @ "]");
echo("[" @ k2dVectorDot("1 2", "") @ "]");
echo("[" @ k2dRectNormalise("1 2", "3") @ "]");
k2dAssert(0, "ignored");
k2dAssertISV(1, "a true condition reports nothing");
echo("done");
quit();
