// The script methods of "Message": its type and its reference count.
#include "util/messaging/message.h"

#include "console/scriptBinding.h"

SCRIPT_METHOD(Message, getType, const char*, 2, 2, "() The message's script class, or Message when it has none.")
{
   return object->getType();
}

SCRIPT_METHOD(Message, addReference, void, 2, 2, "() Holds the message: one more reference.")
{
   object->addReference();
}

SCRIPT_METHOD(Message, freeReference, void, 2, 2,
              "() Lets go of one reference; the message is deleted when none is left.")
{
   object->freeReference();
}
