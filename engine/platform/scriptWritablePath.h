// Whether a path that a script names may be written. Writes that scripts ask
// for go only to the game's folders and the per-user folder.
#pragma once

bool isScriptWritablePath(const char* path);
