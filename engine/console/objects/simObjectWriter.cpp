// The declarations of plain objects and sets as script text: the head, the
// static fields of the class record, the dynamic fields one level deeper and
// sorted, the members of a set, and the end.
#include "console/objects/simObjectWriter.h"

#include "console/consoleTypes.h"
#include "console/scriptEscapes.h"
#include "console/scriptPaths.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simSet.h"
#include "core/stream.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SimWriter
{
void writeText(Stream& stream, const char* text)
{
   // An empty text makes no write call at all, and the terminating null is never written.
   const size_t length = stringLength(text);
   if (length)
      stream.writeRaw(U32(length), text);
}

void writeHead(Stream& stream, U32 indent, SimObject* object)
{
   // The line is built whole before it is written, so a class Foo named Bar gives "new Foo(Bar) {"
   // and an unnamed one "new Foo() {".
   std::string line = "new ";
   line += object->getClassName();
   line += '(';
   if (object->getName())
      line += object->getName();
   line += ") {\r\n";
   stream.writeIndent(indent);
   writeText(stream, line.c_str());
}

void writeEnd(Stream& stream, U32 indent)
{
   stream.writeIndent(indent);
   writeText(stream, "};\r\n");
}

void writeMemberBreak(Stream& stream)
{
   writeText(stream, "\r\n");
}

void writeAssignment(Stream& stream, U32 indent, const char* name, S32 index, const char* value)
{
   std::string line = name;
   // A negative index marks a field that is no array, so its name stands without brackets.
   if (index >= 0)
   {
      line += '[';
      line += std::to_string(index);
      line += ']';
   }
   line += " = \"";
   line += encodeEscapes(value);
   line += "\";\r\n";
   stream.writeIndent(indent);
   writeText(stream, line.c_str());
}

// One path shared by all nested set declarations, made on the first call.
ContainerPath& setsBeingWritten()
{
   static ContainerPath path;
   return path;
}
} // namespace SimWriter

namespace
{
// A file name as scripts store it: relative to the game when it lies inside.
std::string collapsedFileName(const char* path)
{
   // The collapsed form is never longer than the path itself.
   std::vector<char> buffer(stringLength(path) + 1);
   collapseScriptFilename(buffer.data(), U32(buffer.size()), path);
   return buffer.data();
}

// Holds its own copy of the value text, so the entries can be sorted after the walk over the field
// table has ended.
struct NamedValue
{
   StringEntry name;
   std::string value;
};
} // namespace

void SimObject::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   // With SelectedOnly, an unselected object leaves no text, not even an empty head and end.
   if ((flags & SelectedOnly) && !(mFlags & Selected))
      return;
   SimWriter::writeHead(stream, indent, this);
   writeFieldAssignments(stream, indent + 1);
   SimWriter::writeEnd(stream, indent);
}

void SimObject::writeFieldAssignments(Stream& stream, U32 indent)
{
   AbstractClassRep* record = classRecord();
   if (record)
   {
      for (const AbstractClassRep::FieldRecord& field : record->fields())
      {
         if (!field.isValueField())
            continue;
         for (S32 element = 0; element < field.elementCount; ++element)
         {
            const std::string index = std::to_string(element);
            std::string value = lookupFieldValue(field.name, index.c_str());
            // The filter is asked with the full value; a file name is collapsed only afterwards.
            if (!shouldWriteField(field.name, value.c_str()))
               continue;
            if (field.type == TypeFilename)
               value = collapsedFileName(value.c_str());
            // A field of one element passes -1 and is written as plain name; one of three elements
            // gives name[0], name[1] and name[2].
            SimWriter::writeAssignment(stream, indent, field.name, field.elementCount == 1 ? -1 : element,
                                       value.c_str());
         }
      }
   }

   if (!mDynamicFields || !mCanSaveDynamicFields)
      return;
   std::vector<NamedValue> dynamicFields;
   for (DynamicFieldTable::Iterator it(*mDynamicFields); it.entry(); it.advance())
   {
      const DynamicFieldTable::Entry* entry = it.entry();
      // A dynamic field that shares its name with a class field is left out, so the name is not
      // assigned a second time.
      if (record && record->findFieldEntry(entry->name))
         continue;
      if (shouldWriteField(entry->name, entry->text()))
         dynamicFields.push_back({entry->name, entry->text()});
   }
   std::sort(dynamicFields.begin(), dynamicFields.end(), [](const NamedValue& a, const NamedValue& b) {
      return compareStringNoCase(a.name, b.name) < 0;
   });
   // For an object at indent 0, class fields stand at 1 and dynamic fields at 2.
   for (const NamedValue& field : dynamicFields)
      SimWriter::writeAssignment(stream, indent + 1, field.name, -1, field.value.c_str());
}

void SimSet::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   // A set can be reached again through its own members; without this check the recursion would
   // not end.
   ContainerPath::Step step(SimWriter::setsBeingWritten(), this);
   if (!step.entered())
      return;
   // Writing goes on even when the lock is not obtained; the result is kept so that only a lock
   // taken here is released.
   const bool locked = mutex().lock(false);
   if ((flags & SelectedOnly) && !(getFlags() & Selected))
   {
      // An unselected set writes no head, but its members are still searched. They get the set's
      // own indent, so a selected member takes the place the set would have had.
      for (U32 i = 0; i < mObjects.count(); ++i)
         mObjects[i]->writeDeclaration(stream, indent, flags);
   }
   else
   {
      SimWriter::writeHead(stream, indent, this);
      writeFieldAssignments(stream, indent + 1);
      if (!mObjects.isEmpty())
      {
         SimWriter::writeMemberBreak(stream);
         // The flags go down unchanged: under SelectedOnly, a selected set still leaves out its
         // unselected plain members.
         for (U32 i = 0; i < mObjects.count(); ++i)
            mObjects[i]->writeDeclaration(stream, indent + 1, flags);
      }
      SimWriter::writeEnd(stream, indent);
   }
   if (locked)
      mutex().unlock();
}
