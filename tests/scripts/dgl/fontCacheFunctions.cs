// The font-cache functions over every cached font, and strips out and in.
setCompanyAndProduct("KorvalTests", "FontFunctions");
$GUI::fontCacheDirectory = "fonts";
populateFontCacheRange("Arial", 14, 32, 35);
populateFontCacheRange("Arial", 14, 8, 11);
populateFontCacheString("Courier", 12, "ab");
populateAllFontCacheString("xyz");
populateAllFontCacheRange(48, 50);
populateAllFontCacheRange(50, 48);
dumpFontCacheStatus();
exportCachedFont("Arial", 14, "strip.png", 2, 1);
echo("strip written: " @ isFile("strip.png"));
importCachedFont("Arial", 14, "strip.png", 2, 1);
importCachedFont("Arial", 14, "missing.png", 2, 1);
exportCachedFont("", 14, "refused.png", 0, 0);
echo("refused written: " @ isFile("refused.png"));
quit();
