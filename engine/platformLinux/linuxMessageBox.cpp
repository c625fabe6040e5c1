// Message boxes in their unattended form: title and text go to stderr and the
// box takes its default answer. Used while there is no display to show them on
// (and always with KORVAL_HEADLESS=1), so a run without a person never waits.
#include "platform/platform.h"

#include <cstdio>

namespace
{
void printBox(const char* title, const char* text)
{
   std::fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
   std::fflush(stderr);
}
} // namespace

namespace Platform
{
void alertInfo(const char* title, const char* text) { printBox(title, text); }

bool askRetry(const char* title, const char* text)
{
   printBox(title, text);
   return false;
}

bool alertConfirm(const char* title, const char* text)
{
   printBox(title, text);
   return false;
}
} // namespace Platform
