// Script methods of behavior templates: declaring the fields of a behavior,
// reading them back, and making instances.
#include "component/behaviors/behaviorInstance.h"
#include "component/behaviors/behaviorTemplate.h"
#include "console/console.h"
#include "console/scriptBinding.h"

#include <string>

namespace
{
// A template's instances take their methods from the template's namespace,
// which lies below the class namespace of "BehaviorTemplate": the methods of
// templates are visible on instances too, and must check what they run on.
BehaviorTemplate* templateOrNull(SimObject* object, const char* method)
{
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

// A method of "BehaviorTemplate" whose body runs only on a template and reads
// its arguments through ScriptArgs, as SCRIPT_METHOD bodies do.
#define TEMPLATE_METHOD(name, Type, minArgs, maxArgs, usage)                                                  \
   static Type templateMethod_##name(BehaviorTemplate* object, const ScriptArgs& args);                      \
   static Type templateEntry_##name(SimObject* object, S32 argc, const char** argv)                          \
   {                                                                                                          \
      BehaviorTemplate* behaviorTemplate = templateOrNull(object, #name);                                    \
      if (!behaviorTemplate)                                                                                  \
         return neutralResult<Type>();                                                                        \
      return templateMethod_##name(behaviorTemplate,                                                         \
                                   ScriptArgs(argc, argv, 2, "BehaviorTemplate", #name, usage));             \
   }                                                                                                          \
   static ScriptBindingRecord templateRecord_##name("BehaviorTemplate", #name, &templateEntry_##name, usage,  \
                                                    minArgs, maxArgs, __FILE__);                              \
   static Type templateMethod_##name(BehaviorTemplate* object, const ScriptArgs& args)

TEMPLATE_METHOD(addBehaviorField, void, 5, 7,
                "(fieldName, desc, type, [defaultValue, userData]) Declares a field of the behavior.")
{
   object->defineBehaviorField(args.text(0), args.text(1), args.text(2), args.text(3, nullptr),
                               args.text(4, nullptr));
}

TEMPLATE_METHOD(getBehaviorFieldCount, S32, 2, 2, "() The number of declared fields.")
{
   return S32(object->getBehaviorFieldCount());
}

namespace
{
const BehaviorField* fieldAt(BehaviorTemplate* behaviorTemplate, S32 index)
{
   if (index < 0 || U32(index) >= behaviorTemplate->getBehaviorFieldCount())
      return nullptr;
   return &behaviorTemplate->getBehaviorField(U32(index));
}
} // namespace

TEMPLATE_METHOD(getBehaviorField, const char*, 3, 3,
                "(int index) The field's name, type and default value, separated by tabs.")
{
   const BehaviorField* field = fieldAt(object, args.getInt(0));
   if (!field)
      return "";
   const std::string text = std::string(field->name) + '\t' + field->type + '\t' + field->defaultValue;
   return Con::copyResultText(text.c_str());
}

TEMPLATE_METHOD(getBehaviorFieldUserData, const char*, 3, 3, "(int index) The field's user data.")
{
   const BehaviorField* field = fieldAt(object, args.getInt(0));
   return field ? field->userData : "";
}

TEMPLATE_METHOD(getBehaviorFieldDescription, const char*, 3, 3, "(int index) The field's description.")
{
   const BehaviorField* field = fieldAt(object, args.getInt(0));
   return field && field->description ? field->description : "";
}

TEMPLATE_METHOD(createInstance, S32, 2, 2, "() Makes an instance of the behavior; its id, or 0.")
{
   BehaviorInstance* instance = object->instantiate();
   return instance ? S32(instance->getId()) : 0;
}
