// Script methods of behavior components: adding, removing, finding and
// reordering the object's behaviors.
#include "component/behaviors/behaviorComponent.h"
#include "component/behaviors/behaviorInstance.h"
#include "console/scriptBinding.h"

SCRIPT_METHOD(BehaviorComponent, addBehavior, bool, 3, 3, "(BehaviorInstance bi) Adds the behavior to the object.")
{
   // args counts the script's own arguments from 0, while the bounds 3, 3 above also count two
   // leading entries. An argument that gives no instance ends as false in addBehavior.
   return object->addBehavior(args.findObject<BehaviorInstance>(0));
}

SCRIPT_METHOD(BehaviorComponent, removeBehavior, bool, 3, 4,
              "(BehaviorInstance bi, [bool deleteBehavior = true]) Removes the behavior from the object, deleting it "
              "unless told not to.")
{
   // The second value is the default for an argument left out, so a plain removal also deletes.
   const bool deleteIt = args.getBool(1, true);
   return object->removeBehavior(args.findObject<BehaviorInstance>(0), deleteIt);
}

SCRIPT_METHOD(BehaviorComponent, clearBehaviors, void, 2, 2, "() Removes and deletes every behavior.")
{
   object->clearBehaviors();
}

SCRIPT_METHOD(BehaviorComponent, getBehaviorByIndex, S32, 3, 3, "(int index) The id of the behavior at the index.")
{
   // A negative or too large index is turned into null by the component, and so into 0 for script.
   BehaviorInstance* instance = object->getBehaviorByIndex(args.getInt(0));
   return instance ? S32(instance->getId()) : 0;
}

SCRIPT_METHOD(BehaviorComponent, getBehavior, S32, 3, 3,
              "(string BehaviorTemplateName) The id of the first behavior made from that template.")
{
   // Interned because getBehavior compares name pointers.
   BehaviorInstance* instance = object->getBehavior(StringTable::intern(args.text(0), false));
   return instance ? S32(instance->getId()) : 0;
}

SCRIPT_METHOD(BehaviorComponent, reOrder, bool, 3, 3, "(BehaviorInstance inst) Makes the behavior the first one.")
{
   BehaviorInstance* instance = args.findObject<BehaviorInstance>(0);
   // Null is stopped here, as reOrder doesn't test the instance itself.
   return instance && object->reOrder(instance, 0);
}

SCRIPT_METHOD(BehaviorComponent, getBehaviorCount, S32, 2, 2, "() The number of behaviors.")
{
   return S32(object->getBehaviorCount());
}
