// The four console types of audio datablock fields: a field names its
// datablock by name or id, and reads back as the id ("" for none).
#include "audio/audioDataBlockPtr.h"
#include "audio/audioDescription.h"
#include "audio/audioEnvironment.h"
#include "audio/audioProfile.h"

namespace
{
#define DECLARE_AUDIO_POINTER_TYPE(Registered, Class)                                                            \
   class ConsoleType##Registered final : public SimDataBlockPtrType<Class>                                       \
   {                                                                                                             \
   public:                                                                                                       \
      ConsoleType##Registered() : SimDataBlockPtrType(Registered, #Registered, #Class) {}                        \
   };                                                                                                            \
   ConsoleType##Registered g##Registered

DECLARE_AUDIO_POINTER_TYPE(TypeAudioEnvironmentPtr, AudioEnvironment);
DECLARE_AUDIO_POINTER_TYPE(TypeAudioSampleEnvironmentPtr, AudioSampleEnvironment);
DECLARE_AUDIO_POINTER_TYPE(TypeAudioDescriptionPtr, AudioDescription);
DECLARE_AUDIO_POINTER_TYPE(TypeAudioProfilePtr, AudioProfile);

#undef DECLARE_AUDIO_POINTER_TYPE
} // namespace
