// The sets a nested walk stands inside, outermost first. Writers that descend
// into members keep one, so a set that lists itself, or lists a set that
// lists it, is not entered again and the walk ends.
#pragma once

#include "core/tVector.h"

class SimObject;

class ContainerPath
{
public:
   bool contains(const SimObject* container) const { return mPath.findIndex(const_cast<SimObject*>(container)) >= 0; }

   // Enters the container for its lifetime, unless the path holds it already.
   class Step
   {
   public:
      Step(ContainerPath& path, SimObject* container);
      ~Step();
      Step(const Step&) = delete;
      Step& operator=(const Step&) = delete;

      bool entered() const { return mEntered; }

   private:
      ContainerPath& mPath;
      bool mEntered;
   };

private:
   Vector<SimObject*> mPath;
};
