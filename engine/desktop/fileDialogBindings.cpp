// The script method of the file dialogs.
#include "desktop/fileDialog.h"

#include "console/scriptBinding.h"

SCRIPT_METHOD(FileDialog, Execute, bool, 2, 2, "() Shows the dialog; true when the user confirmed a choice.")
{
   return object->execute();
}
