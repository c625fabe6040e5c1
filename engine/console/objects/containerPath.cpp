// Entering and leaving the containers of a nested walk.
#include "console/objects/containerPath.h"

ContainerPath::Step::Step(ContainerPath& path, SimObject* container)
   : mPath(path), mEntered(!path.contains(container))
{
   if (mEntered)
      mPath.mPath.pushBack(container);
}

ContainerPath::Step::~Step()
{
   if (mEntered)
      mPath.mPath.popBack();
}
