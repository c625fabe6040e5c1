// Object declarations of scripts ("new", "newmsg" and "datablock"): making
// the object from its class name, or finding the datablock declared before,
// and registering and placing it once its fields are set.
#pragma once

#include "console/declarationPlace.h"
#include "console/objects/simObject.h"

namespace Sim
{
// The object of class argv[1] with the constructor arguments argv[3...],
// named argv[2] (as its internal name, or for "newmsg" as its script class
// with the parent name as superclass); a datablock declared again is the one
// found. Null, after a message that starts with the declaration's place, when
// it cannot be made.
SimObject* createDeclaredObject(S32 argc, const char** argv, StringEntry parentName, bool isDatablock,
                                bool isInternalName, bool isMessage, const DeclarationPlace& place);
// Registers the object unless it is, and places it: a message in the root
// group; a child in the group of the enclosing declaration's id, or in the set
// of that id and the root group; the outermost declaration, or the child of
// any other object, in "$instantGroup" or the root group. Its id, or 0 when
// registration failed (the object is destroyed) or the object is gone.
SimId addDeclaredObject(SimObject* object, bool root, SimId enclosingId, const DeclarationPlace& place);
} // namespace Sim
