// ReadResult: what reading a received packet, or one part of it, came to:
// read whole, or an error whose text the connection ends on ("Invalid
// packet." for one that breaks the rules). Each reader of a packet's parts
// (events, ghosts, control messages, downloads) returns one, and its caller
// stops at the first error; the packet's reader hands that to the connection.
#pragma once

#include <string>

class [[nodiscard]] ReadResult
{
public:
   // Read whole.
   ReadResult() = default;
   // An error with this text; an empty text is no error. The text is kept to
   // its first 255 characters.
   static ReadResult error(const char* text);
   static ReadResult invalidPacket() { return error("Invalid packet."); }

   bool failed() const { return !mError.empty(); }
   // "" when read whole.
   const char* errorText() const { return mError.c_str(); }

private:
   std::string mError;
};
