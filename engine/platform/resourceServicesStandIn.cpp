// The resource types of fonts and shapes, until their readers come: nothing
// is registered, so such files open only as streams.
#include "platform/resourceServices.h"

void registerFontResourceType()
{
}

void registerShapeResourceType()
{
}
