// The connect request a client sends once the server's challenge gave it the
// digest of its address and sequence, written as a peer writes it: for tests
// and benchmarks that join a server without a client of their own.
#pragma once

#include "platform/types.h"

class BitStream;
class DemoNetInterface;
struct TransportAddress;

// Type, sequence, the server's digest for (digestFor, sequence), the class
// name, then a game connection's own request with one connect argument.
void writeConnectRequest(BitStream& stream, DemoNetInterface& server, const TransportAddress& digestFor, U32 sequence,
                         const char* className, const char* argument);
