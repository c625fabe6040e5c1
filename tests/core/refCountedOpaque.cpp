// The one file that defines the class refCountedTest.cpp only declares, so
// that test holds Ref<OpaqueCounted> the way a file holds a handle to a class
// it does not include.
#include "core/refCounted.h"

class OpaqueCounted : public RefCounted
{
public:
   explicit OpaqueCounted(int& destroyed) : mDestroyed(destroyed) {}
   ~OpaqueCounted() override { ++mDestroyed; }

private:
   int& mDestroyed;
};

Ref<OpaqueCounted> makeOpaqueCounted(int& destroyed)
{
   return Ref<OpaqueCounted>(new OpaqueCounted(destroyed));
}

U32 opaqueReferenceCount(const Ref<OpaqueCounted>& handle)
{
   return handle->referenceCount();
}
