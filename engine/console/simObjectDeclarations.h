// Object declarations of scripts ("new Class(Name, args) { fields };"): making
// the object from its class name, and registering and placing it once its
// fields are set.
#pragma once

#include "console/simObject.h"

namespace Sim
{
// The object of class argv[1] named argv[2], with the constructor arguments
// argv[3...]; null, after a message that starts with fileLine, when it cannot
// be made.
SimObject* createDeclaredObject(S32 argc, const char** argv, StringEntry parentName, bool isDatablock,
                                bool isInternalName, bool isMessage, const char* fileLine);
// Registers the object unless it is, and places it: inside the group (or set)
// of the enclosing declaration's id, or, at the outermost level (root), in
// "$instantGroup" or the root group. Its id, or 0 after a failed
// registration, which destroys the object.
SimId addDeclaredObject(SimObject* object, bool root, SimId enclosingId, const char* fileLine);
} // namespace Sim
