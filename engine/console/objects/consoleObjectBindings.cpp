// The script function that lists the script-visible classes.
#include "console/objects/consoleObject.h"

#include "console/scriptBinding.h"

SCRIPT_FUNCTION(enumerateConsoleClasses, const char*, 1, 2,
                "([baseClassName]) Lists the script-visible classes, or those derived from baseClassName "
                "(itself included), separated by tabs.")
{
   return AbstractClassRep::listClassNames(args.text(0, nullptr));
}
