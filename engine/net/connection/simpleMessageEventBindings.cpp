// "msg": sends a SimpleMessageEvent with the text to a connection's peer.
#include "net/connection/simpleMessageEvent.h"

#include "console/scriptBinding.h"
#include "net/connection/netConnection.h"

SCRIPT_FUNCTION(msg, void, 3, 3, "(NetConnection id, string message) Sends the message to the connection's peer.")
{
   if (NetConnection* connection = args.findObject<NetConnection>(0))
      connection->queueEvent(new SimpleMessageEvent(args.text(1)));
}
