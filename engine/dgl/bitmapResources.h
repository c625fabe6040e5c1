// Bitmaps as resources: the six file types the resource manager loads as
// GBitmaps, and the searches that find a bitmap by its name without suffix.
#pragma once

#include "core/resourceInstance.h"
#include "core/resourceObject.h"

class GBitmap;

// ".jpg", ".gif", ".bmp", ".bm8", ".dbm" and ".png", each through its reader.
void registerBitmapResourceTypes();
// The create function registered for the extension (".png", ...), or null.
ResourceCreateFunction findBitmapCreateFunction(const char* extension);

// The resource of the name as given, or else with ".jpg", ".png", ".gif" or
// ".bmp" appended, the first that exists; null when none does (a name too
// long for the resource manager finds nothing).
ResourceObject* findBitmapResource(const char* baseName);

// A fresh bitmap the caller owns (not the cached instance), read from the
// image file of exactly that path by its type's reader, whose error line
// names the path. Null when no image file has the path, and when the file
// doesn't decode: then refused, when given, is set.
GBitmap* readBitmapFile(const char* path, bool* refused = nullptr);

// readBitmapFile of the file findBitmapResource finds for the path; when it finds none, the same file
// name one folder further up, and so on while the path keeps at least one
// folder. Null when nothing is found or the file found doesn't load.
GBitmap* loadBitmapSearchingUp(const char* path);
