// TCPObject: a TCP socket for scripts. It connects to a host or listens on a
// port, sends text, and hands the peer's data to "onLine" a line at a time.
// The socket layer's events (name look-ups, connection states, accepted
// connections, received bytes) reach the object that owns the event's socket
// through a table of every object with a socket; every object is a member of
// "TCPGroup". Once the peer has closed, the socket is closed after
// "onDisconnect"; the object stays until the script deletes it.
#pragma once

#include "console/objects/simObject.h"
#include "net/stream/lineSplitter.h"
#include "platform/platformEvent.h"
#include "platform/platformNet.h"

class TCPObject : public SimObject
{
   DECLARE_SCRIPT_CLASS(TCPObject, SimObject);

public:
   TCPObject();
   ~TCPObject() override;

   // One argument adopts the socket tag handed to "onConnectRequest"; more
   // refuse creation.
   bool processArguments(S32 argc, const char** argv) override;
   bool onAdd() override;

   // Leaves the table entry of the old socket (without closing it) and takes
   // the new one.
   void adoptSocket(Net::Socket socket);
   // Closes the socket, if any, and leaves the table.
   void dropSocket();
   // Delivers the partial line held, if any, through onLine.
   void flushPartialLine();
   Net::Socket socket() const { return mSocket; }

   // Closes the socket held and starts a connect to "host:port" (a dotted
   // address or a name looked up first); false when none could start.
   bool connect(const char* address);
   // Closes the socket held and listens on the port.
   bool listen(U16 port);
   // Sends the bytes as they are; the socket layer's code.
   S32 send(const void* data, U32 length);

   // Byte processing: takes at most one line (through onLine) a call and
   // returns how many bytes it took.
   virtual U32 onReceive(const U8* data, U32 length);
   virtual void onLine(const char* line);
   virtual void onDNSResolved();
   virtual void onDNSFailed();
   virtual void onConnected();
   virtual void onConnectFailed();
   virtual void onConnectRequest(const TransportAddress& peer, Net::Socket socket);
   virtual void onDisconnect();

   // The object whose socket that is, or null.
   static TCPObject* find(Net::Socket socket);
   // The socket events of the platform event queue.
   static void handleReceiveEvent(const PlatformEvent& event);
   static void handleAcceptEvent(const PlatformEvent& event);
   static void handleStateEvent(const PlatformEvent& event);

protected:
   // A line too long to keep: the warning, the socket closed and onDisconnect.
   void refuseLongLine();
   // Closes the socket from this side; what the socket layer had already
   // read of it is dropped without a word.
   void closeHere();

   LineSplitter mLines;

private:
   void enterTable();
   void leaveTable();

   Net::Socket mSocket = Net::NoSocket;
   TCPObject* mNextInBucket = nullptr;
};
