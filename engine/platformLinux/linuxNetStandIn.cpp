// The socket layer as the program has it so far: it starts, has nothing to
// poll, and opens no port.
#include "platform/platformNet.h"

namespace Net
{
bool init()
{
   return true;
}

void shutdown()
{
}

void process()
{
}

void processStreamSockets()
{
}

bool openPort(S32)
{
   return false;
}
} // namespace Net
