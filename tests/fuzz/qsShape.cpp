// Fuzz target: ".qsf" shape files of any version, read as the resource
// manager's create function reads them. An accepted shape is walked along
// every index it holds; an instance of it, without materials, plays every
// sequence at its start, middle and end and through a transition, animates
// every level and draws them through a GL table that only records.
#include "fuzzEngine.h"
#include "qsChecks.h"

#include "core/memStream.h"
#include "core/resManager.h"
#include "core/resourceRef.h"
#include "qs/qsShapeInstance.h"
#include "qs/qsThread.h"
#include "qs/support/glRecorder.h"

#include <memory>
#include <vector>

namespace
{
void drawEveryLevel(QSShapeInstance& instance, GLRecorder& gl)
{
   for (S32 level = -1; level <= instance.getNumDetails(); ++level)
   {
      instance.setCurrentDetail(level, 0.5f);
      instance.animate();
      instance.render();
      instance.renderDetail(level, 0.0f, nullptr);
      gl.calls.clear();
   }
}

void exerciseInstance(const ResourceRef& resource)
{
   GLRecorder gl;
   gGLCapabilities.extCompiledVertexArray = true;
   QSShapeInstance instance(resource, false);
   drawEveryLevel(instance, gl);
   QSThread* thread = instance.addThread();
   QSThread* blend = instance.addThread();
   if (!thread)
      return;
   const S32 sequences = S32(instance.getShape()->mSequences.count());
   for (S32 s = 0; s < sequences; ++s)
   {
      for (F32 position : {0.0f, 0.5f, 1.0f})
      {
         instance.setSequence(thread, s, position);
         instance.setSequence(blend, sequences - 1 - s, 1.0f - position);
         instance.animateSubtrees(true);
      }
      instance.transitionToSequence(thread, (s + 1) % sequences, 0.25f, 0.5f, true);
      instance.advanceTime(0.2f, thread);
      drawEveryLevel(instance, gl);
      instance.advanceTime(0.5f, thread);
      instance.animateSubtrees(false);
   }
   instance.destroyThread(blend);
   drawEveryLevel(instance, gl);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   std::unique_ptr<QSShape> shape(new QSShape);
   if (shape->read(stream))
   {
      QsChecks::walkShape(*shape);
      Fuzz::writeScratchFile("input.qsf", data, size);
      {
         ResourceRef resource(ResManager::loadResource(Fuzz::scratchPath("input.qsf").c_str()));
         if (resource.as<QSShape>())
            exerciseInstance(resource);
         // The next input is read anew, not found loaded.
         resource.release(true);
      }
      Fuzz::removeScratchFile("input.qsf");
   }
   Fuzz::endInput();
   return 0;
}
