// SimpleNetObject's text: cut to a packet string, marked dirty when it changes,
// written to each ghost and printed where it arrives.
#include "net/connection/simpleNetObject.h"

#include "console/console.h"
#include "core/bitStream.h"

#include <algorithm>
#include <cstring>

DEFINE_SCRIPT_CLASS_IN_GROUPS(SimpleNetObject, 1, AbstractClassRep::NetObjectClass);

void SimpleNetObject::setMessage(const char* message)
{
   mMessage.assign(message, std::min<size_t>(std::strlen(message), BitStream::MaxStringLength));
   addDirtyBits(MessageMask);
}

U32 SimpleNetObject::writeUpdate(NetConnection* connection, U32 dirtyBits, BitStream* stream)
{
   stream->writeString8(mMessage.c_str());
   return 0;
}

ReadResult SimpleNetObject::readUpdate(NetConnection* connection, BitStream* stream)
{
   char text[BitStream::StringBufferSize];
   stream->readString8(text);
   mMessage = text;
   Con::printNormal("Got message: %s", text);
   return ReadResult();
}
