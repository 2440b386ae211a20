// The document's operations on the track network for the view and the
// track commands: highlighting a track or junction, turning or mirroring
// the selection, the track check after opening, and the small look-ups and
// questions of the new-location and resize commands.
#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/utils.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/DocOps.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/TrackDialogs.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "ops/TrackLocn.h"
#include "track/Jxn.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"
#include "undo/TrackModTasks.h"
#include "view/KZMView.h"

namespace {

constexpr int kResizeHelpString = 40521;
const char* const kResizeHelpText =
    "Using the Resize/Rescale tool:\n\n"
    "Drag the outer pink border to change the overall dimensions of the layout.\n"
    "Drag the inner blue box to move or scale the track relative to the background.\n\n"
    "To dismiss the tool, press ESC or click outside the blue box.\n"
    "To correct mistakes, use Edit Undo.";

// Only the highlight flag goes, and list entries that yield no object are skipped. Nothing is
// repainted here, so old marks can stay on screen until the caller refreshes.
void ClearTrackAndJxnHighlights(Tracks& tracks)
{
    for (RRObjList* list : {&tracks.GetTrackList(), &tracks.GetJxnList()})
        for (int i = 0; i < list->GetCount(); ++i)
            if (RRObj* obj = list->GetObjAt(i))
                obj->ClearFlags(RRF_HILITE);
}

} // namespace

// Two settings choose the zoom, and the exact one wins unless it is 0. It holds thousandths of a
// zoom factor, while SetZoomAtPoint is given a factor relative to the current zoom: 1500 at a
// current zoom of 0.5 passes 1.5 / 0.5 = 3.
void ZoomViewOnPoint(CKZMView& view, const CPoint& point)
{
    const Settings& settings = GetSettings();
    const int exact = settings.GetInt(SettingNo::ZoomFactorEx);
    if (exact != 0) {
        const float current = view.GetZoomFactor();
        if (current > 0)
            view.SetZoomAtPoint(&point, static_cast<float>(exact) / 1000.0f / current);
        return;
    }
    // Half the side of a square around the point, in layout units: a setting of 5 shows 1000 by
    // 1000. Zero or a negative value would give an empty or inverted rectangle, so 1100 stands in.
    int half = settings.GetInt(SettingNo::ZoomFactor) * 100;
    if (half <= 0)
        half = 1100;
    view.ZoomToLayoutRect(CRect(point.x - half, point.y - half, point.x + half, point.y + half),
                          true);
}

// Replaces the current highlight, where AddHighlight adds to it. A negative number just clears the
// marks, and the result is then false.
bool CKZMDoc::HighlightObject(bool track, int number, bool scroll, bool noMark)
{
    ClearTrackAndJxnHighlights(m_layout.GetTracks());
    if (number < 0) {
        Refresh();
        return false;
    }
    const bool found = AddHighlight(track, number, scroll, noMark);
    if (found)
        Refresh();
    return found;
}

// Marks already set stay, so several calls can build up a group. After a success the caller must
// call Refresh, as HighlightObject does; only the branch for a negative number does so here.
bool CKZMDoc::AddHighlight(bool track, int number, bool scroll, bool noMark)
{
    Tracks& tracks = m_layout.GetTracks();
    if (number < 0) {
        ClearTrackAndJxnHighlights(tracks);
        Refresh();
        return false;
    }
    RRObj* obj = track ? static_cast<RRObj*>(tracks.FindTrack(number))
                       : static_cast<RRObj*>(tracks.FindJxn(number));
    CKZMView* view = GetFirstView();
    if (!obj || !view)
        return false;
    wxBusyCursor wait;
    // A highlighted track must be visible; the track lines stay on afterwards.
    if (track && !(view->displayFlags & VF_TRACK_LINES)) {
        SetViewFlags(view->displayFlags | VF_TRACK_LINES);
        view->InvalidateAll(false);
    }
    // With noMark the call neither marks nor scrolls, yet still returns true when the object and a
    // view exist.
    if (!noMark) {
        obj->AddFlags(RRF_HILITE);
        if (scroll) {
            CRect bounds;
            obj->GetBounds(bounds);
            ZoomViewOnPoint(*view, bounds.CenterPoint());
        }
    }
    return true;
}

// Kind 1 uses only a, compared with exactly 1.0, and passes 0.0 in place of b. Every other kind
// uses only b.
void CKZMDoc::TransformTrackSelection(int kind, double a, double b)
{
    auto task = std::make_unique<CRotateTrackTask>(&m_layout, kind == 1, kind == 1 && a == 1.0,
                                                   kind == 1 ? 0.0 : b);
    // This must come before the push, because std::move leaves the local pointer null.
    task->ModifyTrack();
    PushTask(std::move(task));
    PostRefresh();
    MarkModified(*this);
}

void CKZMDoc::AutoTrackCheck()
{
    RunAutoTrackCheck(&m_layout);
}

bool AskNewLocation(TrackLocn& row, const std::set<RRObj*>& tracks, bool editMode)
{
    return GetDocServices().AskNewLocation(row, tracks, editMode);
}

// No tracks means no question and a result of false. An empty new label turns the question into
// one about removal: for 3 tracks it reads "Remove label from 3 tracks?".
bool ConfirmLabelChange(const CString& oldLabel, const CString& newLabel, int tracks)
{
    if (tracks == 0)
        return false;
    CString count;
    count.Format("%d track%s", tracks, tracks == 1 ? "" : "s");
    CString question;
    if (!newLabel.IsEmpty())
        question.Format("Change label from %s to %s on %s?", oldLabel.c_str(), newLabel.c_str(),
                        count.c_str());
    else
        question.Format("Remove label from %s?", count.c_str());
    return AfxMessageBox(question, MB_YESNO) == IDYES;
}

void MakeLocationNames(int number, CString& longName, CString& shortName)
{
    longName.Format("Loc %d", number);
    shortName.Format("L%d", number);
}

void CollectTrackAtViewPoint(std::set<RRObj*>& tracks, CKZMView& view, Tracks& container)
{
    // Three screen pixels are turned into layout units, so the reach of a click looks the same at
    // any zoom.
    const int tolerance = static_cast<int>(view.PixelsToLayout(3));
    int number = 0;
    if (!view.FindTrackAtPoint(view.contextPoint, number, true, tolerance))
        return;
    if (Track* track = container.FindTrack(number))
        tracks.insert(track);
}

void ShowResizeToolHelp()
{
    ShowNotice(LoadResString(kResizeHelpString, kResizeHelpText));
}
