// Profiler zones. Engine code marks hot paths with PROFILE_SCOPE(Name), or with
// PROFILE_START(Name) ... PROFILE_END() pairs; Name is a plain identifier that
// also serves as the zone's name. Until the profiler exists the marks cost nothing.
#pragma once

#define PROFILE_START(name) ((void)0)
#define PROFILE_END() ((void)0)
#define PROFILE_SCOPE(name) ((void)0)
