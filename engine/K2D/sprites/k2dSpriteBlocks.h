// The pieces every sprite stream block shares: the tag and version header with
// its messages, and the checked reads of flags and length-prefixed names. A
// block from a file is read whole into locals with these before anything of
// it is applied.
#pragma once

#include "core/stream.h"
#include "platform/types.h"

// Reads the tag and the version, then tests the tag ("<class>::loadStream() -
// Invalid Stream Header ID!") and the version against oldest..newest
// ("<class>::loadStream() - Could not find handler for Version %d!").
bool k2dReadBlockHeader(Stream& stream, U32 tag, U32 oldest, U32 newest, const char* className, U32& version);
// "<class>::saveStream() - Couldn't Save Stream Header/Version!" on failure.
bool k2dWriteBlockHeader(Stream& stream, U32 tag, U32 version, const char* className);
// "<class>::loadStream() - Invalid stream contents!"; always false.
bool k2dRefuseBlock(const char* className);

bool k2dReadBlockFlag(Stream& stream, bool& flag);
// A U8 length and that many bytes, which must all be in the stream.
bool k2dReadBlockName(Stream& stream, char (&name)[256]);
