// libjpeg's error handling as the engine's coders use it: a library error
// keeps its message and jumps back to the coder's setjmp, which cleans up and
// fails; warnings stay silent.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

struct JpegErrorTrap
{
   // First, so the library's pointer to it is a pointer to the trap.
   jpeg_error_mgr manager;
   std::jmp_buf jump;
   char message[JMSG_LENGTH_MAX];
};

// Sets the trap up and hands out what the coder's structure points its
// error manager at.
jpeg_error_mgr* installJpegErrorTrap(JpegErrorTrap& trap);
