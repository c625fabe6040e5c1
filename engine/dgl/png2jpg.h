// Converting a PNG into the JPEG pair the texture manager merges back into
// one image: the colour as a JPEG and, for an image with alpha, the alpha as
// a grey JPEG beside it.
#pragma once

#include "platform/types.h"

#include <string>

// The name up to its first ".png" with the suffix in its place (".jpg" or
// ".alpha.jpg"); a name without ".png" gets the suffix appended.
std::string jpegNameFor(const char* pngName, const char* suffix);

// Sets the JPEG quality, reads the PNG and writes the JPEGs where the
// script's names read and write, printing each step and problem. 0 on success and
// for a PNG that isn't 24 or 32 bits, -1 when a file can't be read or
// written. After an image with alpha the quality stays 60.
S32 convertPngToJpeg(const char* pngName, S32 quality);
