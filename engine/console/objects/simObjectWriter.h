// Writing objects as script text that makes them again when it runs: the
// pieces every declaration is made of, shared by the writers of objects,
// sets, components and behavior components. Lines end in "\r\n" and are
// sized to their text, however long.
#pragma once

#include "console/objects/containerPath.h"
#include "console/objects/simObject.h"
#include "core/stream.h"

namespace SimWriter
{
void writeText(Stream& stream, const char* text);
// "new Class(Name) {" at the indentation; "()" for an unnamed object.
void writeHead(Stream& stream, U32 indent, SimObject* object);
// "};" at the indentation.
void writeEnd(Stream& stream, U32 indent);
// The empty line between an object's fields and its members.
void writeMemberBreak(Stream& stream);
// name = "value"; (name[index] = "value"; for an index of 0 or more), the
// value with its escape sequences written out.
void writeAssignment(Stream& stream, U32 indent, const char* name, S32 index, const char* value);
// The sets the declaration being written stands inside.
ContainerPath& setsBeingWritten();
} // namespace SimWriter
