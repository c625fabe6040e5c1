// Stand in for what other parts of the object model build: writing objects as
// script text ("save", "dump", the declarations FileObject.writeObject writes)
// and the field filters of object storage. Each prints that it is missing and
// does nothing.
#include "console/console.h"
#include "console/fileObject.h"
#include "console/scriptBinding.h"
#include "console/simManager.h"

SCRIPT_METHOD(SimObject, save, bool, 3, 4, "obj.save(fileName, [selectedOnly])")
{
   Con::printError("SimObject::save - writing objects is not available in this build.");
   return false;
}

SCRIPT_METHOD(SimObject, dump, void, 2, 2, "obj.dump()")
{
   Con::printError("SimObject::dump - not available in this build.");
}

SCRIPT_METHOD(SimObject, addFieldFilter, void, 3, 3, "(fieldName) Leaves the field out when the object is stored.")
{
   Con::printError("SimObject::addFieldFilter - field filters are not available in this build.");
}

SCRIPT_METHOD(SimObject, removeFieldFilter, void, 3, 3, "(fieldName) Stores the field again.")
{
   Con::printError("SimObject::removeFieldFilter - field filters are not available in this build.");
}

namespace Sim
{
void writeObjectDeclaration(SimObject*, Stream&, U32, U32)
{
   Con::printError("SimObject::writeDeclaration - writing objects is not available in this build.");
}
} // namespace Sim
