// Behavior instances: their fields, their template's namespace and their entry
// in a saved behavior list.
#include "component/behaviors/behaviorInstance.h"

#include "component/behaviors/behaviorComponent.h"
#include "component/behaviors/behaviorTemplate.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptEscapes.h"
#include "console/objects/simObjectWriter.h"

#include <string>

// Ties an instance to its template through a safe pointer and, once the object is added, takes its
// methods from the namespace that bears the template's name. Template and owner are resolved again
// at every use, so the name lookup, the namespace choice and the saved entry must all cope with a
// null template. Saving walks the fields the template declares and writes those whose current
// value differs from the default.
DEFINE_SCRIPT_CLASS(BehaviorInstance);

BehaviorInstance::BehaviorInstance(BehaviorTemplate* behaviorTemplate) : SimObject(0), mTemplate(behaviorTemplate)
{
}

void BehaviorInstance::declareFields()
{
   openFieldGroup("Behavior");
   registerField("template", TypeSimObjectName, fieldOffset(&BehaviorInstance::mTemplate),
                 "Template this instance was created from");
   registerGuardedField("Owner", TypeSimObjectPtr, fieldOffset(&BehaviorInstance::mOwner), &acceptAnyValue,
                        &valueUnchanged, "");
   closeFieldGroup("Behavior");
   Parent::declareFields();
}

bool BehaviorInstance::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // An unnamed template names no namespace; its instances keep their class's.
   if (StringEntry name = getTemplateName())
      setNamespace(Namespace::find(name, nullptr));
   return true;
}

BehaviorTemplate* BehaviorInstance::getTemplate() const
{
   return mTemplate.getAs<BehaviorTemplate>();
}

// Null covers two cases, a template that is gone and one without a name, so callers check the
// result before using it as text.
StringEntry BehaviorInstance::getTemplateName() const
{
   BehaviorTemplate* behaviorTemplate = getTemplate();
   return behaviorTemplate ? behaviorTemplate->getName() : nullptr;
}

BehaviorComponent* BehaviorInstance::getOwner() const
{
   return mOwner.getAs<BehaviorComponent>();
}

void BehaviorInstance::setOwner(BehaviorComponent* owner)
{
   mOwner = owner;
}

bool BehaviorInstance::definesScriptMethod(StringEntry name) const
{
   Namespace* methods = getNamespace();
   NamespaceEntry* entry = methods && name ? methods->findEntry(name) : nullptr;
   return entry && entry->mKind == NamespaceEntry::ScriptFunction;
}

void BehaviorInstance::writeFieldList(Stream& stream, U32 indent, U32 flags)
{
   BehaviorTemplate* behaviorTemplate = getTemplate();
   const StringEntry name = getTemplateName();
   // Without a template the list stays an empty text, and the loop's first condition keeps the
   // null pointer from being used.
   std::string list = encodeEscapes(name ? name : "");
   for (U32 i = 0; behaviorTemplate && i < behaviorTemplate->getBehaviorFieldCount(); ++i)
   {
      const BehaviorField& field = behaviorTemplate->getBehaviorField(i);
      const std::string value = lookupFieldValue(field.name, nullptr);
      // The comparison is between texts, so 10.0 counts as different from a default of 10. With
      // defaults speed 10 and range 5, an instance of Mover holding 25 and 5 is written as Mover,
      // speed and 25 with tabs between; range is left out.
      if (value == field.defaultValue)
         continue;
      list += '\t';
      list += field.name;
      list += '\t';
      // An empty value gets this far only when the default is not empty.
      list += value.empty() ? std::string("0") : encodeEscapes(value.c_str());
   }
   SimWriter::writeText(stream, list.c_str());
}
