// SimpleNetObject: a ghostable object with one text, sent to every client
// that ghosts it whenever it changes and printed there.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "core/bitStream.h"
#include "net/connection/netObject.h"

#include <algorithm>
#include <cstring>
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

   void setMessage(const char* message)
   {
      mMessage.assign(message, std::min<size_t>(std::strlen(message), BitStream::MaxStringLength));
      addDirtyBits(MessageMask);
   }

   U32 writeUpdate(NetConnection* connection, U32 dirtyBits, BitStream* stream) override
   {
      stream->writeString8(mMessage.c_str());
      return 0;
   }
   ReadResult readUpdate(NetConnection* connection, BitStream* stream) override
   {
      char text[BitStream::StringBufferSize];
      stream->readString8(text);
      mMessage = text;
      Con::printNormal("Got message: %s", text);
      return ReadResult();
   }

private:
   std::string mMessage = "Hello World!";
};

DEFINE_SCRIPT_CLASS_IN_GROUPS(SimpleNetObject, 1, AbstractClassRep::NetObjectClass);

SCRIPT_METHOD(SimpleNetObject, setMessage, void, 3, 3, "(string msg) The text sent to every client.")
{
   object->setMessage(args.text(0));
}
