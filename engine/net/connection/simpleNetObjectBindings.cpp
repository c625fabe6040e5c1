// SimpleNetObject's script method: "setMessage", the text its ghosts receive.
#include "net/connection/simpleNetObject.h"

#include "console/scriptBinding.h"

SCRIPT_METHOD(SimpleNetObject, setMessage, void, 3, 3, "(string msg) The text sent to every client.")
{
   object->setMessage(args.text(0));
}
