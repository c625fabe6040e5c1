// Script functions and methods of object storage: saving an object to a file
// and loading it back, and the field filters an object's "buildFilterList"
// callback sets.
#include "console/scriptBinding.h"
#include "console/scriptFileNames.h"
#include "console/objects/simObjectStream.h"

SCRIPT_FUNCTION(saveObject, bool, 3, 3, "(object, filename) Stores the object (a set with its members) in the file.")
{
   SimObject* object = args.findObject<SimObject>(0);
   if (!object)
      return false;
   const std::string path = scriptFileToWrite(args.text(1), "saveObject");
   return !path.empty() && Sim::saveObjectToFile(object, path.c_str());
}

SCRIPT_FUNCTION(loadObject, S32, 2, 2,
                "(filename) Makes the object stored in the file again; its id, or 0 when the file holds none.")
{
   SimObject* object = Sim::loadObjectFromFile(scriptFileToRead(args.text(0)).c_str());
   return object ? S32(object->getId()) : 0;
}

SCRIPT_METHOD(SimObject, addFieldFilter, void, 3, 3, "(fieldName) Leaves the field out when the object is stored.")
{
   object->addFieldFilter(args.text(0));
}

SCRIPT_METHOD(SimObject, removeFieldFilter, void, 3, 3, "(fieldName) Stores the field again.")
{
   object->removeFieldFilter(args.text(0));
}
