// The net object's script methods: scoping it to a local connection or to
// every client, and its ghost index.
#include "net/connection/netObject.h"

#include "console/console.h"
#include "console/scriptBinding.h"
#include "net/connection/netConnection.h"

// Lets scripts pin an object to one connection, unpin it, scope it to every client or read its
// ghost index. The argument bounds count two more than the script's own arguments, so "(client)"
// is 3 and is read as argument 0.
SCRIPT_METHOD(NetObject, scopeToClient, void, 3, 3, "(client) Keeps the object in scope on a local connection.")
{
   NetConnection* connection = args.findObject<NetConnection>(0);
   if (!connection)
   {
      Con::printError("NetObject::scopeToClient: Couldn't find connection %s", args.text(0));
      return;
   }
   connection->pinObjectLocally(object);
}

SCRIPT_METHOD(NetObject, clearScopeToClient, void, 3, 3, "(client) Lets the object leave a connection's scope.")
{
   NetConnection* connection = args.findObject<NetConnection>(0);
   if (!connection)
   {
      // An unknown connection is reported and the object's scope stays as it was.
      Con::printError("NetObject::clearScopeToClient: Couldn't find connection %s", args.text(0));
      return;
   }
   connection->unpinObjectLocally(object);
}

SCRIPT_METHOD(NetObject, setScopeAlways, void, 2, 2, "() Puts the object in scope on every client.")
{
   // Has no effect on a ghost or on an object that isn't ghostable.
   object->setScopeAlways();
}

SCRIPT_METHOD(NetObject, getGhostID, S32, 2, 2, "() The object's ghost index.")
{
   // Stays -1 until setGhostIndex is called.
   return object->ghostIndex();
}
