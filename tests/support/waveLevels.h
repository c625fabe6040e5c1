// What OpenAL Soft's wave back end wrote, as loudness: the RMS of each 10 ms
// window of a 44100 Hz, 16-bit stereo file, and the runs of loud windows.
#pragma once

#include "platform/types.h"

#include <string>
#include <utility>
#include <vector>

// The RMS of each 10 ms of the first channel (the back end may write an
// extensible header: the chunks are walked).
std::vector<double> windowLevels(const std::string& path);
// Runs (first, length) of windows louder than the threshold.
std::vector<std::pair<size_t, size_t>> loudRuns(const std::vector<double>& levels, double threshold);
