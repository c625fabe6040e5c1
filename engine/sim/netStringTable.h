// The net string table: texts the network layer sends by id. Tagged string
// literals of scripts register their text here the first time they run.
#pragma once

#include "platform/types.h"

// The id of the text, added with one reference or given one more.
U32 addNetString(const char* text);
// The text of an id, or null; its reference count (0 for an unknown id).
const char* netStringText(U32 id);
U32 netStringReferences(U32 id);
