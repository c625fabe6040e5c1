// Comparing secrets (passwords from peers) in time that depends only on
// their lengths, so a reply's timing tells nothing about how much of a
// password was right.
#pragma once

#include <cstddef>
#include <string>

bool sameSecret(const char* a, size_t aLength, const char* b, size_t bLength);

inline bool sameSecret(const std::string& a, const std::string& b)
{
   return sameSecret(a.data(), a.size(), b.data(), b.size());
}
