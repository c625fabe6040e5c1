// The OpenGL debug modes: outline draws every filled primitive as its edges
// and clears the buffers after each swap; metrics counts draw calls and
// triangles per bucket of the capability record. Each points a few call
// pointers of the binding at its wrappers; the two exclude each other.
#pragma once

namespace GLDebugModes
{
// Nothing happens when the mode already is as asked, or when the other mode
// is on and this one is asked on. A device start reloads the library and
// drops the wrappers while the flag stays on.
void enableOutline(bool enable);
void enableMetrics(bool enable);
bool isOutlineOn();
bool isMetricsOn();
} // namespace GLDebugModes
