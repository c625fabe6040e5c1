// Script methods of behavior instances.
#include "component/behaviors/behaviorInstance.h"
#include "console/scriptBinding.h"

// Hands scripts the template's name, turning the null of an unnamed or deleted template into "".
SCRIPT_METHOD(BehaviorInstance, getTemplateName, const char*, 2, 2, "() The name of the behavior's template.")
{
   const StringEntry name = object->getTemplateName();
   return name ? name : "";
}
