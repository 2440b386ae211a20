#include "ops/DevCommandWindows.h"

#include <wx/utils.h>

void CDevCommandWindows::BeginWaitCursor()
{
    wxBeginBusyCursor();
}

void CDevCommandWindows::EndWaitCursor()
{
    // Balanced with the begin, also when the command was left early.
    if (wxIsBusy())
        wxEndBusyCursor();
}
