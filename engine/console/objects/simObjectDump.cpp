// Listing an object on the console: its member fields, its tagged (dynamic)
// fields and the methods its namespace offers, each list sorted by name (the
// script method "dump" is in simObjectBindings.cpp).
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptEscapes.h"
#include "console/objects/simFieldDictionary.h"
#include "console/objects/simObject.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Strict "less than" order, as std::sort requires. Names that differ only in letter case count as
// equal, so their order among themselves is not fixed.
bool byNameIgnoringCase(StringEntry a, StringEntry b)
{
   return compareStringNoCase(a, b) < 0;
}
} // namespace

// The three headings are printed even when nothing follows them, for instance when there is no
// class record, dynamic field table or namespace.
void SimObject::dump()
{
   AbstractClassRep* record = classRecord();

   Con::printNormal("Member Fields:");
   if (record)
   {
      // Sorts pointers, not the records themselves: the list belongs to the class, and getField's
      // indexes depend on its order.
      std::vector<const AbstractClassRep::FieldRecord*> fields;
      for (const AbstractClassRep::FieldRecord& field : record->fields())
      {
         if (field.isValueField() && field.elementCount > 0)
            fields.push_back(&field);
      }
      std::sort(fields.begin(), fields.end(),
                [](const AbstractClassRep::FieldRecord* a, const AbstractClassRep::FieldRecord* b) {
                   return byNameIgnoringCase(a->name, b->name);
                });
      for (const AbstractClassRep::FieldRecord* field : fields)
      {
         for (S32 element = 0; element < field->elementCount; ++element)
         {
            // The field's address is the object's own address plus the offset in the record. The
            // value read there for this element goes through the field's getter, which has the
            // last word on the text; null leaves the element out.
            const char* text = field->getter(this, Con::getTypedValue(field->type, reinterpret_cast<U8*>(this) +
                                                                                      field->offset,
                                                                       U32(element), field->table, field->flagMask));
            if (!text)
               continue;
            const std::string escaped = encodeEscapes(text);
            // Only real arrays show an index: a field x with 3 elements prints as x[0], x[1] and
            // x[2], a single one as plain x.
            if (field->elementCount == 1)
               Con::printNormal("  %s = \"%s\"", field->name, escaped.c_str());
            else
               Con::printNormal("  %s[%d] = \"%s\"", field->name, element, escaped.c_str());
         }
      }
   }

   Con::printNormal("Tagged Fields:");
   if (mDynamicFields)
   {
      std::vector<const DynamicFieldTable::Entry*> tagged;
      for (DynamicFieldTable::Iterator it(*mDynamicFields); it.entry(); it.advance())
      {
         // An entry named like a class field is left out of this list. Without a class record
         // there is nothing to compare with, so every entry is kept.
         if (!record || !record->findFieldEntry(it.entry()->name))
            tagged.push_back(it.entry());
      }
      std::sort(tagged.begin(), tagged.end(), [](const DynamicFieldTable::Entry* a, const DynamicFieldTable::Entry* b) {
         return byNameIgnoringCase(a->name, b->name);
      });
      // The escaped string is a temporary that lives until the print call ends, so its c_str()
      // must not be kept beyond this statement.
      for (const DynamicFieldTable::Entry* entry : tagged)
         Con::printNormal("  %s = \"%s\"", entry->name, encodeEscapes(entry->text()).c_str());
   }

   Con::printNormal("Methods:");
   if (mNamespace)
   {
      // Methods are printed in the order getEntryList delivers them; no sort happens here.
      Vector<NamespaceEntry*> entries;
      mNamespace->getEntryList(entries);
      for (NamespaceEntry* entry : entries)
         Con::printNormal("  %s() - %s", entry->mName, entry->mUsage ? entry->mUsage : "");
   }
}
