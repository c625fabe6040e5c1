// SimpleMessageEvent's text: written into the packet, read back at the other
// end and printed there with the connection's id.
#include "net/connection/simpleMessageEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"

DEFINE_NET_EVENT_CLASS(SimpleMessageEvent, AbstractClassRep::NetAnyDirection);

void SimpleMessageEvent::writePayload(NetConnection* connection, BitStream* stream)
{
   stream->writeString8(mText.c_str());
}

ReadResult SimpleMessageEvent::readPayload(NetConnection* connection, BitStream* stream)
{
   char text[BitStream::StringBufferSize];
   stream->readString8(text);
   mText = text;
   return ReadResult();
}

ReadResult SimpleMessageEvent::perform(NetConnection* connection)
{
   Con::printNormal("RMSG %d  %s", S32(connection->getId()), mText.c_str());
   return ReadResult();
}
