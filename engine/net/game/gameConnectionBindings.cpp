// Script methods of GameConnection.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "net/game/gameConnection.h"

SCRIPT_METHOD(GameConnection, setJoinPassword, void, 3, 3, "(password) The password sent with the connect request.")
{
   object->setJoinPassword(args.text(0));
}

// The counts include the method name and the object, so 18 allows 16 texts, matching
// GameConnection::MaxConnectArgs; change the two together.
SCRIPT_METHOD(GameConnection, setConnectArgs, void, 3, 18, "(name, ...) Up to 16 texts sent with the connect request.")
{
   object->setConnectArgs(args.count(), args.texts());
}

SCRIPT_METHOD(GameConnection, activateGhosting, void, 2, 2, "() Starts ghosting to this client.")
{
   object->activateGhosting();
}

SCRIPT_METHOD(GameConnection, resetGhosting, void, 2, 2, "() Stops ghosting and deletes the client's ghosts.")
{
   object->resetGhosting();
}

// The reason is stored before deleteSelf because onUnregister is what passes it on to "onDrop" and
// the peer. Without an argument, a reason set earlier stays in place.
SCRIPT_METHOD(GameConnection, delete, void, 2, 3, "([reason]) Deletes the connection, telling the peer the reason.")
{
   if (args.count() > 0)
      object->setDisconnectReason(args.text(0));
   object->deleteSelf();
}

// Gives the object's id, or -1 with a console error when there is no connection, so scripts have
// to test for -1 before using the result.
SCRIPT_METHOD(GameConnection, getServerConnection, S32, 2, 2, "() The client's connection to its server.")
{
   if (GameConnection* connection = GameConnection::serverConnection())
      return S32(connection->getId());
   Con::printError("GameConnection::getServerConnection - no connection available.");
   return -1;
}
