// The files-were-just-downloaded flag; nothing sets it until connections come.
#include "sim/downloadFlag.h"

bool gFilesWereJustDownloaded = false;
