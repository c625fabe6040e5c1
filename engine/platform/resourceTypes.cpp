// The resource types of a program without bitmap, font and shape readers.
#include "platform/resourceTypes.h"

ResourceTypes::~ResourceTypes() = default;

void ResourceTypes::registerBitmapTypes()
{
}

void ResourceTypes::registerFontType()
{
}

void ResourceTypes::registerShapeType()
{
}
