// The files-were-just-downloaded flag; nothing sets it until connections come.
#include "console/objects/downloadFlag.h"

bool gFilesWereJustDownloaded = false;
