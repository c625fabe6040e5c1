// Keeps Mesa's GL libraries and its driver loaded for the rest of the test
// binary once a context made them load: LeakSanitizer names the blocks Mesa
// keeps by the library that made them, which it can no longer do for a
// library closed before the check at exit (lsan.supp then can't match).
#pragma once

void pinLoadedGLDrivers();
