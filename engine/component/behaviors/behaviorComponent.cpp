// Behavior components: the behavior list, making saved behaviors again,
// forwarding method calls to behaviors and its declaration as script text.
#include "component/behaviors/behaviorComponent.h"

#include "component/behaviors/behaviorInstance.h"
#include "component/behaviors/behaviorTemplate.h"
#include "component/forwardedCall.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simObjectWriter.h"
#include "console/tokenList.h"
#include "platform/platformString.h"
#include "platform/threads/mutexGuard.h"

#include <string>

DEFINE_SCRIPT_CLASS(BehaviorComponent);

namespace
{
// Separates the parts of a saved behavior: the template name first, then field names and values in
// turn.
const char* const Tab = "\t";

// Gives "_behavior0", "_behavior1" and so on. writeDeclaration builds the same names by itself, so
// a change to the pattern has to be made in both places or saved behaviors are no longer found.
StringEntry behaviorFieldName(U32 index)
{
   return StringTable::intern(("_behavior" + std::to_string(index)).c_str(), false);
}
} // namespace

BehaviorComponent::BehaviorComponent()
{
}

BehaviorComponent::~BehaviorComponent()
{
}

BehaviorInstance* BehaviorComponent::behaviorAt(U32 index) const
{
   // The cast is unchecked, so mBehaviors may hold nothing but BehaviorInstance objects.
   // addBehavior ensures that by its parameter type; code that reaches the set through
   // getBehaviorSet has to keep to it too. The index must be below the count.
   return static_cast<BehaviorInstance*>(mBehaviors.at(index));
}

// ---------------------------------------------------------------------------
// Registration

bool BehaviorComponent::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A class that defers has to call addBehaviors itself later; until then its saved behaviors
   // remain plain dynamic fields.
   if (!defersBehaviorCreation())
      addBehaviors();
   return true;
}

void BehaviorComponent::onUnregister()
{
   // Comes before the parent's part, so that the "onBehaviorRemove" scripts run before the parent
   // unregisters the component.
   clearBehaviors();
   Parent::onUnregister();
}

void BehaviorComponent::publishInterfaces(SimComponent* root)
{
   publishInterface(root, nullptr, "behaviors", this, &mInterface);
}

void BehaviorComponent::addBehaviors()
{
   // Saved behaviors are dynamic fields: an object without any (every object
   // a scene file or a clone makes) has none to look up.
   if (!dynamicFields())
      return;
   // The numbers must run from 0 without a gap, as the first empty field ends the loop: with only
   // _behavior0 and _behavior2 set, the second is never looked at.
   for (U32 n = 0;; ++n)
   {
      const StringEntry field = behaviorFieldName(n);
      const std::string entry = lookupFieldValue(field, nullptr);
      if (entry.empty())
         break;
      const std::string templateName = tokenAt(entry.c_str(), 0, Tab);
      BehaviorTemplate* behaviorTemplate = dynamic_cast<BehaviorTemplate*>(
         Sim::lookupObject(StringTable::intern(templateName.c_str(), false)));
      if (behaviorTemplate)
      {
         if (BehaviorInstance* instance = behaviorTemplate->instantiate())
         {
            const S32 tokens = countTokens(entry.c_str(), Tab);
            // Names stand at odd positions with their values right after. An entry of five tokens,
            // the template and two pairs, gives i = 1 and i = 3.
            for (S32 i = 1; i < tokens; i += 2)
            {
               const std::string name = tokenAt(entry.c_str(), i, Tab);
               const std::string value = tokenAt(entry.c_str(), i + 1, Tab);
               instance->assignFieldValue(StringTable::intern(name.c_str(), false), nullptr, value.c_str());
            }
            // Added only after its fields are set, so "onBehaviorAdd" already sees the saved
            // values.
            addBehavior(instance);
         }
      }
      else if (isMethod("onBehaviorMissing"))
         Con::callScriptMethod(this, 2, "onBehaviorMissing", templateName.c_str());
      else
         Con::printWarning("BehaviorComponent::addBehaviors - Missing Behavior %s", templateName.c_str());
      // Cleared even when the template was missing or gave no instance. A second call then finds
      // nothing here and doesn't attach the same behaviors twice.
      assignFieldValue(field, nullptr, "");
   }
}

// ---------------------------------------------------------------------------
// The behavior list

bool BehaviorComponent::addBehavior(BehaviorInstance* instance)
{
   // Null and instances that are not registered are refused before the list changes.
   if (!instance || !(instance->getFlags() & Added))
      return false;
   mBehaviors.pushMember(instance);
   // The owner is set before the callback, so the script can already use it.
   instance->setOwner(this);
   if (instance->isMethod("onBehaviorAdd"))
      Con::callScriptMethod(instance, 1, "onBehaviorAdd");
   return true;
}

bool BehaviorComponent::removeBehavior(BehaviorInstance* instance, bool deleteIt)
{
   if (!instance || !mBehaviors.isMember(instance))
      return false;
   // Out of the list before the callback runs: if the script removes the same behavior again, that
   // inner call finds no member and returns false.
   mBehaviors.removeMember(instance);
   // "onBehaviorRemove" is script, which may delete the instance itself.
   SafeObjectPtr removed(instance);
   if (instance->isMethod("onBehaviorRemove"))
      Con::callScriptMethod(instance, 1, "onBehaviorRemove");
   // The pointer is tested again after the script has run, so an instance that the script deleted
   // is not deleted a second time.
   if (deleteIt && removed)
      removed->deleteSelf();
   return true;
}

void BehaviorComponent::clearBehaviors()
{
   // Takes the first one each time instead of counting up, because every removal shortens the list
   // and its script may change it further. A refused removal ends the loop, which would otherwise
   // not finish.
   while (mBehaviors.count())
   {
      if (!removeBehavior(behaviorAt(0), true))
         break;
   }
}

BehaviorInstance* BehaviorComponent::getBehaviorByIndex(S32 index)
{
   return index >= 0 && U32(index) < mBehaviors.count() ? behaviorAt(U32(index)) : nullptr;
}

BehaviorInstance* BehaviorComponent::getBehavior(StringEntry templateName)
{
   for (U32 i = 0; i < mBehaviors.count(); ++i)
   {
      // Compares pointers, so templateName has to be interned, as the script method does it.
      if (behaviorAt(i)->getTemplateName() == templateName)
         return behaviorAt(i);
   }
   return nullptr;
}

BehaviorInstance* BehaviorComponent::findBehaviorByName(const char* templateName)
{
   // Takes plain text, unlike getBehavior. Both names are interned with the same flag and can then
   // be compared as pointers; instances without a name are passed over. The lock is held for the
   // whole walk.
   const StringEntry name = StringTable::intern(templateName, false);
   MutexGuard guard(mMutex);
   for (U32 i = 0; i < mBehaviors.count(); ++i)
   {
      const StringEntry own = behaviorAt(i)->getTemplateName();
      if (own && StringTable::intern(own, false) == name)
         return behaviorAt(i);
   }
   return nullptr;
}

bool BehaviorComponent::reOrder(BehaviorInstance* instance, U32 index)
{
   const U32 count = mBehaviors.count();
   // With 3 behaviors, 0 to 2 name the one to go in front of, 3 passes null for the end, and 4 is
   // refused before at() could be asked for it.
   if (index > count)
      return false;
   return mBehaviors.reorderChild(instance, index == count ? nullptr : mBehaviors.at(index));
}

// ---------------------------------------------------------------------------
// Forwarding

bool BehaviorComponent::findMethodRoute(StringEntry methodName, S32& route)
{
   // The parent alone decides while a behavior's method runs, and for "delete" in any letter case,
   // so a behavior can't take over the deletion of its owner.
   if (methodName && !mInBehaviorCall && compareStringNoCase(methodName, "delete") != 0)
   {
      for (U32 i = 0; i < mBehaviors.count(); ++i)
      {
         if (behaviorAt(i)->definesScriptMethod(methodName))
         {
            // The value is the same whichever behavior matched; callOnComponents searches the list
            // again to find the ones to call.
            route = -2;
            return true;
         }
      }
   }
   return Parent::findMethodRoute(methodName, route);
}

const char* BehaviorComponent::callOnComponents(StringEntry name, S32 argc, const char** argv, bool callOnSelf)
{
   // While a behavior's method runs, a call on this object goes to the child
   // components only: the behaviors are not reached again, and the object
   // itself runs the method once, through the call that got here.
   const U32 count = mBehaviors.count();
   if (count == 0 || mInBehaviorCall || argc < 2 || !name)
      return Parent::callOnComponents(name, argc, argv, callOnSelf);

   // Behaviors of one template share its namespace, which is asked once.
   Namespace* askedNamespace = nullptr;
   // Needed beside askedNamespace, whose initial null could equal the namespace of the first
   // instance. Only the last answer is kept: templates in the order A, A, B ask twice, A, B, A
   // three times.
   bool asked = false;
   bool defined = false;
   auto definesMethod = [&](BehaviorInstance* instance) {
      if (!asked || instance->getNamespace() != askedNamespace)
      {
         asked = true;
         askedNamespace = instance->getNamespace();
         defined = instance->definesScriptMethod(name);
      }
      return defined;
   };
   U32 first = 0;
   // When no behavior defines the method, the call goes to the parent with its arguments untouched
   // and no list of ids is built.
   while (first < count && !definesMethod(behaviorAt(first)))
      ++first;
   if (first == count)
      return Parent::callOnComponents(name, argc, argv, callOnSelf);

   // The behaviors that define the method, by id: their methods are script,
   // which may remove, add or delete behaviors as the walk goes on.
   ScratchFrame<SimId> callees(count - first);
   // Those before first are known not to define the method, so count - first is room enough: 5
   // behaviors with the first match at 2 need at most 3 ids.
   U32 calleeCount = 0;
   for (U32 i = first; i < count; ++i)
   {
      BehaviorInstance* instance = behaviorAt(i);
      if (definesMethod(instance))
         callees[calleeCount++] = instance->getId();
   }

   ForwardedCall call(argc, argv);
   SafeObjectPtr self(this);
   for (U32 i = 0; i < calleeCount; ++i)
   {
      // A behavior that an earlier script deleted is no longer found by id, and one that was only
      // removed fails the membership test. Behaviors added meanwhile are not called this time.
      SimObject* instance = Sim::findObjectById(callees[i]);
      if (!instance || !mBehaviors.isMember(instance))
         continue;
      call.argv()[0] = name;
      // Makes findMethodRoute and callOnComponents of this object pass straight to the parent
      // until the script returns.
      mInBehaviorCall = true;
      Con::execute(instance, argc, call.argv(), true);
      // Must come before the flag is reset: the script may have deleted this component, and its
      // members can't be touched then.
      if (!self)
         return "";
      mInBehaviorCall = false;
   }
   call.argv()[0] = name;
   // The caller gets the result of this call; what the behaviors return is dropped. The flag is
   // off again by now, so methods run from here can reach the behaviors with calls of their own.
   return call.keepResult(Parent::callOnComponents(name, argc, call.argv(), callOnSelf));
}

// ---------------------------------------------------------------------------
// Script text

void BehaviorComponent::writeDeclaration(Stream& stream, U32 indent, U32 flags)
{
   MutexGuard guard(mMutex);
   // An unselected component leaves itself and its behaviors out, but its children are still
   // visited, at the same indent, as some of them may be selected.
   if ((flags & SelectedOnly) && !(getFlags() & Selected))
   {
      writeChildDeclarations(stream, indent, flags);
      return;
   }
   SimWriter::writeHead(stream, indent, this);
   writeFieldAssignments(stream, indent + 1);
   // Numbered by list position, from 0 and without gaps, which is what addBehaviors relies on. The
   // order of the list is thus saved as well.
   for (U32 i = 0; i < mBehaviors.count(); ++i)
   {
      stream.writeIndent(indent + 1);
      SimWriter::writeText(stream, ("_behavior" + std::to_string(i) + " = \"").c_str());
      behaviorAt(i)->writeFieldList(stream, indent + 1, flags);
      SimWriter::writeText(stream, "\";\r\n");
   }
   SimWriter::writeEnd(stream, indent);
}
