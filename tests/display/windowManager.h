// WindowManager: an openbox window manager on the display tests' Xvfb for the
// cases that must hold with one as well as without, started by the case and
// ended with it, so the other cases keep a desktop without window frames;
// and the fixture of cases run on both desktops.
#pragma once

#include "displayFixture.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

class WindowManager
{
public:
   WindowManager() = default;
   ~WindowManager();

   WindowManager(const WindowManager&) = delete;
   WindowManager& operator=(const WindowManager&) = delete;

   // Starts openbox on $DISPLAY and waits until it manages the screen; false
   // (with the reason in error()) when it is not installed or doesn't start.
   bool start();
   void stop();
   const std::string& error() const { return mError; }

private:
   pid_t mPid = -1;
   std::string mError;
};

// What a parameterised case runs under.
enum class Desktop
{
   Bare,
   Openbox
};

inline const char* desktopName(Desktop desktop)
{
   return desktop == Desktop::Bare ? "WithoutWindowManager" : "UnderOpenbox";
}

// A display case run on the desktop its parameter names: under openbox the
// case starts one of its own, and skips when openbox doesn't start.
class EachDesktopFixture : public DisplayFixture, public ::testing::WithParamInterface<Desktop>
{
protected:
   void SetUp() override;
   void TearDown() override;

   WindowManager mWindowManager;
};
