// The level's space station, written by the sample game's media tool.
#pragma once

#include <string>

// The station's shape file: its hub, its ring and the sequence "turn".
std::string exampleStationShape();
