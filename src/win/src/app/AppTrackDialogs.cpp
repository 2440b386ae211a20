// The layout view's track property dialogs, the car swap options and the
// layout check windows, opened and kept in step for it by the application.
#include "app/AppViewServices.h"

#include "doc/KZMDoc.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "props/CarReplOptsDlg.h"
#include "props/LayoutCheckDlg.h"
#include "props/RoadStyleSheet.h"
#include "props/TrackPropsDlg.h"
#include "track/Layout.h"
#include "track/RRObj.h"
#include "track/Turntable.h"
#include "view/KZMView.h"

namespace {

// The style list's "Road Styles..." opens the layout's road styles on the
// track's style; after OK the track takes the style the sheet ended on.
bool RunRoadStylesForTrack(wxWindow* parent, Layout& /*layout*/, int& styleIndex)
{
    auto* sheet = new CTrkStyleSheetEx(parent, nullptr);
    sheet->SetCurrentIndex(styleIndex);
    if (!sheet->CreateModal(parent)) {
        delete sheet;
        return false;
    }
    const int result = RunModal(*sheet);
    if (result == IDOK)
        styleIndex = sheet->GetCurrentIndex();
    sheet->Destroy();
    return result == IDOK;
}

} // namespace

void CAppViewServices::OpenObjectProperties(CKZMView& view, RRObj& object, ObjectPropsDialog dialog)
{
    Layout* layout = view.GetLayout();
    if (!layout)
        return;
    SetTrackRoadStylesRunner(RunRoadStylesForTrack);
    switch (dialog) {
    case ObjectPropsDialog::TrackObject: {
        TrackObjPropsDlg props(layout, &object, view.GetFrame());
        props.DoModal();
        return;
    }
    case ObjectPropsDialog::Turntable: {
        auto* table = dynamic_cast<Turntable*>(&object);
        if (!table)
            return;
        TurntableObjPropsDlg props(layout, table, view.GetFrame());
        props.DoModal();
        return;
    }
    case ObjectPropsDialog::Track: break;
    }
    ModelessMgr* mgr = view.GetModelessMgr();
    if (!mgr)
        return;
    if (wxDialog* made = mgr->OpenDialog(new TrackPropsExDlg(layout, &object, view.GetFrame(), &view))) {
        made->Show();
        made->Raise();
    }
}

void CAppViewServices::TrackSelectionMayHaveChanged(CKZMView& view)
{
    ModelessMgr* mgr = view.GetModelessMgr();
    auto* props = mgr ? dynamic_cast<TrackPropsExDlg*>(mgr->FindDialog(IDD_TRACK_PROPS_EX)) : nullptr;
    if (props && props->IsShown())
        props->LoadSelection();
}

void CAppViewServices::ShowCarReplaceOptions(CKZMView& view)
{
    CCarReplOptsDlg options(view.GetFrame());
    options.DoModal();
}

CModelessDialog* NewAppLayoutCheck(CKZMDoc& doc, CKZMView& view)
{
    return new CTrackFixerDlg(&doc, view.GetFrame());
}

void ForgetLayoutCheckDocument(CKZMDoc& doc)
{
    CTrackFixerDlg::ForgetDocument(doc);
}

void RefreshLayoutChecks()
{
    CTrackFixerDlg::OnViewActivated();
}
