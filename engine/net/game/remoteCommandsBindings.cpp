// The script side of remote commands: "commandToServer" on a client and
// "commandToClient" on a server, each sending a tagged command and its
// arguments to the peer.
#include "console/scriptBinding.h"
#include "net/game/gameConnection.h"

SCRIPT_FUNCTION(commandToServer, void, 2, 21, "(func, ...) Runs serverCmd<func> on the server.")
{
   if (GameConnection* connection = GameConnection::serverConnection())
      sendRemoteCommand(connection, args.count(), args.texts());
}

SCRIPT_FUNCTION(commandToClient, void, 3, 22, "(client, func, ...) Runs clientCmd<func> on the client.")
{
   if (NetConnection* connection = args.findObject<NetConnection>(0))
      sendRemoteCommand(connection, args.count() - 1, args.texts() + 1);
}
