// What the parts of the socket layer on Linux share: error codes from errno,
// sockaddr conversions, binding to the preferred address, the journal's view
// of socket results, and the host-name look-ups that run on a worker thread.
#pragma once

#include "platform/platformNet.h"

#include <netinet/in.h>

namespace NetInternal
{
// The layer's code for an errno value.
S32 errorCode(int error);
// A socket-level option; the layer's code.
S32 setSocketOption(int socket, int name, int value);

TransportAddress addressOf(const sockaddr_in& from);
sockaddr_in socketAddressOf(const TransportAddress& address);

// Binds to the scope's preferred address (Net::BindScope) when it is a
// dotted address, else to every interface or, for Net::AdminInterface, to
// 127.0.0.1, saying which; listening stream sockets may rebind at once.
S32 bindSocket(int socket, S32 port, Net::BindScope scope = Net::EveryInterface);

// While a journal plays back, socket results come from it instead of the
// network: the recorded one, or fallback when the journal has none left.
bool isJournalPlaying();
S32 recordedResult(S32 fallback);
// Writes a live result into the journal while one is recorded.
void recordResult(S32 result);

// Address texts. skipIpxPrefix moves past "ipx:" when the text starts so.
// splitHostAndPort skips "ip:" and parts the rest at its first ':' (port
// 28000 when none is given); false for text that doesn't fit.
bool skipIpxPrefix(const char*& text);
bool splitHostAndPort(const char* text, char (&host)[Net::AddressTextSize], U16& port);
bool isBroadcastHost(const char* host);
// The blocking look-up through the current resolver.
bool resolveHost(const char* host, U32& address);

// Look-ups of host names for connecting sockets, one at a time on a worker
// thread. Main thread only, except where said.
void beginLookup(Net::Socket socket, const char* host, U16 port);
// Forgets the socket's look-up: its result, even one under way, is dropped.
void cancelLookup(Net::Socket socket);
void cancelAllLookups();
// Hands every finished look-up still wanted to its socket.
typedef void (*LookupDone)(Net::Socket socket, bool found, U32 address, U16 port);
void takeFinishedLookups(LookupDone done);

// Closes every TCP socket of the layer at shut-down.
void closeAllStreamSockets();
} // namespace NetInternal
