setCompanyAndProduct("KorvalTests", "Fonts");
$GUI::fontCacheDirectory = "fonts";
dumpFontCacheStatus();
populateFontCacheString("Arial", 14, "Hello!");
populateFontCacheString("lucida console", 14, "x");
quit();
