// NetEvent: a small message one end of a connection posts and the other end
// makes again from its class id and performs. Unguaranteed events are sent
// once; guaranteed ones are sent until delivered; guaranteed ordered ones are
// also performed in posting order. Events are shared by count: every queue
// and packet record that holds one holds a reference.
#pragma once

#include "console/objects/consoleObject.h"
#include "console/objects/simObject.h"
#include "net/connection/readResult.h"

class BitStream;
class NetConnection;

class NetEvent : public ConsoleObject
{
   DECLARE_SCRIPT_CLASS(NetEvent, ConsoleObject);

public:
   enum GuaranteeType : S32
   {
      GuaranteedOrdered = 0,
      Guaranteed = 1,
      Unguaranteed = 2
   };

   NetEvent() = default;
   ~NetEvent() override = default;

   void incRef() { ++mRefCount; }
   // Destroys the event when the last reference goes.
   void decRef()
   {
      if (--mRefCount <= 0)
         delete this;
   }

   virtual void writePayload(NetConnection* connection, BitStream* stream) {}
   // Reads what writePayload wrote. A read past the stream's end needs no
   // error of its own: the connection takes it for an invalid packet.
   virtual ReadResult readPayload(NetConnection* connection, BitStream* stream) { return ReadResult(); }
   // Performed while its packet is read; an error ends the packet there and
   // then the connection.
   virtual ReadResult perform(NetConnection* connection) { return ReadResult(); }
   virtual void onSent(NetConnection* connection) {}
   virtual void onDeliveryResult(NetConnection* connection, bool delivered) {}
   // About the memory the event holds while it waits in a queue, counted
   // against its connection's bound; what it read must be counted by then.
   virtual U32 heldBytes() const { return BaseHeldBytes; }

   // An event and its place in a queue.
   static const U32 BaseHeldBytes = 64;

   S32 mRefCount = 0;
   S32 mGuaranteeType = GuaranteedOrdered;
   // On the receiving side, the connection it arrived on.
   SimId mSourceId = 0;
};
