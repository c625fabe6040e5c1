// The checkout's and the build's paths, given by the build to this file alone.
#include "support/buildPaths.h"

namespace buildPaths
{
const std::string& sourceDir()
{
   static const std::string path = KORVAL_SOURCE_DIR;
   return path;
}

const std::string& binaryDir()
{
   static const std::string path = KORVAL_BINARY_DIR;
   return path;
}

const std::string& korvalExecutable()
{
   static const std::string path = KORVAL_EXECUTABLE;
   return path;
}

const std::string& netPeerExecutable()
{
   static const std::string path = binaryDir() + "/korval_net_peer";
   return path;
}

const std::string& fontconfigFile()
{
   static const std::string path = KORVAL_FONTCONFIG_FILE;
   return path;
}
} // namespace buildPaths
