/*
 * Edits a layout's road styles on a private copy and shows the result on a sample track. The sheet
 * copies the target's styles into a working layout, and its four pages each hold some fields of
 * the one current style. CommitPage reads the controls into the page, CollectPagesIntoStyle writes
 * the pages' members into the working style, and RefreshPage redraws the sample. OK pushes the
 * working styles as one undo task if they differ from the target's; Cancel pushes none. The list
 * is walked by index, while tracks refer to a style by its id.
 */
#include "props/RoadStyleSheet.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "doc/DocCommands.h"
#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "doc/ShellServices.h"
#include "foundation/FileRefs.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "kit/WxText.h"
#include "props/ValueExchange.h"
#include "scenery/DCState.h"
#include "scenery/ObjStyle.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/PropertyTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace {

constexpr int kRoadStylesHelpTopic = 70;
constexpr int kRoadStylesNoteRefresh = 188;
constexpr int kTrackDialogRefresh = 0x802F;
constexpr int kRoadSampleHeight = 400;

// The page the sheet last closed on, for the run of the program.
int g_roadStylesLastPage = 0;

int RoadStylesUnitsSetting()
{
    return StrToInt(GetSettings()[SettingNo::Units].value);
}

CString PluralS(int count)
{
    return count == 1 ? "" : "s";
}

// The name edit keeps its caret while the user types: it is only set
// when the text differs.
void ExchangeRoadStyleName(CDataExchange& dx, int id, CString& value)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dx.PrepareCtrl(id));
    if (dx.m_bSaveAndValidate) {
        DDX_Text(dx, id, value);
        return;
    }
    if (!edit || FromWx(edit->GetValue()) != value)
        DDX_Text(dx, id, value);
}

// The name a style keeps: a bitmap inside the Scenery folder stays
// relative to it in the stored form, as layout files hold it, so that the
// files move between systems; any other path stays full.
CString StoredRoadBitmapName(const CString& shown)
{
    // Going to the full path first makes relative and full input equal. A file inside the folder
    // then comes out relative and is stored that way; one outside stays absolute and is kept in
    // full.
    const CString full = RoadBitmapToFullPath(shown);
    const CString relative = RoadBitmapToShownName(full);
    return IsAbsolutePath(relative) ? full : ToStoredPath(relative);
}

} // namespace

// --- the sample track

Track* MakeSampleTrack(Tracks& tracks)
{
    // NewJxn and NewTrack answer positions in their lists, so the objects are looked up there. The
    // length of 500 is provisional: FitSampleTrack moves the end before each paint.
    auto* start = AsJxn(tracks.GetJxnList().GetAt(tracks.NewJxn(0, 0, 0)));
    auto* end = AsJxn(tracks.GetJxnList().GetAt(tracks.NewJxn(500, 0, 0)));
    if (!start || !end)
        return nullptr;
    Track* track = AsTrack(tracks.GetTrackList().GetAt(tracks.NewTrack(start->id, end->id, false)));
    if (track)
        track->ResolveLinks();
    return track;
}

namespace {

int SampleLengthFor(const CRect& rect)
{
    // The length gives the track the rectangle's proportions: 200 x 50 pixels give 400 * 200 / 50
    // = 1600 units. A height below 1 counts as 1, which avoids a division by zero.
    const int height = std::max(1, rect.Height());
    return static_cast<int>(std::lround(double(kRoadSampleHeight) * rect.Width() / height));
}

} // namespace

void FitSampleTrack(Track& track, const CRect& rect)
{
    // Only the far end moves, the start stays at 0,0. The links are resolved again after the move,
    // as they were after the track was made.
    if (Jxn* end = track.GetJxnAtEnd(1))
        end->SetPoint(CPoint(SampleLengthFor(rect), 0));
    track.ResolveLinks();
}

void DrawSampleTrack(wxDC& dc, Track& track, const CRect& rect)
{
    Tracks* tracks = track.GetTracks();
    if (!tracks || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    DCStateSaver state(dc);
    // The window of 400 layout units high maps onto the rectangle, the
    // track along its middle.
    const double scale = double(rect.Height()) / kRoadSampleHeight;
    // For a rectangle 50 high the scale is 50 / 400 = 0.125. The logical top is -200, so the track
    // at y = 0 lands at 200 * 0.125 = 25, the middle, and 1600 units fill 200 pixels.
    dc.SetDeviceOrigin(rect.left, rect.top);
    dc.SetUserScale(scale, scale);
    dc.SetLogicalOrigin(0, -kRoadSampleHeight / 2);
    const RoadStyle& style = track.GetRoadStyle();
    TrackDrawOptions options;
    options.trackLines = style.showtr != 0;
    options.rails = style.showra != 0;
    options.roadbed = style.showrb != 0;
    options.ties = style.showt != 0;
    options.levelOfDetail = false;
    tracks->Draw(dc, nullptr, options);
}

// --- roadbed bitmap names

CString RoadBitmapToShownName(const CString& path)
{
    if (!IsAbsolutePath(path))
        return path;
    // By its text, so that a name shown and taken back is the same path.
    const CString folder = AddTrailingBackslash(GetSceneryFolder());
    // The path must be longer than the folder, so the folder alone does not turn into an empty
    // name.
    if (path.GetLength() > folder.GetLength() && path.Left(folder.GetLength()) == folder)
        return path.Mid(folder.GetLength());
    return path;
}

CString RoadBitmapToFullPath(const CString& name)
{
    // An empty name stays empty and does not become the path of the Scenery folder.
    if (name.IsEmpty() || IsAbsolutePath(name))
        return name;
    return AddTrailingBackslash(GetSceneryFolder()) + FromStoredPath(name);
}

// --- CTrkStylePage

CTrkStylePage::CTrkStylePage(CTrkStyleSheetEx& sheet, int templateId)
    : CResizablePropertyPage(templateId), m_owner(sheet)
{
}

const ::Layout* CTrkStylePage::LengthLayout() const
{
    // Lengths are exchanged against the target layout, because the working one received only its
    // road styles. Null when no document was active.
    return m_owner.GetTargetLayout();
}

bool CTrkStylePage::OnInitDialog()
{
    // The change handlers test this flag, so filling the combo does not count as a choice by the
    // user.
    m_loading = true;
    if (HasUnitsCombo())
        FillUnitsCombo(GetDlgItemAs<wxChoice>(IDC_TRKSTYLE_UNITS));
    m_loading = false;
    if (wxWindow* preview = GetDlgItem(IDC_TRKSTYLE_PREVIEW)) {
        // wxWidgets then leaves the background to the paint handler, which clears it itself.
        preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
        preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPreviewPaint(); });
        preview->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& e) {
            CloseActivePopupMenu();
            // Skipped so that the click still gets its normal handling after the menu has closed.
            e.Skip();
        });
    }
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& e) {
        CloseActivePopupMenu();
        e.Skip();
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnShowClicked(); }, IDC_TRKSTYLE_SHOW);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColorClicked(); }, IDC_TRKSTYLE_COLOR);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        // The colour change arrives as a menu event, so its sender is checked. Changes made while
        // the controls are filled are ignored.
        if (dynamic_cast<CColorButton*>(e.GetEventObject()) && !m_loading) {
            CommitPage();
            Refresh();
        }
    }, ID_COLOR_CHANGED);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnUnitsChosen(); }, IDC_TRKSTYLE_UNITS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CloseActivePopupMenu();
        GoToStyle(m_owner.GetCurrentIndex() - 1);
    }, IDC_TRKSTYLE_PREV);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CloseActivePopupMenu();
        GoToStyle(m_owner.GetCurrentIndex() + 1);
    }, IDC_TRKSTYLE_NEXT);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnNameChanged(); }, IDC_TRKSTYLE_NAME);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOptions(); }, IDC_TRKSTYLE_OPTIONS);
    // Binds a whole range of ids: a new style command must lie between these two to reach
    // RunStyleCommand.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { m_owner.RunStyleCommand(*this, e.GetId()); },
         ID_ROADSTYLE_COPY, ID_ROADSTYLE_FACTORY);

    m_resizer.AddItem(this, 1627, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_TRKSTYLE_PREVIEW, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    if (HasStyleNavigation()) {
        for (int id : {int(IDC_TRKSTYLE_NAME), 1630})
            m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
        for (int id : {int(IDC_TRKSTYLE_OPTIONS), 1646})
            m_resizer.AddItem(this, id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
        for (int id : {int(IDC_TRKSTYLE_PREV), int(IDC_TRKSTYLE_NEXT), int(IDC_TRKSTYLE_COUNTER), int(IDC_TRKSTYLE_NUMBER), 1645})
            m_resizer.AddItem(this, id, ANCHOR_BOTTOM);
    }
    SetModified(false);
    LoadControls();
    RefreshPage();
    return true;
}

bool CTrkStylePage::OnSetActive()
{
    // Each page has its own units and name members. Another page may have changed the setting or
    // renamed the style since this one was last active, so both are fetched again.
    units = RoadStylesUnitsSetting();
    if (const RoadStyle* style = m_owner.GetCurrentStyle())
        nameText = style->name;
    LoadControls();
    RefreshPage();
    return true;
}

void CTrkStylePage::LoadControls()
{
    if (!IsInitialised())
        return;
    // Filling the controls sends their change events: those are no edits.
    const bool was = m_loading;
    // The former value is put back afterwards, not false, so a call made during another load does
    // not end that load's protection early.
    m_loading = true;
    UpdateData(false);
    m_loading = was;
}

void CTrkStylePage::DoDataExchange(CDataExchange& dx)
{
    if (HasColorButton())
        DDX_ButtonColor(dx, IDC_TRKSTYLE_COLOR, color);
    if (HasUnitsCombo())
        DDX_CBIndex(dx, IDC_TRKSTYLE_UNITS, units);
    if (HasStyleNavigation()) {
        DDX_Text(dx, IDC_TRKSTYLE_NUMBER, numberText);
        ExchangeRoadStyleName(dx, IDC_TRKSTYLE_NAME, nameText);
        DDX_Text(dx, IDC_TRKSTYLE_COUNTER, counterText);
    }
}

void CTrkStylePage::CommitPage()
{
    if (!IsInitialised())
        return;
    CloseActivePopupMenu();
    // When a control's text is refused, the working style and the modified flag stay as they were.
    if (!UpdateData(true))
        return;
    // All pages are collected, not just this one, so the style gets a complete set of fields.
    if (RoadStyle* style = m_owner.GetCurrentStyle())
        m_owner.CollectPagesIntoStyle(*style);
    // OnSheetOK commits only when this was set, so each path that edits a style must come through
    // here or set it itself.
    m_owner.SetModified(true);
    RefreshPage();
}

void CTrkStylePage::RefreshPage()
{
    if (!IsInitialised())
        return;
    // The sample looks its style up by id, so it has to be pointed at the current one again after
    // each change of style.
    if (Track* sample = m_owner.GetSampleTrack())
        if (const RoadStyle* style = m_owner.GetCurrentStyle())
            sample->SetRoadStyle(style->id);
    if (wxWindow* preview = GetDlgItem(IDC_TRKSTYLE_PREVIEW)) {
        preview->Refresh();
        preview->Update();
    }
    CheckDlgButton(IDC_TRKSTYLE_SHOW, show);
    if (!HasStyleNavigation())
        return;
    const int index = m_owner.GetCurrentIndex();
    const int count = m_owner.GetWorkingStyles()->GetCount();
    // At index 0 of 3 the counter reads "1 of 3", Previous and the name are disabled and Next is
    // enabled. The first style therefore cannot be renamed here.
    EnableDlgItem(IDC_TRKSTYLE_PREV, index > 0);
    EnableDlgItem(IDC_TRKSTYLE_NEXT, index < count - 1);
    EnableDlgItem(IDC_TRKSTYLE_NAME, index > 0);
    counterText.Format("%d of %d", index + 1, count);
    LoadControls();
}

void CTrkStylePage::GoToStyle(int index)
{
    // The outgoing style is read and stored before the index moves. Without this its last edits
    // would be lost, and a refused value keeps the page on that style.
    if (IsInitialised() && !UpdateData(true))
        return;
    if (RoadStyle* style = m_owner.GetCurrentStyle())
        m_owner.CollectPagesIntoStyle(*style);
    const int count = m_owner.GetWorkingStyles()->GetCount();
    // With 3 styles, an index of 3 becomes 2 and -1 becomes 0. The inner max keeps the upper bound
    // from falling below the lower one when the list is empty.
    m_owner.SelectStyle(std::clamp(index, 0, std::max(0, count - 1)));
    if (IsInitialised())
        Refresh();
}

void CTrkStylePage::StepWeight(double& weight, int step)
{
    // A weight of 7.5 stepped up gives 8.5 and is held at 8; a weight of 1 stepped down stays 1.
    weight = std::clamp(weight + step, 1.0, 8.0);
    // The new weight must be in the control before CommitPage, which reads the control back and
    // would restore the old number.
    LoadControls();
    CommitPage();
}

void CTrkStylePage::BindWeightUpDown(double& weight)
{
    // The page steps the weight itself and the arrows follow it, once the
    // toolkit is done with the press: a spin button set or vetoed from
    // within its own change, with the page redrawn meanwhile, keeps
    // spinning and holds the mouse, so that nothing else of the sheet
    // answers.
    auto step = [this, &weight](wxSpinEvent& e) {
        const int delta = e.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
        // The weight is a member of the page, so the captured reference stays good as long as the
        // page does.
        CallAfter([this, &weight, delta] {
            if (IsBeingDeleted())
                return;
            // Takes in a number typed but not yet committed, so the step starts from what the user
            // sees.
            UpdateData(true);
            StepWeight(weight, delta);
        });
    };
    Bind(wxEVT_SPIN_UP, step, IDC_TRKSTYLE_WEIGHTSPIN);
    Bind(wxEVT_SPIN_DOWN, step, IDC_TRKSTYLE_WEIGHTSPIN);
    // The same limits as the clamp in StepWeight; change them together.
    if (auto* spin = GetDlgItemAs<wxSpinButton>(IDC_TRKSTYLE_WEIGHTSPIN))
        spin->SetRange(1, 8);
}

// The arrows hold whole numbers, so the weight is rounded for them: 2.5 sets 3, and 0.4 rounds to
// 0 and is raised to 1. The weight itself is not changed.
void CTrkStylePage::ShowWeightOnSpin(double weight)
{
    // The arrows follow the weight, so that each is disabled at its end.
    if (auto* spin = GetDlgItemAs<wxSpinButton>(IDC_TRKSTYLE_WEIGHTSPIN))
        spin->SetValue(static_cast<int>(std::clamp(std::lround(weight), 1L, 8L)));
}

void CTrkStylePage::BindLengthField(int id, bool commitOnly)
{
    if (wxWindow* field = GetDlgItem(id))
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            // Skipped first, so the control itself still handles the loss of focus.
            e.Skip();
            if (m_loading || IsBeingDeleted())
                return;
            // DoDataExchange hands this flag to DDX_Length and then clears it. It therefore holds
            // for the next exchange only, and CommitPage's own exchange runs with it off.
            edited = true;
            UpdateData(true);
            CommitPage();
        });
    if (commitOnly)
        return;
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_loading && IsInitialised() && edited)
            m_owner.SetModified(true);
    }, id);
}

void CTrkStylePage::OnShowClicked()
{
    if (m_loading)
        return;
    // Reads the other controls before the flag is turned. The box itself is not part of the
    // exchange: show is flipped here, and RefreshPage sets the tick from it.
    UpdateData(true);
    show = show ? 0 : 1;
    CommitPage();
}

void CTrkStylePage::OnColorClicked()
{
    auto* button = GetDlgItemAs<CColorButton>(IDC_TRKSTYLE_COLOR);
    if (!button || !button->ChooseColor())
        return;
    // The chosen colour is still only in the button; the commit's exchange brings it into the page
    // and the style.
    CommitPage();
    Refresh();
}

void CTrkStylePage::OnUnitsChosen()
{
    if (m_loading)
        return;
    UpdateData(true);
    // Written to the settings at once, so Cancel does not take the choice back. The other pages
    // pick it up when they become active.
    GetSettings().SetInt(SettingNo::Units, units);
    LoadControls();
}

void CTrkStylePage::OnNameChanged()
{
    if (m_loading || !IsInitialised())
        return;
    // Runs on each keystroke. The commit fills the controls again, and m_loading stops the events
    // this causes from coming back here.
    CommitPage();
}

void CTrkStylePage::OnOptions()
{
    m_owner.ShowOptionsMenu(*this, wxGetMousePosition());
}

void CTrkStylePage::OnPreviewPaint()
{
    wxWindow* preview = GetDlgItem(IDC_TRKSTYLE_PREVIEW);
    if (!preview)
        return;
    // The paint DC is made before the tests for a sample and a size, because wxWidgets needs one
    // in each paint event even when nothing is drawn.
    wxPaintDC dc(preview);
    const wxSize size = preview->GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    CRect rect(0, 0, size.x, size.y);
    // Takes 8 pixels off the left and right and 4 off the top and bottom: a 216 x 58 window leaves
    // 200 x 50.
    rect.DeflateRect(8, 4);
    Track* sample = m_owner.GetSampleTrack();
    if (!sample || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    FitSampleTrack(*sample, rect);
    DrawSampleTrack(dc, *sample, rect);
}

// --- the four pages

void CLineTrkPage::LoadFields(const RoadStyle& s)
{
    show = s.showtr;
    color = s.trkcol;
    weight = s.trkwid;
}

// Runs for each commit on any page, so a field added here must be loaded in LoadFields too, or a
// stale member would overwrite the style.
void CLineTrkPage::StoreFields(RoadStyle& s) const
{
    s.showtr = show;
    s.trkcol = color;
    s.trkwid = weight;
}

bool CLineTrkPage::OnInitDialog()
{
    CTrkStylePage::OnInitDialog();
    BindLengthField(IDC_TRKSTYLE_WEIGHT, true);
    BindWeightUpDown(weight);
    return true;
}

void CLineTrkPage::DoDataExchange(CDataExchange& dx)
{
    CTrkStylePage::DoDataExchange(dx);
    // The weight gets -1 where the lengths of the other pages get units, so the units choice does
    // not enter into it.
    DDX_Length(dx, IDC_TRKSTYLE_WEIGHT, &weight, LengthLayout(), -1, edited, false);
    // The arrows are moved only when values go to the controls, not while they are being read.
    if (!dx.m_bSaveAndValidate)
        ShowWeightOnSpin(weight);
    edited = false;
}

void CRailsTrkPage::LoadFields(const RoadStyle& s)
{
    show = s.showra;
    color = s.railcol;
    weight = s.railwid;
    spacing = s.railsep;
}

void CRailsTrkPage::StoreFields(RoadStyle& s) const
{
    s.showra = show;
    s.railcol = color;
    s.railwid = weight;
    s.railsep = spacing;
}

bool CRailsTrkPage::OnInitDialog()
{
    CTrkStylePage::OnInitDialog();
    BindLengthField(IDC_TRKSTYLE_WEIGHT, true);
    BindLengthField(IDC_TRKSTYLE_RAILSPACING);
    BindWeightUpDown(weight);
    return true;
}

void CRailsTrkPage::DoDataExchange(CDataExchange& dx)
{
    // The base runs first because it may exchange the units, which the spacing below is read and
    // shown in.
    CTrkStylePage::DoDataExchange(dx);
    DDX_Length(dx, IDC_TRKSTYLE_WEIGHT, &weight, LengthLayout(), -1, edited, false);
    if (!dx.m_bSaveAndValidate)
        ShowWeightOnSpin(weight);
    DDX_Length(dx, IDC_TRKSTYLE_RAILSPACING, &spacing, LengthLayout(), units, edited, true);
    edited = false;
}

void CRbedTrkPage::LoadFields(const RoadStyle& s)
{
    show = s.showrb;
    color = s.roadbed.color;
    // Kind 3 is index 1 and any other kind is index 0. StoreFields turns 1 back into 3 and 0 into
    // 1, so those two are the only kinds a commit writes.
    kindIndex = s.roadbed.kind == 3 ? 1 : 0;
    bitmap = RoadBitmapToShownName(s.roadbed.bitmap);
    width = s.rwid;
}

void CRbedTrkPage::StoreFields(RoadStyle& s) const
{
    s.showrb = show;
    s.roadbed.color = color;
    s.roadbed.kind = kindIndex == 1 ? 3 : 1;
    // The page holds the name as shown, while the style keeps the stored form. LoadFields makes
    // the opposite change.
    s.roadbed.bitmap = StoredRoadBitmapName(bitmap);
    s.rwid = width;
}

bool CRbedTrkPage::OnInitDialog()
{
    CTrkStylePage::OnInitDialog();
    BindLengthField(IDC_TRKSTYLE_RBEDWIDTH);
    // The name is committed when the field loses the focus, not on each key, so a half-typed path
    // is not looked up.
    if (wxWindow* field = GetDlgItem(IDC_TRKSTYLE_BITMAPNAME))
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            e.Skip();
            if (!IsLoading() && !IsBeingDeleted())
                CommitPage();
        });
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!IsLoading() && edited)
            GetStyleSheet().SetModified(true);
    }, IDC_TRKSTYLE_BITMAPNAME);
    // Both buttons need the handler, as each choice sends its event from the button that was
    // pressed.
    for (int id : {IDC_TRKSTYLE_SOLID, IDC_TRKSTYLE_BITMAP})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            if (!IsLoading())
                CommitPage();
        }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPickBitmap(); }, IDC_TRKSTYLE_PICKBITMAP);
    m_resizer.AddItem(this, IDC_TRKSTYLE_BITMAPNAME, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_TRKSTYLE_PICKBITMAP, ANCHOR_RIGHT);
    return true;
}

void CRbedTrkPage::DoDataExchange(CDataExchange& dx)
{
    CTrkStylePage::DoDataExchange(dx);
    DDX_Radio(dx, IDC_TRKSTYLE_SOLID, kindIndex);
    DDX_Text(dx, IDC_TRKSTYLE_BITMAPNAME, bitmap);
    DDX_Length(dx, IDC_TRKSTYLE_RBEDWIDTH, &width, LengthLayout(), units, edited, true);
    edited = false;
}

void CRbedTrkPage::OnPickBitmap()
{
    // The picker starts from the name now in the field, even when that has not been committed yet.
    UpdateData(true);
    const CString picked = GetSceneryCommandServices().PickSceneryFile(RoadBitmapToFullPath(bitmap));
    // An empty answer leaves the bitmap and the style as they are.
    if (picked.IsEmpty())
        return;
    bitmap = RoadBitmapToShownName(picked);
    // The picked name has to be shown first, since the commit reads the field and would bring back
    // the old name.
    LoadControls();
    CommitPage();
}

void CTiesTrkPage::LoadFields(const RoadStyle& s)
{
    show = s.showt;
    color = s.tcolor;
    length = s.tlen;
    width = s.twid;
    spacing = s.tspc;
}

void CTiesTrkPage::StoreFields(RoadStyle& s) const
{
    s.showt = show;
    s.tcolor = color;
    s.tlen = length;
    s.twid = width;
    s.tspc = spacing;
}

bool CTiesTrkPage::OnInitDialog()
{
    CTrkStylePage::OnInitDialog();
    // All three are lengths in the chosen units, so typing in them can mark the sheet modified
    // before the field is left.
    for (int id : {IDC_TRKSTYLE_TIELENGTH, IDC_TRKSTYLE_TIEWIDTH, IDC_TRKSTYLE_TIESPACING})
        BindLengthField(id);
    return true;
}

void CTiesTrkPage::DoDataExchange(CDataExchange& dx)
{
    CTrkStylePage::DoDataExchange(dx);
    DDX_Length(dx, IDC_TRKSTYLE_TIELENGTH, &length, LengthLayout(), units, edited, true);
    DDX_Length(dx, IDC_TRKSTYLE_TIEWIDTH, &width, LengthLayout(), units, edited, true);
    DDX_Length(dx, IDC_TRKSTYLE_TIESPACING, &spacing, LengthLayout(), units, edited, true);
    edited = false;
}

// --- CTrkStyleSheetEx

CTrkStyleSheetEx::CTrkStyleSheetEx(wxWindow* parent, ::Layout* /*layout*/)
    : CResizablePropertySheet("Layout Road Styles", parent, std::clamp(g_roadStylesLastPage, 0, 3)),
      m_line(std::make_unique<CLineTrkPage>(*this)),
      m_roadbed(std::make_unique<CRbedTrkPage>(*this)),
      m_ties(std::make_unique<CTiesTrkPage>(*this)),
      m_rails(std::make_unique<CRailsTrkPage>(*this))
{
    // There is no Apply button, so the styles reach the layout only through OK.
    m_sheetFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    // The remembered page is an index into this order, which the constructor limits to 0 to 3.
    AddPage(m_line.get());
    AddPage(m_roadbed.get());
    AddPage(m_ties.get());
    AddPage(m_rails.get());
    // Unset means that no new default was chosen; MakeCurrentStyleDefault fills it and OK stores
    // it.
    m_newDefault.SetUnset(true);
    // The target is the layout of the document active now; the layout argument plays no part.
    m_doc = GetShellServices().GetActiveDoc();
    m_target = m_doc ? &m_doc->GetLayout() : nullptr;
    // Made even without a target, so GetWorkingStyles has a list to answer; the sample track then
    // does not exist.
    m_working = std::make_unique<::Layout>();
    if (m_target) {
        RoadStyleMgr& working = m_working->GetTracks().GetRoadStyles();
        working = m_target->GetTracks().GetRoadStyles();
        // A first style with rails, ties and roadbed all off would leave little to see in the
        // sample. OnSheetOK turns this off again before it commits.
        ForceFirstStyleVisible(working, true);
        m_sample = MakeSampleTrack(m_working->GetTracks());
    }
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kRoadStylesHelpTopic); },
         ID_SHEET_HELP);
}

CTrkStyleSheetEx::~CTrkStyleSheetEx()
{
    // The pages go while the working styles they read still exist: a
    // field that loses the focus as it goes commits into them.
    m_rails.reset();
    m_ties.reset();
    m_roadbed.reset();
    m_line.reset();
}

bool CTrkStyleSheetEx::OnInitDialog()
{
    CResizablePropertySheet::OnInitDialog();
    if (RoadStyle* style = GetCurrentStyle())
        LoadStyleIntoPages(*style, ' ');
    return true;
}

RoadStyleMgr* CTrkStyleSheetEx::GetWorkingStyles()
{
    return &m_working->GetTracks().GetRoadStyles();
}

RoadStyle* CTrkStyleSheetEx::GetCurrentStyle()
{
    RoadStyleMgr& styles = *GetWorkingStyles();
    if (!styles.HasStyles())
        return nullptr;
    // An index outside the list falls back to the first style, and the member is corrected with
    // it.
    if (m_currentIndex < 0 || m_currentIndex >= styles.GetCount())
        m_currentIndex = 0;
    // The manager gives out its list as const, but this list is the sheet's own copy. The pointer
    // can go stale when styles are added or deleted, so fetch it again afterwards.
    return const_cast<RoadStyle*>(&styles.GetStyles()[m_currentIndex]);
}

CTrkStylePage* CTrkStyleSheetEx::GetStylePage(int index) const
{
    return dynamic_cast<CTrkStylePage*>(GetPage(index));
}

void CTrkStyleSheetEx::SelectStyle(int index)
{
    // Stores nothing from the pages; GoToStyle does that before it calls this.
    m_currentIndex = index;
    RoadStyle* style = GetCurrentStyle();
    if (!style)
        return;
    LoadStyleIntoPages(*style, ' ');
    if (m_sample)
        m_sample->SetRoadStyle(style->id);
}

void CTrkStyleSheetEx::LoadStyleIntoPages(const RoadStyle& style, char letter)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CTrkStylePage* page = GetStylePage(i);
        if (!page || (letter != ' ' && page->GetPageLetter() != letter))
            continue;
        page->LoadFields(style);
        // Each page keeps its own number and name, because CollectPagesIntoStyle takes both from
        // whichever page is active.
        page->numberText = IntToStr(style.id);
        page->nameText = style.name;
    }
    auto* active = dynamic_cast<CTrkStylePage*>(GetActivePage());
    if (active && active->IsInitialised()) {
        active->LoadControls();
        active->RefreshPage();
    }
}

void CTrkStyleSheetEx::CollectPagesIntoStyle(RoadStyle& style)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CTrkStylePage* page = GetStylePage(i))
            page->StoreFields(style);
    // The name can differ between pages while it is being edited, and the active page has the
    // newest one. Before a page is active the line page stands in.
    auto* active = dynamic_cast<CTrkStylePage*>(GetActivePage());
    if (!active)
        active = m_line.get();
    // The id makes a round trip through the number text, so that text must stay the plain number
    // that LoadStyleIntoPages put there.
    style.id = StrToInt(active->numberText);
    style.name = active->nameText;
}

void CTrkStyleSheetEx::SetModified(bool modified)
{
    m_modified = modified;
    if (CPropertyPage* active = GetActivePage())
        active->SetModified(modified);
}

void CTrkStyleSheetEx::CommitStyles()
{
    if (!m_target || !m_doc)
        return;
    const RoadStyleMgr& working = *GetWorkingStyles();
    // Edits that were changed back leave equal lists, and no empty undo step is pushed.
    if (m_target->GetTracks().GetRoadStyles().Equals(working))
        return;
    m_doc->PushTask(std::make_unique<CModRoadStyleTask>(m_target, working));
}

void CTrkStyleSheetEx::ForceFirstStyleVisible(RoadStyleMgr& styles, bool on)
{
    if (!styles.HasStyles())
        return;
    RoadStyle& first = const_cast<RoadStyle&>(styles.GetStyles().front());
    if (on) {
        // Acts only when all three parts are off, and m_forcedVisible records that. The call with
        // false does nothing unless the flag is set.
        if (!first.showra && !first.showt && !first.showrb) {
            first.showra = first.showt = first.showrb = 1;
            m_forcedVisible = true;
        }
    } else if (m_forcedVisible) {
        first.showra = first.showt = first.showrb = 0;
        m_forcedVisible = false;
    }
}

void CTrkStyleSheetEx::RememberPage()
{
    const int index = GetActiveIndex();
    if (index >= 0)
        g_roadStylesLastPage = index;
}

void CTrkStyleSheetEx::OnSheetOK()
{
    // The active page can refuse to be left, and the sheet then stays open with nothing committed.
    if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return;
    if (m_modified) {
        if (m_target) {
            // Must come before CommitStyles: the flags switched on for the sample would otherwise
            // count as an edit and reach the layout.
            ForceFirstStyleVisible(*GetWorkingStyles(), false);
            CommitStyles();
        }
        if (!m_newDefault.IsUnset()) {
            const RoadStyle stored;
            // A default equal to the one a new RoadStyle starts with is not written, and no
            // message appears.
            if (!m_newDefault.Equals(stored, true)) {
                m_newDefault.StoreInSettings();
                AppMessageBox("Global road style settings are updated.", MB_OK | MB_DONT_SHOW_AGAIN);
            }
            m_newDefault.SetUnset(true);
        }
        SendMainCommand(kRoadStylesNoteRefresh);
        SendMainCommand(ID_REFRESH);
    }
    RememberPage();
    EndDialog(IDOK);
}

void CTrkStyleSheetEx::OnSheetCancel()
{
    // The page is remembered as with OK, but the working styles are dropped with the sheet.
    RememberPage();
    EndDialog(IDCANCEL);
}

// --- the options menu

void CTrkStyleSheetEx::ShowOptionsMenu(CTrkStylePage& page, const wxPoint& screen)
{
    wxMenu menu;
    menu.Append(UiIdForCommand(ID_ROADSTYLE_CREATE), "Create New Style");
    menu.Append(UiIdForCommand(ID_ROADSTYLE_DELETE), "Delete Style...");
    menu.AppendSeparator();
    menu.Append(UiIdForCommand(ID_ROADSTYLE_COPY), "Copy Style");
    menu.Append(UiIdForCommand(ID_ROADSTYLE_PASTE), "Paste Style");
    menu.AppendSeparator();
    menu.Append(UiIdForCommand(ID_ROADSTYLE_SELECT), "Select By This Style");
    menu.Append(UiIdForCommand(ID_ROADSTYLE_DEFAULT), "Make This The Default...");
    menu.Append(UiIdForCommand(ID_ROADSTYLE_FACTORY), "Set To Factory Default");
    // Paste needs a style copied earlier.
    menu.Enable(UiIdForCommand(ID_ROADSTYLE_PASTE), HasCopiedRoadStyle());
    // The first style cannot be deleted; DeleteCurrentStyle makes the same test.
    menu.Enable(UiIdForCommand(ID_ROADSTYLE_DELETE), m_currentIndex > 0);
    // The choice goes to the page, whose menu handler passes it to RunStyleCommand.
    TrackPopupAndSend(menu, screen.x, screen.y, &page);
}

void CTrkStyleSheetEx::RunStyleCommand(CTrkStylePage& page, int command)
{
    switch (command) {
    case ID_ROADSTYLE_CREATE: CreateNewStyle(page); break;
    case ID_ROADSTYLE_DELETE: DeleteCurrentStyle(page); break;
    case ID_ROADSTYLE_COPY:
        if (RoadStyle* style = GetCurrentStyle())
            CopyRoadStyle(*style);
        break;
    case ID_ROADSTYLE_PASTE: PasteIntoCurrentStyle(page); break;
    case ID_ROADSTYLE_SELECT: SelectByCurrentStyle(); break;
    case ID_ROADSTYLE_DEFAULT: MakeCurrentStyleDefault(page); break;
    case ID_ROADSTYLE_FACTORY: SetCurrentToFactory(page); break;
    default: break;
    }
}

void CTrkStyleSheetEx::CreateNewStyle(CTrkStylePage& page)
{
    RoadStyleMgr& styles = *GetWorkingStyles();
    if (!styles.HasStyles())
        return;
    // The new style starts with the look of the first one, as a copy by value, but without its id
    // and name.
    RoadStyle added = styles.GetStyles().front();
    added.id = 0;
    added.name.Empty();
    styles.AddStyle(added);
    // GoToStyle first stores the pages into the style being left. With 3 styles the new one is the
    // fourth, at index 3.
    page.GoToStyle(styles.GetCount() - 1);
    page.CommitPage();
}

void CTrkStyleSheetEx::DeleteCurrentStyle(CTrkStylePage& page)
{
    if (m_currentIndex <= 0)
        return;
    const int answer = AppMessageBox(
        "This deletes the current style and removes it from any associated tracks.\n"
        "The change is not undoable, but does not become permanent until you save the layout.\n\n"
        "Do you want to proceed?",
        MB_YESNOCANCEL | MB_DONT_ASK_AGAIN, 0, "DeleteThisStyle");
    if (answer != IDYES)
        return;
    RoadStyle* style = GetCurrentStyle();
    if (!style)
        return;
    // Kept for the report, because the style pointer is not usable after the deletion.
    const int number = style->id;
    const int count =
        GetWorkingStyles()->DeleteStyle(m_currentIndex, m_target ? &m_target->GetTracks() : nullptr);
    // Uses SelectStyle and not GoToStyle: the pages still hold the deleted style's values, and
    // GoToStyle would write them into the style that took its place. The index was above 0, so one
    // less is still valid.
    SelectStyle(m_currentIndex - 1);
    page.CommitPage();
    CString report;
    report.Format("Style %d was deleted and removed from %d track%s.", number, count, PluralS(count).c_str());
    AppMessageBox(report, MB_OK);
}

void CTrkStyleSheetEx::PasteIntoCurrentStyle(CTrkStylePage& page)
{
    RoadStyle* current = GetCurrentStyle();
    if (!current)
        return;
    // The paste goes into a copy that is loaded into the pages. GoToStyle on the same index then
    // collects the pages, and this is how the pasted values reach the working style.
    RoadStyle copy = *current;
    PasteRoadStyle(copy);
    LoadStyleIntoPages(copy, ' ');
    page.GoToStyle(m_currentIndex);
    page.CommitPage();
}

void CTrkStyleSheetEx::SelectByCurrentStyle()
{
    const RoadStyle* style = GetCurrentStyle();
    if (!style || !m_target)
        return;
    // Style 1 is searched for as 0, while any other id is used as it is: 4 stays 4. The search
    // runs on the target's tracks, not on the working layout.
    const int number = style->id == 1 ? 0 : style->id;
    const int count = m_target->GetTracks().SelectByRoadStyle(number);
    if (m_doc)
        if (CKZMView* view = m_doc->GetFirstView())
            SendToView(*view, kTrackDialogRefresh);
    SendMainCommand(ID_REFRESH);
    if (count == 0) {
        AppMessageBox("No tracks found matching this style.", MB_OK);
        return;
    }
    CString report;
    report.Format("Selected %d track%s matching this style.", count, PluralS(count).c_str());
    AppMessageBox(report, MB_OK);
}

void CTrkStyleSheetEx::MakeCurrentStyleDefault(CTrkStylePage& page)
{
    const int answer = AppMessageBox(
        "This copies the current style to global registry settings, where it becomes the default style "
        "for all new and unstyled layouts.\n"
        "The change is not undoable, but does not take effect until you click OK to dismiss the Road "
        "Styles dialog.\n\nDo you want to proceed?",
        MB_YESNOCANCEL | MB_DONT_ASK_AGAIN, 0, "MakeThisDefault");
    if (answer != IDYES)
        return;
    // The page's edits are collected first and count as a change, so
    // that OK stores the default.
    page.CommitPage();
    // Held as a copy, so later edits to the style do not change the default that OK will store.
    if (const RoadStyle* style = GetCurrentStyle())
        m_newDefault = *style;
}

void CTrkStyleSheetEx::SetCurrentToFactory(CTrkStylePage& page)
{
    RoadStyle* current = GetCurrentStyle();
    if (!current)
        return;
    RoadStyle factory(true);
    factory.SetFactoryDefaults();
    // The id is kept so that tracks using this style still find it. Ids 0 and 1 are also named
    // "Default".
    factory.id = current->id;
    if (factory.id <= 1)
        factory.name = "Default";
    *current = factory;
    // The pages must hold the factory values before GoToStyle, which writes the pages back over
    // the current style.
    LoadStyleIntoPages(factory, ' ');
    page.GoToStyle(m_currentIndex);
    page.CommitPage();
}

// --- opening

CTrkStyleSheetEx* MakeRoadStylesSheet(wxWindow* owner)
{
    auto* sheet = new CTrkStyleSheetEx(owner, nullptr);
    // If the window cannot be made, the sheet is deleted here and the caller gets null.
    if (!sheet->CreateModal(owner)) {
        delete sheet;
        return nullptr;
    }
    return sheet;
}
