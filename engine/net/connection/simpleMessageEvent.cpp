// SimpleMessageEvent: one text carried to the other end of a connection and
// printed there, and "msg", which sends one.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "core/bitStream.h"
#include "net/connection/netConnection.h"
#include "net/connection/netEvent.h"

#include <string>

class SimpleMessageEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(SimpleMessageEvent, NetEvent);

public:
   SimpleMessageEvent() = default;
   explicit SimpleMessageEvent(const char* text) : mText(text) {}

   void writePayload(NetConnection* connection, BitStream* stream) override { stream->writeString8(mText.c_str()); }
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override
   {
      char text[BitStream::StringBufferSize];
      stream->readString8(text);
      mText = text;
      return ReadResult();
   }
   ReadResult perform(NetConnection* connection) override
   {
      Con::printNormal("RMSG %d  %s", S32(connection->getId()), mText.c_str());
      return ReadResult();
   }

private:
   std::string mText;
};

DEFINE_NET_EVENT_CLASS(SimpleMessageEvent, AbstractClassRep::NetAnyDirection);

SCRIPT_FUNCTION(msg, void, 3, 3, "(NetConnection id, string message) Sends the message to the connection's peer.")
{
   if (NetConnection* connection = args.findObject<NetConnection>(0))
      connection->queueEvent(new SimpleMessageEvent(args.text(1)));
}
