// Lists kept as one text with a separator (";"-separated folders and mod
// paths), taken apart into their non-empty parts.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> splitSeparatedList(const char* list, char separator);
