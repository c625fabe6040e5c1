// The flag the connection layer holds while it adds a datablock it received
// right after downloading missing files: datablocks that load files on
// preload then insist the files are there.
#pragma once

extern bool gFilesWereJustDownloaded;
