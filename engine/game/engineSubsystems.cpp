// Which subsystems of the engine stand behind the application's services.
#include "game/engineSubsystems.h"

#include "audio/audioLayer.h"
#include "dgl/bitmapResources.h"
#include "input/inputLayer.h"
#include "platform/applicationServices.h"
#include "platform/resourceTypes.h"

namespace
{
// The bitmap readers register their file types; fonts and shapes have no
// readers to register.
class EngineResourceTypes : public ResourceTypes
{
public:
   void registerBitmapTypes() override { registerBitmapResourceTypes(); }
};
} // namespace

void installEngineSubsystems(ApplicationServices& services)
{
   services.installResourceTypes(std::make_unique<EngineResourceTypes>());
   services.installInput(std::make_unique<InputLayer>());
   services.installAudio(std::make_unique<AudioLayerServices>(services));
}
