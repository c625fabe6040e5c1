// The status codes that files and streams share, so a stream can take its
// file's status as it is. The names are what scripts see of a stream.
#pragma once

struct IOStatus
{
   enum Status
   {
      Ok = 0,
      IOError = 1,
      EOS = 2,
      IllegalCall = 3,
      Closed = 4,
      UnknownError = 5,
   };
};
