// The listening socket of a service that runs commands from outside (the
// remote console, the script debugger): bound to 127.0.0.1 unless
// "$Pref::Net::AdminBindAddress" names another address, non-blocking, and waking
// the frame loop's wait when a caller comes.
#pragma once

#include "platform/platformNet.h"

// NoSocket for port 0 or -1, or when the port can't be opened.
Net::Socket openRemoteListener(S32 port);
// Closes it and sets it to NoSocket.
void closeRemoteListener(Net::Socket& listener);
