#include "common/UserWait.h"

#include <gtk/gtk.h>

#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace uitest {

bool SomethingWaitsForTheUser()
{
    // An open menu and a shown modal window both hold the toolkit's grab.
    if (gtk_grab_get_current())
        return true;
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal())
            return true;
    return false;
}

} // namespace uitest
