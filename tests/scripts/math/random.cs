// The script's random numbers: the default seed of a fresh start, the three
// forms of getRandom after a fixed seed, the generator's state, bounds in
// either order, the whole 32-bit range and draws above a million as integers.
echo(getRandomSeed());
setRandomSeed(42);
echo(getRandom(5) SPC getRandom(5) SPC getRandom(5));
echo(getRandomSeed());
setRandomSeed(42);
echo(getRandom() SPC getRandom() SPC getRandom());
setRandomSeed(42);
echo(getRandom(7, 2) SPC getRandom(2, 7) SPC getRandom(-3) SPC getRandom(4, 4));
echo(getRandom("-2147483648", "2147483647"));
echo(getRandom(1000000, 2000000000));
setRandomSeed(1);
echo(getRandomSeed());
setRandomSeed(0);
echo(getRandomSeed() SPC getRandom(1000));
setRandomSeed(-5);
echo(getRandomSeed() SPC (getRandom() < 1));
quit();
