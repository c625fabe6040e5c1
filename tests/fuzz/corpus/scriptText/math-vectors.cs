// Vectors as "x y z" texts: missing elements count as 0, numbers are decimal
// only, zero vectors stay zero, products, lengths, the rotation basis and box
// centres; a wrong argument count prints the usage.
echo(VectorAdd("1 2", "3"));
echo(VectorSub("1 2 3", "0.5 4"));
echo(VectorScale("1 -2 3", "0.5"));
echo(VectorAdd("inf 1", "2 nan"));
echo(VectorNormalize("0 0 0"));
echo(VectorNormalize("3 0 4"));
echo(VectorDot("1 2 3", "4 5 6"));
echo(VectorCross("1 0 0", "0 1 0"));
echo(VectorCross("0 0 2", "3"));
echo(VectorDist("1 1 1", "4 5 1"));
echo(VectorLen("3 4"));
echo(VectorLen(""));
echo(VectorOrthoBasis("0 0 1 0"));
echo(VectorOrthoBasis("0 0 1 1.5707963"));
echo(VectorOrthoBasis("1"));
echo(getBoxCenter("0 0 0 2 4 6"));
echo(getBoxCenter("-2 -4 -6"));
echo(VectorAdd("1 2 3"));
quit();
