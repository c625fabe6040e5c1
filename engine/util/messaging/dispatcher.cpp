// The message listener's own list of the queues it belongs to.
#include "util/messaging/dispatcher.h"

namespace Dispatcher
{
void IMessageListener::onAddToQueue(StringEntry queue)
{
   mQueues.pushBack(queue);
}

void IMessageListener::onRemoveFromQueue(StringEntry queue)
{
   for (U32 i = 0; i < mQueues.count(); ++i)
   {
      if (mQueues[i] == queue)
      {
         mQueues.eraseAt(i);
         return;
      }
   }
}
} // namespace Dispatcher
