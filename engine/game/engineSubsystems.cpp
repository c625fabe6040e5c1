// Which subsystems of the engine stand behind the application's services.
#include "game/engineSubsystems.h"

#include "audio/audioLayer.h"
#include "console/console.h"
#include "dgl/bitmapResources.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "input/actionMap.h"
#include "input/inputLayer.h"
#include "net/query/serverQuery.h"
#include "net/remote/telnetConsole.h"
#include "net/remote/telnetDebugger.h"
#include "net/stream/tcpObject.h"
#include "platform/actionMapServices.h"
#include "platform/applicationServices.h"
#include "platform/netServices.h"
#include "platform/resourceTypes.h"
#include "platform/textureServices.h"
#include "qs/qsShape.h"

namespace
{
// The bitmap readers, the font cache and the shape reader register their
// file types.
class EngineResourceTypes : public ResourceTypes
{
public:
   void registerBitmapTypes() override { registerBitmapResourceTypes(); }
   void registerFontType() override { registerFontResourceType(); }
   void registerShapeType() override { registerShapeResourceType(); }
};

// The action maps: "GlobalActionMap" and the maps pushed above it.
class EngineActionMaps : public ActionMapServices
{
public:
   void createGlobal() override { ActionMap::createGlobal(); }
   bool handleGlobalEvent(const InputEvent& event) override { return ActionMap::handleGlobalEvent(event); }
   bool handleEvent(const InputEvent& event) override { return ActionMap::handleEvent(event); }
};

// The texture manager, counting its texels in "$Video::numTexelsLoaded".
class EngineTextures : public TextureServices
{
public:
   void create() override
   {
      TextureManager::setTexelCounter(&mTexelsLoaded);
      TextureManager::create();
   }
   void preDestroy() override { TextureManager::preDestroy(); }
   void destroy() override
   {
      TextureManager::destroy();
      TextureManager::setTexelCounter(nullptr);
   }
   void zombify() override { TextureManager::zombify(); }
   void resurrect() override { TextureManager::resurrect(); }
};
// Networking: the one datagram interface with its connect handshake and the
// server query; the net string table is always there; the TCP objects, the
// remote console and the script debugger.
class EngineNet : public NetServices
{
public:
   EngineNet() { setNetInterface(&mInterface); }

   void createTelnetConsole() override { ::createTelnetConsole(); }
   void destroyTelnetConsole() override { ::destroyTelnetConsole(); }
   void pollTelnetConsole() override
   {
      if (TelnetConsole* console = TelnetConsole::instance())
         console->pollConnections();
   }
   void createTelnetDebugger() override { ::createTelnetDebugger(); }
   void destroyTelnetDebugger() override { ::destroyTelnetDebugger(); }
   void pollTelnetDebugger() override
   {
      if (TelnetDebugger* debugger = TelnetDebugger::instance())
         debugger->pollConnection();
   }
   void handleSocketAccept(const PlatformEvent& event) override { TCPObject::handleAcceptEvent(event); }
   void handleSocketReceive(const PlatformEvent& event) override { TCPObject::handleReceiveEvent(event); }
   void handleSocketState(const PlatformEvent& event) override { TCPObject::handleStateEvent(event); }

private:
   QueryNetInterface mInterface;
};
} // namespace

void installEngineSubsystems(ApplicationServices& services)
{
   services.installResourceTypes(std::make_unique<EngineResourceTypes>());
   services.installTextures(std::make_unique<EngineTextures>());
   services.installInput(std::make_unique<InputLayer>());
   services.installActionMaps(std::make_unique<EngineActionMaps>());
   services.installAudio(std::make_unique<AudioLayerServices>(services));
   services.installNet(std::make_unique<EngineNet>());
   // A finished CD track is told to the scripts.
   services.audio().redBook().setCallbackHandler(
      [](const char* type) { Con::callScriptFunction(2, "RedBookCallback", type); });
}
