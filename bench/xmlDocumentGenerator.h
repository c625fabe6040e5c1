// The document of the XML benchmarks: the same bytes for the engine's parser
// and for the libxml2 anchor, so it depends on nothing of the engine.
#pragma once

#include <cstddef>
#include <string>

// About `size` bytes of well-formed XML: nested elements with attributes,
// text with the named entities, UTF-8 characters and references to tab, line
// feed and carriage return (the only control bytes both readers take).
std::string generateXmlDocument(size_t size);
// The 4 MB one both benchmarks read, made once.
const std::string& benchmarkXmlDocument();

// One element with `count` distinct attributes.
std::string generateAttributeElement(size_t count);
