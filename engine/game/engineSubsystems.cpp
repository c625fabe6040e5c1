// Which subsystems of the engine stand behind the application's services.
#include "game/engineSubsystems.h"

#include "audio/audioLayer.h"
#include "dgl/bitmapResources.h"
#include "input/inputLayer.h"
#include "platform/actionMapServices.h"
#include "platform/applicationServices.h"
#include "platform/resourceTypes.h"
#include "sim/actionMap.h"

namespace
{
// The bitmap readers register their file types; fonts and shapes have no
// readers to register.
class EngineResourceTypes : public ResourceTypes
{
public:
   void registerBitmapTypes() override { registerBitmapResourceTypes(); }
};

// The action maps: "GlobalActionMap" and the maps pushed above it.
class EngineActionMaps : public ActionMapServices
{
public:
   void createGlobal() override { ActionMap::createGlobal(); }
   bool handleGlobalEvent(const InputEvent& event) override { return ActionMap::handleGlobalEvent(event); }
   bool handleEvent(const InputEvent& event) override { return ActionMap::handleEvent(event); }
};
} // namespace

void installEngineSubsystems(ApplicationServices& services)
{
   services.installResourceTypes(std::make_unique<EngineResourceTypes>());
   services.installInput(std::make_unique<InputLayer>());
   services.installActionMaps(std::make_unique<EngineActionMaps>());
   services.installAudio(std::make_unique<AudioLayerServices>(services));
}
