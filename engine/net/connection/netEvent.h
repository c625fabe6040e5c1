// NetEvent: a small message one end of a connection posts and the other end
// makes again from its class id and performs. Unguaranteed events are sent
// once; guaranteed ones are sent until delivered; guaranteed ordered ones are
// also performed in posting order. Events are shared by count: every queue
// and packet record that holds one holds a reference.
#pragma once

#include "console/objects/consoleObject.h"
#include "console/objects/simObject.h"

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
   // Errors go to the connection's error text.
   virtual void readPayload(NetConnection* connection, BitStream* stream) {}
   virtual void perform(NetConnection* connection) {}
   virtual void onSent(NetConnection* connection) {}
   virtual void onDeliveryResult(NetConnection* connection, bool delivered) {}

   S32 mRefCount = 0;
   S32 mGuaranteeType = GuaranteedOrdered;
   // On the receiving side, the connection it arrived on.
   SimId mSourceId = 0;
};
