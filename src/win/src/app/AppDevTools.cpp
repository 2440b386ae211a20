/*
 * Binds the debug command to the frame with a fixed key; the handler refers to the frame, which
 * also holds the binding.
 */
#include "app/AppDevTools.h"

#include <wx/accel.h>

#include "app/MainFrame.h"
#include "devtools/DebugDlg.h"
#include "kit/CommandIds.h"

void EnableDeveloperCommand(CMainFrame& frame)
{
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { RunDebugDialog(&frame); }, ID_DEBUG_DIALOG);
    wxAcceleratorEntry key(wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, 'D', ID_DEBUG_DIALOG);
    frame.AddFixedAccelerator(key);
}
