// The engine's version number, which scripts read and the server query sends.
#pragma once

#include "platform/types.h"

const S32 EngineVersionNumber = 1430;
