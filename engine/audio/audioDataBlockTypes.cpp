// The four console types of audio datablock fields: a field names its
// datablock by name or id, and reads back as the id ("" for none).
#include "audio/audioDataBlockPtr.h"
#include "audio/audioDescription.h"
#include "audio/audioEnvironment.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptBinding.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"

namespace
{
template <class T>
class AudioDataBlockPtrType : public ConsoleBaseType
{
public:
   AudioDataBlockPtrType(S32 typeId, const char* registeredName, const char* className)
      : ConsoleBaseType(sizeof(AudioDataBlockPtr<T>), typeId, registeredName), mClassName(className)
   {
   }

   void parseValue(void* data, S32 argc, const char** argv, const EnumNameTable*, U32) override
   {
      if (argc != 1)
      {
         Con::printNormal("Cannot set multiple args to a single pointer.");
         return;
      }
      AudioDataBlockPtr<T>& field = *static_cast<AudioDataBlockPtr<T>*>(data);
      field = nullptr;
      if (!*argv[0])
         return;
      if (T* block = dynamic_cast<T*>(Sim::lookupObject(argv[0])))
         field = block;
      else
         Con::printNormal("Object '%s' is not a member of the '%s' data block class", argv[0], mClassName);
   }

   const char* formatValue(const void* data, const EnumNameTable*, U32) override
   {
      const T* block = static_cast<const AudioDataBlockPtr<T>*>(data)->get();
      if (!block)
         return "";
      char* text = Con::reserveResultText(16);
      formatString(text, 16, "%d", S32(block->getId()));
      return text;
   }

   const char* getTypeName() const override { return mClassName; }
   bool isDatablockType() const override { return true; }

private:
   const char* mClassName;
};

#define DECLARE_AUDIO_POINTER_TYPE(Registered, Class)                                                        \
   class ConsoleType##Registered final : public AudioDataBlockPtrType<Class>                                \
   {                                                                                                         \
   public:                                                                                                   \
      ConsoleType##Registered() : AudioDataBlockPtrType(Registered, #Registered, #Class) {}                 \
   };                                                                                                        \
   ConsoleType##Registered g##Registered

DECLARE_AUDIO_POINTER_TYPE(TypeAudioEnvironmentPtr, AudioEnvironment);
DECLARE_AUDIO_POINTER_TYPE(TypeAudioSampleEnvironmentPtr, AudioSampleEnvironment);
DECLARE_AUDIO_POINTER_TYPE(TypeAudioDescriptionPtr, AudioDescription);
DECLARE_AUDIO_POINTER_TYPE(TypeAudioProfilePtr, AudioProfile);

#undef DECLARE_AUDIO_POINTER_TYPE
} // namespace
