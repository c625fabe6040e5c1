$GUI::fontCacheDirectory = "~/fonts";
dumpFontCacheStatus();
quit();
