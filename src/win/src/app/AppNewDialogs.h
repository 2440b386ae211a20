// The property dialogs as the shell's services hand them out.
#pragma once

#include <set>

class RRObj;
class TrackLocn;
class wxDialog;
class wxWindow;

// The New Layout dialog ready for a modal run; null without its template.
wxDialog* MakeNewLayoutDialog(wxWindow* owner);
// The New Location dialog (the location's properties in edit mode) over
// the main window; true on OK with the values in the row.
bool RunNewLocationDialog(TrackLocn& row, const std::set<RRObj*>& tracks, bool editMode);
