// SimpleMessageEvent: one text carried to the other end of a connection and
// printed there.
#pragma once

#include "net/connection/netEvent.h"

#include <string>

class SimpleMessageEvent : public NetEvent
{
   DECLARE_SCRIPT_CLASS(SimpleMessageEvent, NetEvent);

public:
   SimpleMessageEvent() = default;
   explicit SimpleMessageEvent(const char* text) : mText(text) {}

   void writePayload(NetConnection* connection, BitStream* stream) override;
   ReadResult readPayload(NetConnection* connection, BitStream* stream) override;
   ReadResult perform(NetConnection* connection) override;
   U32 heldBytes() const override { return BaseHeldBytes + U32(mText.size()); }

private:
   std::string mText;
};
