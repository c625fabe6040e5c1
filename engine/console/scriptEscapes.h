// The escape sequences of script string literals: decoding them when a script
// is read, and writing any text back out as the body of a literal or as a
// bare word.
#pragma once

#include <string>

// Replaces the escape sequences of text in place (the text only shrinks).
// False on a malformed sequence ("\x" without two hexadecimal digits, "\c"
// followed by anything but a digit, 'r', 'p' or 'o'); the text then ends
// with what was decoded before it.
bool decodeEscapes(char* text);

// source with every byte that a literal cannot hold as it is written as an
// escape sequence, so that decodeEscapes gives source back (except for a
// text that starts with byte 1, which reads back as bytes 2 and 1).
std::string encodeEscapes(const char* source);

// The name as a bare word when the scanner reads that word back as the same
// name (a letter or '_', then letters, digits and '_', and no keyword or
// operator word), else as a double-quoted literal of encodeEscapes(name).
std::string scriptWordOrLiteral(const char* name);
