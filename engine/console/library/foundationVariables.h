// The script variables that are views of the foundation's own storage: the
// layers below the console keep the values, and the console binds them here,
// so scripts see each default and their changes reach the storage.
#pragma once

// Binds "$Pref::ResourceManager::excludedDirectories" to the resource
// manager's preference; call after ResManager::startUp.
void bindFoundationVariables();
