// The SDL back-ends of the devices that live on the desktop: the display
// connection, the clipboard and the message boxes. Each holds the shared
// SdlVideo, so SDL's video runs while any of them is installed, and each says
// it uses the display, so all go when the display is lost.
#pragma once

#include "platform/clipboard.h"
#include "platform/messageBoxes.h"
#include "platform/threads/thread.h"
#include "platformLinux/sdlDisplay.h"
#include "platformLinux/sdlVideo.h"

class SdlClipboard : public Clipboard
{
public:
   explicit SdlClipboard(std::shared_ptr<SdlVideo> video) : mVideo(std::move(video)) {}

   bool usesDisplay() const override { return true; }
   std::string readText() override;
   bool writeText(const char* text) override;

private:
   std::shared_ptr<SdlVideo> mVideo;
};

// Real boxes that wait for the person at the desktop. They are printed with
// KORVAL_HEADLESS=1, on another thread than the one that made them (SDL shows
// boxes on the main thread only), once a quit signal came, and when SDL
// can't show one.
class SdlMessageBoxes : public MessageBoxes
{
public:
   explicit SdlMessageBoxes(std::shared_ptr<SdlVideo> video)
      : mVideo(std::move(video)), mThread(Thread::getCurrentThreadId())
   {
   }

   bool usesDisplay() const override { return true; }
   bool waitsOnScreen() const override;
   S32 show(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon icon) override;

private:
   std::shared_ptr<SdlVideo> mVideo;
   ThreadId mThread;
   PrintedMessageBoxes mPrinted;
};
