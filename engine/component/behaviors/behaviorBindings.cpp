// Script methods of behavior components, instances and templates.
#include "component/behaviors/behaviorComponent.h"
#include "component/behaviors/behaviorInstance.h"
#include "component/behaviors/behaviorTemplate.h"
#include "console/console.h"
#include "console/scriptBinding.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

#include <string>

namespace
{
// The cast makes an unknown name and an object of another class look alike: both give null.
// addBehavior and removeBehavior of the component turn null into false, so their script methods
// can pass the result straight on.
BehaviorInstance* lookupInstance(const char* text)
{
   return dynamic_cast<BehaviorInstance*>(Sim::lookupObject(text));
}

// A template's instances take their methods from the template's namespace,
// which lies below the class namespace of "BehaviorTemplate": the methods of
// templates are visible on instances too, and must check what they run on.
BehaviorTemplate* templateOrNull(SimObject* object, const char* method)
{
   // The check has to be made at run time, since the script call hands over a plain SimObject that
   // may be an instance rather than a template. Null tells the caller to give up, and the warning
   // is already printed here.
   BehaviorTemplate* behaviorTemplate = dynamic_cast<BehaviorTemplate*>(object);
   if (!behaviorTemplate)
      Con::printWarning("BehaviorTemplate::%s - %d is not a behavior template.", method,
                        object ? S32(object->getId()) : 0);
   return behaviorTemplate;
}

// What a refused method hands back: "", 0 or nothing.
template <class Result>
Result neutralResult()
{
   return Result();
}

template <>
void neutralResult<void>()
{
}
} // namespace

// Each use makes two functions and a record. The record registers templateEntry_, which takes any
// SimObject, checks it with templateOrNull and only then calls templateMethod_, whose body follows
// the macro. Inside that body object is therefore a BehaviorTemplate that is not null. On a
// refused object the body doesn't run at all. minArgs and maxArgs count two leading entries before
// the script's own arguments.
#define TEMPLATE_METHOD(name, Type, minArgs, maxArgs, usage)                                                  \
   static Type templateMethod_##name(BehaviorTemplate* object, S32 argc, const char** argv);                 \
   static Type templateEntry_##name(SimObject* object, S32 argc, const char** argv)                          \
   {                                                                                                          \
      BehaviorTemplate* behaviorTemplate = templateOrNull(object, #name);                                    \
      if (!behaviorTemplate)                                                                                  \
         return neutralResult<Type>();                                                                        \
      return templateMethod_##name(behaviorTemplate, argc, argv);                                            \
   }                                                                                                          \
   static ScriptBindingRecord templateRecord_##name("BehaviorTemplate", #name, &templateEntry_##name, usage,  \
                                                    minArgs, maxArgs, __FILE__);                              \
   static Type templateMethod_##name(BehaviorTemplate* object, S32 argc, const char** argv)

// ---------------------------------------------------------------------------
// BehaviorComponent

SCRIPT_METHOD(BehaviorComponent, addBehavior, bool, 3, 3, "(BehaviorInstance bi) Adds the behavior to the object.")
{
   // The script's own arguments start at argv[2], so the bounds 3, 3 above mean exactly one
   // argument.
   return object->addBehavior(lookupInstance(argv[2]));
}

SCRIPT_METHOD(BehaviorComponent, removeBehavior, bool, 3, 4,
              "(BehaviorInstance bi, [bool deleteBehavior = true]) Removes the behavior from the object, deleting it "
              "unless told not to.")
{
   // argv[3] exists only when argc is 4; with three entries the behavior is deleted as well as
   // removed.
   const bool deleteIt = argc > 3 ? parseBool(argv[3]) : true;
   return object->removeBehavior(lookupInstance(argv[2]), deleteIt);
}

SCRIPT_METHOD(BehaviorComponent, clearBehaviors, void, 2, 2, "() Removes and deletes every behavior.")
{
   object->clearBehaviors();
}

SCRIPT_METHOD(BehaviorComponent, getBehaviorByIndex, S32, 3, 3, "(int index) The id of the behavior at the index.")
{
   // The index needs no check here: the component gives null for a negative one or one at or above
   // the count, and script then gets 0.
   BehaviorInstance* instance = object->getBehaviorByIndex(parseInt(argv[2]));
   return instance ? S32(instance->getId()) : 0;
}

SCRIPT_METHOD(BehaviorComponent, getBehavior, S32, 3, 3,
              "(string BehaviorTemplateName) The id of the first behavior made from that template.")
{
   // getBehavior compares name pointers, not characters, so the text has to be interned before it
   // is passed.
   BehaviorInstance* instance = object->getBehavior(StringTable::intern(argv[2], false));
   return instance ? S32(instance->getId()) : 0;
}

SCRIPT_METHOD(BehaviorComponent, reOrder, bool, 3, 3, "(BehaviorInstance inst) Makes the behavior the first one.")
{
   // An argument that names no behavior instance ends here with false, before the component's list
   // is asked. Index 0 puts the instance in front of the present first one.
   BehaviorInstance* instance = lookupInstance(argv[2]);
   return instance && object->reOrder(instance, 0);
}

SCRIPT_METHOD(BehaviorComponent, getBehaviorCount, S32, 2, 2, "() The number of behaviors.")
{
   return S32(object->getBehaviorCount());
}

// ---------------------------------------------------------------------------
// BehaviorInstance

SCRIPT_METHOD(BehaviorInstance, getTemplateName, const char*, 2, 2, "() The name of the behavior's template.")
{
   const StringEntry name = object->getTemplateName();
   // An instance may have no template name; script gets an empty text then, not a null pointer.
   return name ? name : "";
}

// ---------------------------------------------------------------------------
// BehaviorTemplate

TEMPLATE_METHOD(addBehaviorField, void, 5, 7,
                "(fieldName, desc, type, [defaultValue, userData]) Declares a field of the behavior.")
{
   // Name, description and type are argv[2] to argv[4], which the minimum of 5 guarantees. The
   // last two are optional: with argc 6 the default value is passed and the user data is null,
   // with argc 5 both are null.
   object->defineBehaviorField(argv[2], argv[3], argv[4], argc > 5 ? argv[5] : nullptr, argc > 6 ? argv[6] : nullptr);
}

TEMPLATE_METHOD(getBehaviorFieldCount, S32, 2, 2, "() The number of declared fields.")
{
   return S32(object->getBehaviorFieldCount());
}

namespace
{
const BehaviorField* fieldAt(BehaviorTemplate* behaviorTemplate, const char* indexText)
{
   // Shared by the three field getters below, so that they agree on what a bad index is. With 3
   // declared fields 0 to 2 pass, -1 fails the sign test and 3 fails the count test.
   const S32 index = parseInt(indexText);
   if (index < 0 || U32(index) >= behaviorTemplate->getBehaviorFieldCount())
      return nullptr;
   // This points at the template's own field, not at a copy, so it is meant for use within the
   // call and not for keeping.
   return &behaviorTemplate->getBehaviorField(U32(index));
}
} // namespace

TEMPLATE_METHOD(getBehaviorField, const char*, 3, 3,
                "(int index) The field's name, type and default value, separated by tabs.")
{
   const BehaviorField* field = fieldAt(object, argv[2]);
   if (!field)
      return "";
   const std::string text = std::string(field->name) + '\t' + field->type + '\t' + field->defaultValue;
   // The joined text is a local string that dies on return, so script has to get a copy that
   // outlives it.
   return Con::copyResultText(text.c_str());
}

TEMPLATE_METHOD(getBehaviorFieldUserData, const char*, 3, 3, "(int index) The field's user data.")
{
   const BehaviorField* field = fieldAt(object, argv[2]);
   return field ? field->userData : "";
}

TEMPLATE_METHOD(getBehaviorFieldDescription, const char*, 3, 3, "(int index) The field's description.")
{
   const BehaviorField* field = fieldAt(object, argv[2]);
   // Two cases end in an empty text: an index out of range and a field declared without a
   // description.
   return field && field->description ? field->description : "";
}

TEMPLATE_METHOD(createInstance, S32, 2, 2, "() Makes an instance of the behavior; its id, or 0.")
{
   // Making an instance can fail; script sees that as id 0, which it can test like a false value.
   BehaviorInstance* instance = object->instantiate();
   return instance ? S32(instance->getId()) : 0;
}
