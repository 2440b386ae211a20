// The document's track commands: turning and mirroring the selected
// network, splitting and doubling track, a new operations location on
// tracks, the switch modes the trains obey, the layout check and track
// highlighting, the resize tool, and the quarter turn of the whole layout.
#include <memory>
#include <set>

#include <wx/dcclient.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/DocOps.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/TrackDialogs.h"
#include "foundation/Settings.h"
#include "foundation/TextForms.h"
#include "kit/CommandIds.h"
#include "kit/FontableDialog.h"
#include "kit/InputDlg.h"
#include "kit/ModelessMgr.h"
#include "kit/WinUtils.h"
#include "ops/TrackLocn.h"
#include "scenery/DoubleTrack.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/LocationTasks.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace {

// The table at the end maps 33392 to 33396 and 169 to 171 as whole ranges, so an id placed inside
// either would reach those handlers. ID_JXN_ACTION_AT_CONTEXT and the last id have no row there,
// because they are sent to the view.
enum : int {
    ID_AUTO_OPEN = 169,
    ID_BARREL_THROUGH = 170,
    ID_RANDOM_SWITCH = 171,
    ID_SHOW_TRAVERSED = 173,
    ID_CHECK_TRACK = 32905,
    ID_HILITE_TRACK = 32908,
    ID_ROTATE_LAYOUT_CW = 32990,
    ID_ROTATE_LAYOUT_CCW = 32992,
    ID_RESIZE_TOOL = 33105,
    ID_TRACK_FLIP_HORIZONTAL = 33392,
    ID_TRACK_FLIP_VERTICAL = 33393,
    ID_ROTATE_CW = 33394,
    ID_ROTATE_CCW = 33395,
    ID_ROTATE_BY = 33396,
    ID_DOUBLE_TRACK = 33510,
    ID_NEW_LOCATION = 33511,
    ID_JXN_ACTION_AT_CONTEXT = 33528,
    ID_SPLIT_HERE = 33530,
    ID_ACTION_HERE = 33531,
    // To the view: an open track section window shows the new labels.
    ID_TRACK_SECTION_CHANGED = 32815,
};

// What the user typed last, kept while the program runs.
CString& LastRotateText()
{
    static CString text;
    return text;
}

CString& LastHiliteText()
{
    static CString text;
    return text;
}

// Set by a split that took place, read by Create Action Here.
bool g_splitMade = false;

// --- turning and mirroring the selection

void OnTransform(CKZMDoc& doc, int id)
{
    if (!HasSelection(doc))
        return;
    // The flips pass 1 first and differ only in the second argument; the turns pass two zeros and
    // an angle in degrees, clockwise being positive.
    switch (id) {
    case ID_TRACK_FLIP_HORIZONTAL: doc.TransformTrackSelection(1, 1, 0); break;
    case ID_TRACK_FLIP_VERTICAL: doc.TransformTrackSelection(1, 0, 0); break;
    case ID_ROTATE_CW: doc.TransformTrackSelection(0, 0, 90); break;
    case ID_ROTATE_CCW: doc.TransformTrackSelection(0, 0, -90); break;
    case ID_ROTATE_BY: {
        CString text = LastRotateText();
        if (!InputText(text, "Rotate Track Selection", "Angle in degrees (-180.0 to 180.0)"))
            return;
        LastRotateText() = text;
        doc.TransformTrackSelection(0, 0, StrToDouble(text));
        break;
    }
    default: break;
    }
}

void UpdateHasSelection(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(HasSelection(doc));
}

// --- splitting at the last right click

// True when a track lay under the first view's context point and was split.
bool SplitAtContextPoint(CKZMDoc& doc)
{
    // Cleared before the first return, so that an attempt that fails does not leave the result of
    // an earlier one.
    g_splitMade = false;
    CKZMView* view = doc.GetFirstView();
    if (!view)
        return false;
    const CPoint point = view->contextPoint;
    int number = 0;
    // The catch distance is three screen pixels turned into layout units, so it looks the same on
    // screen at any zoom. The track found comes back in number, which the split task needs.
    if (!view->FindTrackAtPoint(point, number, true, static_cast<int>(view->PixelsToLayout(3))))
        return false;
    // The task is built first and then asked whether it has anything to do. An empty one is
    // destroyed here, so no idle step reaches the document's tasks and the layout is not marked
    // modified.
    auto task = std::make_unique<CSplitTrackTask>(&doc.GetLayout(), number, point);
    if (task->IsEmpty())
        return false;
    doc.PushTask(std::move(task));
    MarkModified(doc);
    PostRefresh();
    g_splitMade = true;
    return true;
}

void OnSplitHere(CKZMDoc& doc, int)
{
    SplitAtContextPoint(doc);
}

// Splits the track first and goes on only if that worked, since the action belongs to the junction
// the split makes. Then it sets the current tool on that junction and hands the rest to the view.
void OnActionHere(CKZMDoc& doc, int)
{
    if (!SplitAtContextPoint(doc))
        return;
    CKZMView* view = doc.GetFirstView();
    // The new junction becomes the context object the action is made for.
    Tool& tool = GetCurrentTool();
    tool.SetView(view);
    int number = -1;
    int kind = 0;
    RRObj* object = nullptr;
    // The mask takes in every kind bit except KIND_XFT_EDGE. On a miss the tool's hover fields are
    // reset, so that they do not go on naming an object found earlier; the view is sent the
    // command in both cases.
    if (!tool.FindObjectAt(view->contextPoint, ~0u & ~KIND_XFT_EDGE, number, kind, &object, true)) {
        tool.hoverNumber = -1;
        tool.hoverKind = 0;
    }
    SendToView(*view, ID_JXN_ACTION_AT_CONTEXT);
}

// Serves both split commands. The context kind and number were noted earlier, so the track is
// looked up again in case it has gone since; a number below 0 means no object.
void UpdateSplit(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    const ToolKind kind = GetCurrentTool().GetKind();
    const bool trackTool = kind == ToolKind::Track || kind == ToolKind::Edit;
    event.Enable(trackTool && GetContextKind() == KIND_TRACK && GetContextNumber() >= 0 &&
                 doc.GetLayout().GetTracks().FindTrack(GetContextNumber()) != nullptr);
}

// --- double track

void OnDoubleTrack(CKZMDoc& doc, int)
{
    if (!doc.GetLayout().GetTracks().HasSelectedTrack(false))
        return;
    auto task = std::make_unique<CDoubleTrackTask>(&doc.GetLayout());
    if (task->IsEmpty())
        return;
    doc.PushTask(std::move(task));
    MarkModified(doc);
    PostRefresh();
}

void UpdateDoubleTrack(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(doc.GetLayout().GetTracks().HasSelectedTrack(false));
}

// --- a new operations location

std::set<RRObj*> NewLocationTracks(CKZMDoc& doc)
{
    Tracks& tracks = doc.GetLayout().GetTracks();
    // A set holds a track once even if it is both selected and under the view's point. Without a
    // view the selection alone counts.
    std::set<RRObj*> set = tracks.GetSelectedTrackSet();
    if (CKZMView* view = doc.GetFirstView())
        CollectTrackAtViewPoint(set, *view, tracks);
    return set;
}

bool CarriesLocationLabel(const RRObj* obj)
{
    // A tag of "~" counts as no label, so such a track may still get a location.
    return obj->HasTag() && obj->GetTag() != "~";
}

bool CanMakeLocation(const std::set<RRObj*>& set)
{
    // One labelled track rules out the whole set: with three tracks of which one carries "A", the
    // answer is false. An empty set is refused too.
    if (set.empty())
        return false;
    for (const RRObj* obj : set)
        if (CarriesLocationLabel(obj))
            return false;
    return true;
}

void OnNewLocation(CKZMDoc& doc, int)
{
    const std::set<RRObj*> set = NewLocationTracks(doc);
    TrackLocnMgr* locations = doc.GetLayout().GetTrackLocnMgr();
    if (!CanMakeLocation(set) || !locations)
        return;
    const int number = locations->GetIdSet().NextFreeId(true);
    if (number <= 0)
        return;
    CString longName, shortName;
    // Mind the order: MakeLocationNames fills the long name first, while MakeFromValues takes the
    // short one first.
    MakeLocationNames(number, longName, shortName);
    TrackLocn row = TrackLocn::MakeFromValues(shortName, longName, number);
    if (!AskNewLocation(row, set))
        return;
    // A name left empty would label no track and make no location to find.
    if (row.label.IsEmpty() || row.label == "~") {
        AfxMessageBox("The location needs a name.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A name in use would fold the tracks into that location and overwrite
    // its row, which undo could not give back.
    if (locations->FindByName(row.label)) {
        CString text;
        text.Format("A location named \"%s\" exists already.", row.label.c_str());
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The number is taken only now, after the last refusal, so that a cancelled dialog or a
    // rejected name leaves it free for the next try.
    locations->GetIdSet().Add(number);
    CKZMView* view = doc.GetFirstView();
    // Without a view or canvas the pointer stays null and the task receives a null device context.
    // With one, the view's mapping is applied before the task sees it.
    std::unique_ptr<wxClientDC> dc;
    if (view && view->GetCanvas()) {
        dc = std::make_unique<wxClientDC>(view->GetCanvas());
        view->GetMapping().Apply(*dc);
    }
    doc.PushTask(std::make_unique<CNewLocnTaskEx>(&doc.GetLayout(), set, row, dc.get()));
    // The task was given a bare pointer and the context ends here, so the task must not use it
    // after PushTask returns, for instance in an undo.
    dc.reset();
    MarkModified(doc);
    // QueueEvent takes ownership of the event and delivers it later from the event loop, after
    // this handler has returned.
    if (view)
        view->QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_TRACK_SECTION_CHANGED));
    SendMainCommand(ID_REFRESH);
}

void UpdateNewLocation(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(CanMakeLocation(NewLocationTracks(doc)));
}

// --- the switch modes and the traversed colouring

int SettingOfToggle(int id)
{
    switch (id) {
    case ID_AUTO_OPEN: return SettingNo::AutoOpenMode;
    case ID_BARREL_THROUGH: return SettingNo::BarrelThruMode;
    case ID_RANDOM_SWITCH: return SettingNo::RandomSwitch;
    default: return SettingNo::RecolorIfTraversed;
    }
}

void OnToggleMode(CKZMDoc&, int id)
{
    ToggleBoolSetting(SettingOfToggle(id));
}

void UpdateToggleMode(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.Check(IsBoolSettingOn(SettingOfToggle(event.GetId())));
}

void OnShowTraversed(CKZMDoc& doc, int)
{
    ToggleBoolSetting(SettingNo::RecolorIfTraversed);
    const Layout& layout = doc.GetLayout();
    if (CKZMView* view = doc.GetFirstView())
        view->RefreshAndNotify(CRect(0, 0, layout.GetWidth(), layout.GetHeight()), true, 1);
    PostRefresh();
}

void UpdateShowTraversed(CKZMDoc&, wxUpdateUIEvent& event)
{
    event.Enable(false);
    event.Check(IsBoolSettingOn(SettingNo::RecolorIfTraversed));
}

// --- the layout check

wxDialog* FindTrackFixer(const CKZMDoc& doc)
{
    CKZMView* view = doc.GetFirstView();
    ModelessMgr* modeless = view ? view->GetModelessMgr() : nullptr;
    return modeless ? modeless->FindDialog(IDD_TRACK_FIXER) : nullptr;
}

void OnCheckTrack(CKZMDoc& doc, int)
{
    CKZMView* view = doc.GetFirstView();
    ModelessMgr* modeless = view ? view->GetModelessMgr() : nullptr;
    if (!modeless || !HasTrack(doc))
        return;
    // The command works as a switch. A visible dialog is hidden and kept, a hidden one is shown
    // again, and only when none exists is a new one made.
    if (wxDialog* open = modeless->FindDialog(IDD_TRACK_FIXER)) {
        if (open->IsShown()) {
            open->Hide();
            return;
        }
        // Showing it checks the layout again.
        open->Show();
        return;
    }
    if (CModelessDialog* check = GetDocServices().NewLayoutCheck(doc, *view))
        if (wxDialog* made = modeless->OpenDialog(check))
            made->Show();
}

void UpdateCheckTrack(CKZMDoc& doc, wxUpdateUIEvent& event)
{
    event.Enable(HasTrack(doc));
    const wxDialog* open = FindTrackFixer(doc);
    event.Check(open && open->IsShown());
}

// --- highlighting

void OnHiliteTrack(CKZMDoc& doc, int)
{
    Tracks& tracks = doc.GetLayout().GetTracks();
    CKZMView* view = doc.GetFirstView();
    CTrackHiliteDlg dialog(tracks, LastHiliteText(), view ? view->GetFrame() : nullptr);
    Settings& settings = GetSettings();
    if (dialog.DoModal() != IDOK) {
        PostRefresh();
        return;
    }
    LastHiliteText() = dialog.m_text;
    settings.SetBool(SettingNo::ZoomOnHilite, dialog.m_zoom);
    settings.SetBool(SettingNo::SelectHilitedTrack, dialog.m_select);
    const bool wantTracks = !dialog.WantsJunctions();
    std::set<int> numbers = dialog.GetMatchingNumbers();
    // The -1 stands for no match. It makes the loop below run once and show its message, where an
    // empty set would end the command without a word.
    if (numbers.empty())
        numbers.insert(-1);
    const bool select = settings.GetBool(SettingNo::SelectHilitedTrack);
    const bool zoom = settings.GetBool(SettingNo::ZoomOnHilite);
    doc.AddHighlight(wantTracks, -1, false, false);
    if (select)
        tracks.DeselectAll();
    // Only the first number is passed with zoom. For a label shared by 12 and 40 the view goes to
    // 12, since the set is in ascending order, and 40 is only highlighted.
    bool first = true;
    for (int number : numbers) {
        // A typed number comes here without having been checked, so a number with no object behind
        // it shows up as a false result. The first failure ends the loop; what was highlighted
        // before it stays.
        if (number < 0 || !doc.AddHighlight(wantTracks, number, first && zoom, false)) {
            CString text;
            text.Format("Not found: %s %s\n", wantTracks ? "track" : "junction",
                        dialog.m_text.c_str());
            AfxMessageBox(text.c_str());
            break;
        }
        first = false;
        if (select && wantTracks)
            if (Track* track = tracks.FindTrack(number))
                track->Select();
    }
    doc.Refresh();
}

// --- the resize tool

void OnResizeTool(CKZMDoc& doc, int)
{
    Tool* resize = FindTool(ToolKind::Resize);
    bool switchedOn = false;
    // If the resize tool is already current, the command goes back to the edit tool; without an
    // edit tool nothing changes. Otherwise the tool gets its view before it becomes current.
    if (resize) {
        if (&GetCurrentTool() == resize) {
            if (Tool* edit = FindTool(ToolKind::Edit))
                SwitchTool(*edit);
        } else {
            resize->AttachView(doc.GetFirstView());
            SwitchTool(*resize);
            switchedOn = true;
        }
    }
    SendMainCommand(ID_REFRESH);
    PumpMessages(static_cast<int>(PumpKind::All), false);
    if (switchedOn)
        ShowResizeToolHelp();
}

void UpdateResizeTool(CKZMDoc&, wxUpdateUIEvent& event)
{
    const Tool* resize = FindTool(ToolKind::Resize);
    event.Enable(true);
    event.Check(resize && &GetCurrentTool() == resize);
}

// --- the quarter turn of the layout

void OnRotateLayout(CKZMDoc& doc, int id)
{
    doc.RotateLayoutQuarter(id == ID_ROTATE_LAYOUT_CW);
    // The width and height changed places: the view's cache and extent
    // are those of the layout before the turn.
    if (CKZMView* view = doc.GetFirstView()) {
        view->DiscardPlateSys();
        view->OnInitialUpdate();
    }
    MarkModified(doc);
    doc.SetBackgroundChanged(true);
}

} // namespace

const DocCommandList& TrackCommands()
{
    // Each row gives the first and last id, the handler and the enabling function. A range shares
    // one handler, which tells its commands apart by the id it receives. The list is built on the
    // first call and lives until the program ends, so the reference stays valid.
    static const DocCommandList list = {
        {ID_TRACK_FLIP_HORIZONTAL, ID_ROTATE_BY, OnTransform, UpdateHasSelection},
        {ID_SPLIT_HERE, ID_SPLIT_HERE, OnSplitHere, UpdateSplit},
        {ID_ACTION_HERE, ID_ACTION_HERE, OnActionHere, UpdateSplit},
        {ID_DOUBLE_TRACK, ID_DOUBLE_TRACK, OnDoubleTrack, UpdateDoubleTrack},
        {ID_NEW_LOCATION, ID_NEW_LOCATION, OnNewLocation, UpdateNewLocation},
        {ID_AUTO_OPEN, ID_RANDOM_SWITCH, OnToggleMode, UpdateToggleMode},
        {ID_SHOW_TRAVERSED, ID_SHOW_TRAVERSED, OnShowTraversed, UpdateShowTraversed},
        {ID_CHECK_TRACK, ID_CHECK_TRACK, OnCheckTrack, UpdateCheckTrack},
        {ID_HILITE_TRACK, ID_HILITE_TRACK, OnHiliteTrack, UpdateHasTrack},
        {ID_RESIZE_TOOL, ID_RESIZE_TOOL, OnResizeTool, UpdateResizeTool},
        {ID_ROTATE_LAYOUT_CW, ID_ROTATE_LAYOUT_CW, OnRotateLayout, UpdateAlways},
        {ID_ROTATE_LAYOUT_CCW, ID_ROTATE_LAYOUT_CCW, OnRotateLayout, UpdateAlways},
    };
    return list;
}
