// The socket layer: the program's only way to the network. One UDP socket
// whose datagrams are polled once per frame, and TCP sockets whose activity
// and host-name look-ups are polled once per platform step; both become
// platform events. Results that depend on the outside world (listening,
// connecting, stream sends) go into the journal, so a recorded run replays
// without a network.
#pragma once

#include "platform/transportAddress.h"
#include "platform/types.h"

namespace Net
{
// What the operations return.
enum Error : S32
{
   NoError = 0,
   WouldBlock = 3,
   InvalidSocket = 4,
   UnknownError = 5
};

// A TCP socket as its owners hold it; -1 is none.
typedef S32 Socket;
const Socket NoSocket = -1;

const U16 DefaultPort = 28000;
// Where a socket binds. What is meant to be reached from other machines
// (the game's port, TCP objects' listeners) binds to
// "$Pref::Net::BindAddress", every interface when that names no address; the
// services that run commands from outside (the remote console, the script
// debugger) bind to "$Pref::Net::AdminBindAddress", 127.0.0.1 when that names
// no address.
enum BindScope
{
   EveryInterface,
   AdminInterface
};

// Address texts, terminator included.
const U32 AddressTextSize = 256;
// The most bytes each TCP poll takes from one socket: what a frame hands to
// the socket's owner. The rest waits in the system's buffers.
const U32 MaxReceivePerPoll = 16 * 1024;

// Library start-up and shut-down. Shut-down cancels the look-ups still
// pending and closes every socket.
bool init();
void shutdown();

// The datagram socket. openPort closes the open one, then opens the port
// (0: one the system picks); true when a datagram socket is open.
bool openPort(S32 port);
// The datagram poll of each frame: every waiting datagram becomes an event.
void process();
// Sends from the datagram socket; 0 and nothing sent while a journal plays.
S32 sendDatagram(const TransportAddress& address, const void* data, U32 length);

// Address texts: "ip:" (optional) host[:port], where the host is a dotted
// address, "broadcast" or a name looked up at once; "ipx:" network:node[:port]
// in hexadecimal, or "ipx:broadcast[:port]". The port defaults to 28000.
bool parseAddress(const char* text, TransportAddress& address);
// At most size - 1 characters.
void formatAddress(const TransportAddress& address, char* text, U32 size = AddressTextSize);
bool sameAddress(const TransportAddress& a, const TransportAddress& b);
// One host whatever the ports: TransportAddress::hostKey of both agrees.
bool sameHost(const TransportAddress& a, const TransportAddress& b);

// Host-name look-ups: the IPv4 address (network order) of the first answer.
// Called on the main thread (parseAddress) and on the look-up worker.
typedef bool (*HostResolver)(const char* host, U32& address);
// Replaces the resolver (null: the system's); returns the one replaced.
HostResolver setHostResolver(HostResolver resolver);

// TCP, reported through events. The layer acts only on sockets it opened
// itself: any other number gives InvalidSocket and touches nothing.
Socket startListening(U16 port);
// Connects to a dotted address or a host name; state events follow.
Socket beginConnect(const char* address);
// The TCP poll of each platform step.
void processStreamSockets();

// TCP, driven by the owner.
Socket createStreamSocket();
S32 setSocketBlocking(Socket socket, bool blocking);
S32 bindToPort(Socket socket, U16 port, BindScope scope = EveryInterface);
S32 listenOn(Socket socket, S32 backlog);
S32 setBufferSizes(Socket socket, S32 size);
S32 setBroadcast(Socket socket, bool broadcast);
// The next pending connection and its peer, or NoSocket.
Socket acceptConnection(Socket listening, TransportAddress& peer);
// Takes all the bytes or none: what the system can't take at once waits in
// the layer and leaves as the peer reads.
S32 sendOnSocket(Socket socket, const void* data, U32 length);
// sendOnSocket with its result journaled.
S32 sendStream(Socket socket, const void* data, U32 length);
// 0 with count 0 means the peer closed; WouldBlock gives count -1.
S32 receiveFromSocket(Socket socket, void* buffer, U32 size, S32& count);
S32 closeSocketHandle(Socket socket);
// Closes the socket the way a peer reads to its end: what was sent still
// goes out, then the sending side shuts and what the peer sends meanwhile is
// read and dropped until it closes too (or 10 s pass), so the system never
// answers unread input with a reset that throws the last output away.
void closeAfterSending(Socket socket);
// Drops the socket's look-up and closes it; nothing while a journal plays.
void closeOutgoingConnection(Socket socket);
} // namespace Net
