// The CD-audio script functions ("Redbook"): the manager of the
// application's audio services, answering with false, 0 or "" and the last
// error text when there is no device.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "platform/applicationServices.h"
#include "platform/audioServices.h"
#include "platform/gameInterface.h"
#include "platform/redBook.h"

namespace
{
// Gives scripts control of CD audio through one manager, which is looked up from Game's services
// on each call instead of being stored. Game and its audio services must therefore exist before a
// script calls any of these functions. The actions return the manager's success flag, while the
// track count and volume queries fill a local variable and turn a failure into 0.
RedBookManager& redBook()
{
   return Game->services().audio().redBook();
}
} // namespace

SCRIPT_GROUP_BEGIN(Redbook, "");

SCRIPT_FUNCTION(redbookOpen, bool, 1, 2, "([device]) Opens the CD-audio device of that name, or the first one.")
{
   // The count leaves out the function's name, so 0 means that no device was given and the name at
   // index 0 is opened.
   if (args.count() == 0)
      return redBook().open(redBook().getDeviceName(0));
   return redBook().open(args.text(0));
}

SCRIPT_FUNCTION(redbookClose, bool, 1, 1, "() Closes the open CD-audio device.")
{
   return redBook().close();
}

SCRIPT_FUNCTION(redbookPlay, bool, 2, 2, "(track) Plays the track of that zero-based index.")
{
   return redBook().play(U32(args.getInt(0)));
}

SCRIPT_FUNCTION(redbookStop, bool, 1, 1, "() Stops playing.")
{
   return redBook().stop();
}

SCRIPT_FUNCTION(redbookGetTrackCount, S32, 1, 1, "() The number of tracks, 0 on failure.")
{
   U32 count = 0;
   // The local is read only after a success, so anything a failed call may have left in it is
   // dropped.
   return redBook().getTrackCount(&count) ? S32(count) : 0;
}

SCRIPT_FUNCTION(redbookGetVolume, F32, 1, 1, "() The CD volume, 0..1; 0 on failure.")
{
   F32 volume = 0.0f;
   // A result of 0 can be silence or a failure; redbookGetLastError, empty after a success, tells
   // which.
   return redBook().getVolume(&volume) ? volume : 0.0f;
}

SCRIPT_FUNCTION(redbookSetVolume, bool, 2, 2, "(volume) Sets the CD volume, 0..1.")
{
   return redBook().setVolume(args.getFloat(0));
}

SCRIPT_FUNCTION(redbookGetDeviceCount, S32, 1, 1, "() The number of CD-audio devices.")
{
   return S32(redBook().getDeviceCount());
}

SCRIPT_FUNCTION(redbookGetDeviceName, const char*, 2, 2, "(index) The name of the CD-audio device.")
{
   return redBook().getDeviceName(U32(args.getInt(0)));
}

SCRIPT_FUNCTION(redbookGetLastError, const char*, 1, 1, "() The last CD-audio error, \"\" after a success.")
{
   return redBook().getLastError();
}

SCRIPT_GROUP_END(Redbook);
