// BackEnd: what every device back-end (display connection, GL context, audio
// output, clipboard, message boxes) tells the application's services: the
// device's name for messages, and whether it lives on the display connection,
// so that it goes with the display when that is lost. Back-ends hold what they
// take from the system (SDL objects, GL names, AL buffers and sources,
// FreeType faces) in RAII wrappers from the moment they exist, so destroying
// or replacing one releases everything it held.
#pragma once

class BackEnd
{
public:
   virtual ~BackEnd() = default;

   // The device, as a message names it ("display", "audio output").
   virtual const char* deviceName() const = 0;
   // True when it works through the display connection (an SDL clipboard or
   // message box, a GL context); headless back-ends never do.
   virtual bool usesDisplay() const { return false; }
};
