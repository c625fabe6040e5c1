// Keeps the system cursor shown (the native-cursor flag, which also releases
// the mouse lock) while a box, dialog or menu of the system's is up, and puts
// the flag back as it was when that closes.
#pragma once

class DisplayConnection;

class NativeCursorWhileUp
{
public:
   // The application's display connection; nothing without an application.
   NativeCursorWhileUp();
   ~NativeCursorWhileUp();
   NativeCursorWhileUp(const NativeCursorWhileUp&) = delete;
   NativeCursorWhileUp& operator=(const NativeCursorWhileUp&) = delete;

private:
   DisplayConnection* mDisplay;
   bool mWasNative;
};
