// Taking apart a chain of filter streams: each filter's source is taken, the
// filter detached and deleted, down to the first stream that is not a filter.
#pragma once

class Stream;

// Deletes every filter of the chain that starts at `top` and returns the
// innermost stream, which the caller still owns (or doesn't). A plain stream
// is returned as it is.
Stream* takeApartFilterChain(Stream* top);
