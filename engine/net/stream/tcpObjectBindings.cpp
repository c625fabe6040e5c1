// The script methods of TCPObject.
#include "console/scriptBinding.h"
#include "net/stream/tcpObject.h"

#include <cstring>

// Hands script text to a TCP object's socket calls and ignores what connect, listen and send
// return.
SCRIPT_METHOD(TCPObject, connect, void, 3, 3, "(addr) Connect to the given address (\"host:port\").")
{
   object->connect(args.text(0));
}

SCRIPT_METHOD(TCPObject, listen, void, 3, 3, "(port) Start listening on the specified port for connections.")
{
   object->listen(U16(args.getInt(0)));
}

SCRIPT_METHOD(TCPObject, send, void, 3, 0, "(...) Send each argument's text, in order, with nothing between them.")
{
   for (S32 i = 0; i < args.count(); ++i)
   {
      const char* text = args.text(i);
      // The terminating zero is not counted: arguments "ab" and "c" go out as 2 bytes and then 1,
      // with no line end added.
      object->send(text, U32(std::strlen(text)));
   }
}

SCRIPT_METHOD(TCPObject, disconnect, void, 2, 2, "() Close the connection.")
{
   object->dropSocket();
}
