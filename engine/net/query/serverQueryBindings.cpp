// Script functions of the server browser and the server's heartbeat.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "net/query/serverQuery.h"

namespace
{
// The filter's numbers from the arguments starting at `first`: minplayers,
// maxplayers, maxbots, regionmask, maxping, mincpu, filterflags.
ServerQuery::Filter filterFrom(const ScriptArgs& args, S32 first)
{
   // The casts keep only the low bits: a maxplayers of 256 becomes 0 and -1 becomes 255, while a
   // regionmask of -1 sets all 32 bits. Kind, game type, mission type and query flags keep their
   // defaults unless the caller sets them.
   ServerQuery::Filter filter;
   filter.minPlayers = U8(args.getInt(first));
   filter.maxPlayers = U8(args.getInt(first + 1));
   filter.maxBots = U8(args.getInt(first + 2));
   filter.regionMask = U32(args.getInt(first + 3));
   filter.maxPing = U32(args.getInt(first + 4));
   filter.minCpu = U16(args.getInt(first + 5));
   filter.filterFlags = U8(args.getInt(first + 6));
   return filter;
}
} // namespace

SCRIPT_GROUP_BEGIN(ServerQuery, "Functions which allow you to query the LAN or a master server for online games.");

// The argument bounds are one higher than the number of listed parameters, 12 for eleven, while
// args numbers the parameters from 0.
SCRIPT_FUNCTION(queryLanServers, void, 12, 12,
                "(port, flags, gametype, missiontype, minplayers, maxplayers, maxbots, regionmask, maxping, mincpu, "
                "filterflags) Finds the servers of the local network and the favourites.")
{
   // Port, flags, gametype and missiontype take arguments 0 to 3, so the filter's numbers start at
   // 4.
   ServerQuery::queryLanServers(U32(args.getInt(0)), filterFrom(args, 4));
}

SCRIPT_FUNCTION(queryMasterServer, void, 11, 11,
                "(flags, gametype, missiontype, minplayers, maxplayers, maxbots, regionmask, maxping, mincpu, "
                "filterflags) Finds the servers a master server lists.")
{
   // With no port in front, the numbers start one place earlier, at 3.
   ServerQuery::Filter filter = filterFrom(args, 3);
   filter.queryFlags = U8(args.getInt(0));
   filter.gameType = args.text(1);
   filter.missionType = args.text(2);
   ServerQuery::queryMasterServer(filter);
}

SCRIPT_FUNCTION(querySingleServer, void, 3, 3, "(address, flags) Refreshes one server.")
{
   ServerQuery::querySingleServer(args.text(0));
}

SCRIPT_FUNCTION(cancelServerQuery, void, 1, 1, "() Stops the query.")
{
   ServerQuery::cancelServerQuery();
}

SCRIPT_FUNCTION(stopServerQuery, void, 1, 1, "() Stops pinging; servers already answering are still queried.")
{
   ServerQuery::stopServerQuery();
}

SCRIPT_FUNCTION(startHeartbeat, void, 1, 1, "() Tells the master servers of this server every two minutes.")
{
   ServerQuery::startHeartbeat();
}

SCRIPT_FUNCTION(stopHeartbeat, void, 1, 1, "() Stops the heartbeats.")
{
   ServerQuery::stopHeartbeat();
}

SCRIPT_FUNCTION(getServerCount, S32, 1, 1, "() The number of servers found.")
{
   // Indexes for setServerInfo run from 0 to one less than this count.
   return S32(ServerQuery::servers().size());
}

SCRIPT_FUNCTION(setServerInfo, bool, 2, 2, "(index) Copies a server's record into the $ServerInfo:: variables.")
{
   const S32 index = args.getInt(0);
   // A negative index is refused before the cast, which would turn -1 into 4294967295; one past
   // the end is left to the call, which returns false.
   return index >= 0 && ServerQuery::setServerInfo(U32(index));
}

SCRIPT_GROUP_END(ServerQuery);
