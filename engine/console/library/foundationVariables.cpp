// Binding the foundation's preferences to their script variables.
#include "console/library/foundationVariables.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"

void bindFoundationVariables()
{
   Con::bindVariable("Pref::ResourceManager::excludedDirectories", TypeString,
                     ResManager::excludedDirectoriesSetting());
}
