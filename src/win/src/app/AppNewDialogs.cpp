#include "app/AppNewDialogs.h"

#include <wx/app.h>

#include "app/ToolbarImages.h"
#include "ops/TrackLocn.h"
#include "props/NewLayoutDlg.h"
#include "props/NewLocDlg.h"
#include "props/ScnStylesSheet.h"

namespace {

// The tool-bar picture of each location kind, 1 to 6.
wxBitmapBundle LocationKindPicture(int kind, const wxSize& size)
{
    static const char* const kNames[] = {"industries",   "class-yards",     "staging-tracks",
                                         "interchanges", "reserved-tracks", "sound-chooser"};
    return kind >= 1 && kind <= 6 ? ToolbarImage(kNames[kind - 1], size) : wxBitmapBundle();
}

} // namespace

wxDialog* MakeNewLayoutDialog(wxWindow* owner)
{
    auto* dialog = new CNewLayoutDlg(owner);
    if (!dialog->CreateWindow()) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

bool RunNewLocationDialog(TrackLocn& row, const std::set<RRObj*>& tracks, bool editMode)
{
    CNewLocDlg dialog(row, tracks, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, editMode);
    dialog.SetKindPictures(LocationKindPicture);
    // Location names have a default style of their own, whatever the name.
    dialog.SetStyleEditor([](wxWindow* parent, const CString& sample) {
        RunScnStylesSheet(parent, sample, true);
    });
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.GetResult(row);
    return true;
}
