// BehaviorInstance: one use of a behavior template, with field values of its
// own, attached to a behavior component. Its script methods are those of the
// namespace named after its template.
#pragma once

#include "console/objects/simObject.h"

class BehaviorComponent;
class BehaviorTemplate;

class BehaviorInstance : public SimObject
{
   DECLARE_SCRIPT_CLASS(BehaviorInstance, SimObject);

public:
   explicit BehaviorInstance(BehaviorTemplate* behaviorTemplate = nullptr);

   static void declareFields();

   bool onAdd() override;

   // The entry of a saved behavior list: the template's name, then a tab,
   // name, tab and value for each declared field whose value differs from its
   // default ("0" for an empty value).
   virtual void writeFieldList(Stream& stream, U32 indent, U32 flags);

   // Null once the template is gone.
   BehaviorTemplate* getTemplate() const;
   StringEntry getTemplateName() const;
   // The component it was last added to; null once that is gone.
   BehaviorComponent* getOwner() const;
   void setOwner(BehaviorComponent* owner);

   // True when the template's namespace has a script function of that name:
   // only those are forwarded to behaviors, never inherited native methods.
   bool definesScriptMethod(StringEntry name) const;

private:
   SafeObjectPtr mTemplate;
   SafeObjectPtr mOwner;
};
