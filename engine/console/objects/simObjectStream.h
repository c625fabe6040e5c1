// Objects stored as binary records in streams and files: the class name, the
// object name, every field as a name and a value, and for sets each member's
// record in member order. A record read back makes new objects, members
// registered before their set.
#pragma once

#include "console/objects/simObject.h"

namespace Sim
{
// The deepest nesting of sets a record may hold.
const U32 MaxRecordNesting = 256;

// The class name, then the object's own storeToStream.
bool writeObjectWithClass(SimObject* object, Stream& stream);
// A new registered object from the record at the stream's position; null,
// with an error and nothing left registered, for a record that is bad,
// cut short or refused.
SimObject* restoreObjectStream(Stream& stream);
// The same with a file; writing obeys the writable-path rule.
bool saveObjectToFile(SimObject* object, const char* path);
SimObject* loadObjectFromFile(const char* path);
} // namespace Sim
