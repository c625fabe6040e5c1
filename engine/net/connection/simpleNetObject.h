// SimpleNetObject: a ghostable object with one text, sent to every client
// that ghosts it whenever it changes and printed there.
#pragma once

#include "net/connection/netObject.h"

#include <string>

class SimpleNetObject : public NetObject
{
   DECLARE_SCRIPT_CLASS(SimpleNetObject, NetObject);

public:
   enum
   {
      MessageMask = 1 << 0
   };

   SimpleNetObject() { setNetFlags(ScopeAlways | Ghostable); }

   // Kept to what one packet string carries.
   void setMessage(const char* message);

   U32 writeUpdate(NetConnection* connection, U32 dirtyBits, BitStream* stream) override;
   ReadResult readUpdate(NetConnection* connection, BitStream* stream) override;

private:
   std::string mMessage = "Hello World!";
};
