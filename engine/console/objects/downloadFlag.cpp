// The files-were-just-downloaded flag, which the connection layer sets
// (net/connection/netGhost.cpp).
#include "console/objects/downloadFlag.h"

bool gFilesWereJustDownloaded = false;
