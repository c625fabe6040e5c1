// Shared by the XML tests: a short text form of a tree to compare against,
// the bytes the writer gives for a node, and a stream that collects them.
#pragma once

#include "core/stream.h"
#include "persistence/tinyxml.h"

#include <string>

// One line for the whole tree: an element is its name, then {name="value"
// ...} when it has attributes and [child, ...] when it has children; a text
// is "text"; the other kinds are cdata"...", comment"...", unknown"..." and
// decl"version|encoding|standalone"; a document lists its children.
std::string dumpTree(const TiXmlNode& node);

// The document's children after parsing text, and its error code.
struct ParseResult
{
   S32 error;
   std::string tree;
};
ParseResult parseText(const std::string& text);

// What SaveFile (for a document) or PrintToStream at depth 0 writes.
std::string writtenBytes(const TiXmlNode& node);

// Collects what is written; reads what it was given. A limit makes writes
// past it fail.
class StringStream : public Stream
{
public:
   explicit StringStream(std::string data = std::string(), size_t writeLimit = std::string::npos);

   bool readRaw(U32 size, void* destination) override;
   bool writeRaw(U32 size, const void* source) override;
   bool supports(U32 capability) override;
   U32 tell() override { return U32(mPosition); }
   bool seek(U32 position) override;
   U32 totalSize() override { return U32(mData.size()); }

   const std::string& data() const { return mData; }

private:
   std::string mData;
   size_t mPosition = 0;
   size_t mWriteLimit;
};
