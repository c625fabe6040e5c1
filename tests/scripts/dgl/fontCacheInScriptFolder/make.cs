$GUI::fontCacheDirectory = "~/fonts";
populateFontCacheString("Arial", 14, "AB");
writeFontCache();
quit();
