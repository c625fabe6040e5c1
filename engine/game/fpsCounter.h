// Frames per second: smooths the real and virtual frame durations and
// publishes their inverses as "$fps::real" and "$fps::virtual" about every
// 0.75 s. One state for the whole program.
#pragma once

void fpsReset();
// Once per time step; the first call resets.
void fpsUpdate();
