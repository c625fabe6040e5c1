// What start-up and shut-down ask of the resource manager, and the file types
// each subsystem registers with it.
#pragma once

namespace ResManager
{
void startUp();
void closeDown();
bool exists();
// Destroys the instances nothing holds any more.
void purgeUnlocked();
// The ';'-separated folders that scripts may write to.
void setWritableDirectories(const char* directories);
// Scans the folder and everything below it (zip archives too, unless ignored).
void addSearchPath(const char* directory, bool ignoreZips);
// While on, every file opened is reported with "FILE ACCESS: " and its path.
void setAccessLogging(bool logging);
} // namespace ResManager

// ".jpg", ".gif", ".bmp", ".bm8", ".dbm" and ".png" bitmaps.
void registerBitmapResourceTypes();
// ".uft" font caches.
void registerFontResourceType();
// ".qsf" 3-D shapes.
void registerShapeResourceType();
