// TiXmlString: the text of the XML document model (names, values and texts).
// It holds any bytes, a decoded "&#x00;" included, is never cut, and grows
// geometrically as it is appended to.
#pragma once

#include <string>

using TiXmlString = std::string;
