// TCP objects: the socket table, line splitting and the socket events.
#include "net/stream/tcpObject.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/socketEvents.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

DEFINE_SCRIPT_CLASS(TCPObject);

namespace
{
const U32 BucketCount = 256;
TCPObject* gBuckets[BucketCount];

TCPObject*& bucketOf(Net::Socket socket)
{
   return gBuckets[U32(socket) & (BucketCount - 1)];
}

// A socket closed from this side (a line too long, an HTTP reply over): what
// the layer read of it before the close is still in the event queue, and is
// dropped without a word.
Net::Socket gClosedHereSocket = Net::NoSocket;

// Accepted sockets offered to their listener and not yet taken over by an
// object. Nobody else closes one of these, so its peer's disconnect does. A
// disconnect for any other number without an owner is stale: its socket was
// closed by its owner after the notice was posted, and the number may already
// be that of a connection accepted since, whose offer is still to come.
std::vector<Net::Socket> gUnadopted;

// Whether the socket was offered and not taken over; it is forgotten.
bool forgetUnadopted(Net::Socket socket)
{
   const auto found = std::find(gUnadopted.begin(), gUnadopted.end(), socket);
   if (found == gUnadopted.end())
      return false;
   gUnadopted.erase(found);
   return true;
}
} // namespace

TCPObject::TCPObject() = default;

TCPObject::~TCPObject()
{
   dropSocket();
}

bool TCPObject::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return true;
   if (argc != 1)
      return false;
   adoptSocket(Net::Socket(std::strtol(argv[0], nullptr, 10)));
   return true;
}

bool TCPObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimGroup* group = Sim::tcpGroup())
      group->addObject(this);
   return true;
}

void TCPObject::enterTable()
{
   if (mSocket == Net::NoSocket)
      return;
   TCPObject*& head = bucketOf(mSocket);
   mNextInBucket = head;
   head = this;
}

void TCPObject::leaveTable()
{
   if (mSocket == Net::NoSocket)
      return;
   for (TCPObject** link = &bucketOf(mSocket); *link; link = &(*link)->mNextInBucket)
   {
      if (*link == this)
      {
         *link = mNextInBucket;
         break;
      }
   }
   mNextInBucket = nullptr;
}

void TCPObject::adoptSocket(Net::Socket socket)
{
   leaveTable();
   mSocket = socket;
   forgetUnadopted(socket);
   if (socket == gClosedHereSocket)
      gClosedHereSocket = Net::NoSocket;
   enterTable();
}

void TCPObject::dropSocket()
{
   if (mSocket == Net::NoSocket)
      return;
   Net::closeOutgoingConnection(mSocket);
   leaveTable();
   mSocket = Net::NoSocket;
}

void TCPObject::flushPartialLine()
{
   if (mLines.takePartialLine())
      onLine(mLines.line());
}

bool TCPObject::connect(const char* address)
{
   dropSocket();
   mLines.clear();
   adoptSocket(Net::beginConnect(address));
   return mSocket != Net::NoSocket;
}

bool TCPObject::listen(U16 port)
{
   dropSocket();
   mLines.clear();
   adoptSocket(Net::startListening(port));
   return mSocket != Net::NoSocket;
}

S32 TCPObject::send(const void* data, U32 length)
{
   return Net::sendStream(mSocket, data, length);
}

TCPObject* TCPObject::find(Net::Socket socket)
{
   if (socket == Net::NoSocket)
      return nullptr;
   for (TCPObject* object = bucketOf(socket); object; object = object->mNextInBucket)
      if (object->mSocket == socket)
         return object;
   return nullptr;
}

void TCPObject::closeHere()
{
   const Net::Socket socket = mSocket;
   dropSocket();
   gClosedHereSocket = socket;
}

void TCPObject::refuseLongLine()
{
   Con::printWarning("TCPObject: a line longer than %u bytes; connection closed.", LineSplitter::MaxPartialLine);
   closeHere();
   mLines.clear();
   Con::callScriptMethod(this, 1, "onDisconnect");
}

U32 TCPObject::onReceive(const U8* data, U32 length)
{
   return splitOneLine(
      mLines, data, length, [this](const char* line) { onLine(line); }, [this] { refuseLongLine(); });
}

void TCPObject::onLine(const char* line)
{
   // Called for every line: the method name is looked up once.
   static const StringEntry method = StringTable::intern("onLine");
   // Without a script callback there is nothing to run (TCP objects have no
   // components to offer the call to).
   Namespace* space = getNamespace();
   if (space && !space->findEntry(method))
      return;
   const char* argv[3] = {method, nullptr, line};
   Con::executeInterned(this, 3, argv);
}

void TCPObject::onDNSResolved()
{
   Con::callScriptMethod(this, 1, "onDNSResolved");
}

void TCPObject::onDNSFailed()
{
   Con::callScriptMethod(this, 1, "onDNSFailed");
}

void TCPObject::onConnected()
{
   Con::callScriptMethod(this, 1, "onConnected");
}

void TCPObject::onConnectFailed()
{
   Con::callScriptMethod(this, 1, "onConnectFailed");
}

void TCPObject::onConnectRequest(const TransportAddress& peer, Net::Socket socket)
{
   char address[Net::AddressTextSize];
   Net::formatAddress(peer, address);
   char tag[16];
   std::snprintf(tag, sizeof(tag), "%d", socket);
   Con::callScriptMethod(this, 3, "onConnectRequest", address, tag);
}

void TCPObject::onDisconnect()
{
   flushPartialLine();
   Con::callScriptMethod(this, 1, "onDisconnect");
}

void TCPObject::handleReceiveEvent(const PlatformEvent& event)
{
   const Net::Socket socket = Net::Socket(receivedSocket(event));
   U32 length = receivedLength(event);
   TCPObject* object = find(socket);
   if (!object)
   {
      if (socket != gClosedHereSocket)
         Con::printNormal("Got bad connected receive event.");
      return;
   }
   const U8* data = receivedData(event);
   // A script run by a line may delete the object or close its socket; the
   // rest of the bytes then has no owner and is dropped.
   DeferredDestructionScope deferDeletion;
   while (length)
   {
      const U32 consumed = object->onReceive(data, length);
      data += consumed;
      length -= consumed;
      if (!consumed || !object->isRegistered() || object->mSocket != socket)
         break;
   }
}

void TCPObject::handleAcceptEvent(const PlatformEvent& event)
{
   const SocketAcceptEvent accepted = SocketAcceptEvent::fromRecord(event);
   const Net::Socket socket = Net::Socket(accepted.acceptedSocket);
   // Offered or not (the listener may be gone), it is nobody's until taken over.
   forgetUnadopted(socket);
   gUnadopted.push_back(socket);
   DeferredDestructionScope deferDeletion;
   if (TCPObject* listener = find(Net::Socket(accepted.listeningSocket)))
      listener->onConnectRequest(accepted.peer, socket);
}

void TCPObject::handleStateEvent(const PlatformEvent& event)
{
   const SocketStateEvent change = SocketStateEvent::fromRecord(event);
   const Net::Socket socket = Net::Socket(change.socket);
   TCPObject* object = find(socket);
   if (!object)
   {
      // A caller nobody took over: nothing more can come of it. A stale
      // notice closes nothing (gUnadopted).
      if (change.state == SocketDisconnected && forgetUnadopted(socket))
         Net::closeOutgoingConnection(socket);
      return;
   }
   DeferredDestructionScope deferDeletion;
   switch (change.state)
   {
   case SocketNameResolved:
      object->onDNSResolved();
      break;
   case SocketNameLookupFailed:
      // The attempt is over and its socket is no use (the layer closed one
      // whose name was not found): it goes now, while its number is still
      // this one's, so a later connect or disconnect can't close a socket
      // that reused the number.
      object->dropSocket();
      object->onDNSFailed();
      break;
   case SocketConnected:
      object->onConnected();
      break;
   case SocketConnectFailed:
      object->dropSocket();
      object->onConnectFailed();
      break;
   case SocketDisconnected:
      object->onDisconnect();
      // The peer is gone: the socket goes too, the object stays for the
      // script (unless the callback already moved it to another socket).
      if (object->mSocket == socket)
         object->dropSocket();
      break;
   default:
      break;
   }
}
