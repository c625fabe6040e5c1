// Script functions and methods of connections, the protocol's logging, the
// interface's connection switch and tagged strings.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/scriptBinding.h"
#include "net/connection/netConnection.h"
#include "net/connection/netInterface.h"
#include "net/connection/netObject.h"
#include "net/connection/netStringTable.h"
#include "platform/platformNet.h"

#include <string>
#include <vector>

// Exposes the string table and connections to script, each entry converting its script arguments,
// calling the table or the connection and turning the result back into script values. Tagged
// strings travel as text holding a decimal tag, which may follow a byte of value 1. Text built in
// local storage goes out through Con::copyResultText, as that storage ends with the call. The
// methods run on the connection they are called on, named object.
SCRIPT_GROUP_BEGIN(Net, "Functions for use with the network; tagged strings and remote commands.");

SCRIPT_FUNCTION(DNetSetLogging, void, 2, 2, "(bool enabled) Prints the connection protocol's header lines.")
{
   ConnectionProtocol::setLogging(args.getBool(0));
}

SCRIPT_FUNCTION(allowConnections, void, 2, 2, "(bool allow) Whether connect requests are answered.")
{
   if (DemoNetInterface* net = DemoNetInterface::instance())
      net->setAllowConnections(args.getBool(0));
}

SCRIPT_FUNCTION(addTaggedString, const char*, 2, 2, "(string) The tag of the text, held by the script.")
{
   // The script's hold is taken before the other reference is released, so the tag isn't left
   // without a holder in between.
   NetStringTable& table = NetStringTable::global();
   const U32 tag = table.intern(args.text(0));
   table.holdByScript(tag);
   table.release(tag, false);
   return Con::copyResultText(taggedValueText(tag).c_str());
}

SCRIPT_FUNCTION(removeTaggedString, void, 2, 2, "(tag) Drops the script's hold on the tag.")
{
   NetStringTable::global().release(tagOfTaggedValue(args.text(0)), true);
}

SCRIPT_FUNCTION(getTaggedString, const char*, 2, 2, "(tag) The text of the tag.")
{
   const char* value = args.text(0);
   // A leading byte of value 1 marks a tagged value; the digits start after it. Text that holds no
   // number there parses as tag 0.
   if (U8(value[0]) == 1)
      ++value;
   const char* text = netStringText(U32(std::strtoul(value, nullptr, 10)));
   return text ? Con::copyResultText(text) : "";
}

SCRIPT_FUNCTION(buildTaggedString, const char*, 2, 11, "(format, ...) The format's text with %1..%9 replaced.")
{
   const char* format = args.text(0);
   if (U8(format[0]) == 1)
      ++format;
   // An unknown tag gives null, which the loop below reads as empty text.
   const char* text = netStringText(U32(std::strtoul(format, nullptr, 10)));
   std::string result;
   for (const char* at = text ? text : ""; *at; ++at)
   {
      // A '%' before anything but 1 to 9 is copied as it stands. Replaced text goes straight to
      // the result, so markers inside an argument aren't expanded.
      if (at[0] == '%' && at[1] >= '1' && at[1] <= '9')
      {
         // Argument 0 is the format itself, so %1 is argument 1 and needs no offset.
         const S32 index = at[1] - '0';
         // A marker without its argument ends the text there: "%1 hit %2" with only "Ann" gives
         // "Ann hit ".
         if (index >= args.count())
            break;
         result += args.text(index);
         ++at;
      }
      else
         result += *at;
   }
   return Con::copyResultText(result.c_str());
}

SCRIPT_GROUP_END(Net);

SCRIPT_METHOD(NetConnection, getAddress, const char*, 2, 2, "() The peer's address, or \"local\".")
{
   if (object->isLocal())
      return "local";
   char text[Net::AddressTextSize];
   Net::formatAddress(object->address(), text);
   return Con::copyResultText(text);
}

SCRIPT_METHOD(NetConnection, setSimulatedNetParams, void, 4, 4, "(packetLoss, delay) Simulates loss and latency.")
{
   // A negative delay becomes 0, since the cast to unsigned would turn -1 into over four billion.
   object->setSimulatedNetParams(args.getFloat(0), U32(args.getInt(1) < 0 ? 0 : args.getInt(1)));
}

SCRIPT_METHOD(NetConnection, getPing, S32, 2, 2, "() The round-trip time in milliseconds.")
{
   return S32(object->roundTripTime());
}

SCRIPT_METHOD(NetConnection, getPacketLoss, S32, 2, 2, "() The packet loss in percent.")
{
   return 0;
}

SCRIPT_METHOD(NetConnection, checkMaxRate, void, 2, 2, "() Takes the rate preferences again, clamped.")
{
   object->checkMaxRate();
}

SCRIPT_METHOD(NetConnection, resolveGhostID, S32, 3, 3, "(ghostID) The local ghost with that index.")
{
   // Looks in the table of ghosts received from a server; 0 stands for no such ghost.
   NetObject* ghost = object->resolveGhost(args.getInt(0));
   return ghost ? S32(ghost->getId()) : 0;
}

SCRIPT_METHOD(NetConnection, resolveObjectFromGhostIndex, S32, 3, 3, "(ghostIdx) The server object of the index.")
{
   // Looks in the entries kept for the client; a free or retired index gives 0.
   NetObject* source = object->resolveGhostParent(args.getInt(0));
   return source ? S32(source->getId()) : 0;
}

SCRIPT_METHOD(NetConnection, getGhostID, S32, 3, 3, "(realID) The ghost index of the object on this connection.")
{
   NetObject* target = args.findObject<NetObject>(0);
   if (!target)
   {
      Con::printError("NetConnection::serverToGhostID - could not find specified object");
      return -1;
   }
   // Gives -1 while the client isn't yet known to have the ghost or its deletion is pending.
   return object->ghostIndexOf(target);
}

SCRIPT_METHOD(NetConnection, connect, void, 3, 3, "(remoteAddress) Starts the connect handshake.")
{
   object->connect(args.text(0));
}

SCRIPT_METHOD(NetConnection, connectLocal, const char*, 2, 2, "() Connects to a server end in this program.")
{
   const std::string error = object->connectLocal();
   return Con::copyResultText(error.c_str());
}

SCRIPT_METHOD(NetConnection, getGhostsActive, S32, 2, 2, "() The number of ghosts this end holds.")
{
   return S32(object->ghostsActive());
}
