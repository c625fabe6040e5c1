// The connect request of a client that holds its challenge's digest.
#include "support/connectRequest.h"

#include "core/bitStream.h"
#include "net/connection/netInterface.h"
#include "net/game/gameConnection.h"

// Takes the digest straight from the server object, so no challenge has to be exchanged first. A
// temporary GameConnection writes the end of the message, which keeps the argument format in step
// with the one real connections write.
void writeConnectRequest(BitStream& stream, DemoNetInterface& server, const TransportAddress& digestFor, U32 sequence,
                         const char* className, const char* argument)
{
   U32 digest[4];
   server.computeChallengeDigest(digestFor, sequence, digest);
   stream.write(U8(DemoNetInterface::ConnectRequest));
   stream.write(sequence);
   for (U32 word : digest)
      stream.write(word);
   stream.writeString8(className);
   GameConnection request;
   request.setConnectArgs(1, &argument);
   request.writeConnectRequest(stream);
}
