// AudioDataBlockPtr<T>: a field that points to an audio datablock of class T
// (descriptions, profiles, environments); a safe pointer, so a field whose
// datablock is deleted reads as null instead of dangling.
#pragma once

#include "console/objects/simDataBlockPtr.h"

template <class T>
using AudioDataBlockPtr = SimDataBlockPtr<T>;
