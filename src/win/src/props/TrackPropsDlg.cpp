/*
 * Runs three property windows for track objects: a small one for a single object, one for
 * turntables that also picks their scenery, and a modeless one that edits every selected straight
 * and curve together. In the last, LoadSelection merges the tracks into member fields, and
 * DoDataExchange carries those to and from the controls. Edits reach the fields through MarkDirty,
 * and ApplyToTracks writes them back track by track inside one undo task. Placeholder values mean
 * "none" or "mixed" and must not reach a track. Tracks are remembered by number between filling
 * and applying.
 */
#include "props/TrackPropsDlg.h"

#include <cmath>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "Profile.h"
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/WindowPos.h"
#include "kit/WxText.h"
#include "ops/TrackLocn.h"
#include "props/ScnPropsSheet.h"
#include "props/ValueExchange.h"
#include "scenery/Hiliter.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "script/LayoutLinkDlg.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "undo/TaskMgr.h"
#include "undo/TrackModTasks.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"

namespace trackpropsdlg {

constexpr int kRefreshCommand = 174;
constexpr int kDocChangedCommand = 188;
constexpr int kTrackPropsHelpTopic = 66;

// Halves go towards the larger number: 2.5 becomes 3, and -2.5 becomes -2.
int RoundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

int TrackUnitsSetting()
{
    return GetSettings().GetInt(SettingNo::Units);
}

// The runner lives in a function-local static, so it is built on first use and can be set before
// this file's own statics would be ready.
TrackRoadStylesRunner& RoadStylesRunner()
{
    static TrackRoadStylesRunner runner;
    return runner;
}

// The result is the index of the matching radio button: 0 normal, 1 hidden, 2 tunnel. The tunnel
// flag is tested first, so it wins when a track is hidden as well.
int TrackVisibility(const Track& t)
{
    if (t.HasFlags(RRF_TUNNEL))
        return 2;
    return t.IsHidden() ? 1 : 0;
}

// Also a radio button index. The car flags count only on a hidden track, and a track that is not
// hidden gives 0 whatever its flags say. If both flags are set, invisible wins.
int TrackCars(const Track& t)
{
    if (!t.IsHidden())
        return 0;
    if (t.HasFlags(RRF_CARS_INVISIBLE))
        return 1;
    return t.HasFlags(RRF_CARS_VISIBLE) ? 2 : 0;
}

// Accepts null, which lets ResolveTracks pass on the result of a failed lookup without a test of
// its own.
bool IsTrackPiece(const RRObj* obj)
{
    return obj && (obj->type == RRT_STR || obj->type == RRT_CUR);
}

void SetFlag(Track& t, uint32_t flag, bool on)
{
    if (on)
        t.AddFlags(flag);
    else
        t.ClearFlags(flag);
}

} // namespace trackpropsdlg

using namespace trackpropsdlg;

// An empty function is allowed: OnStyleChosen tests the runner before calling it and otherwise
// falls back to the previous style.
void SetTrackRoadStylesRunner(TrackRoadStylesRunner runner)
{
    RoadStylesRunner() = std::move(runner);
}

// --- TrackObjPropsDlg

TrackObjPropsDlg::TrackObjPropsDlg(::Layout* layout, RRObj* object, wxWindow* parent, int templateId)
    : CModelessDialog(templateId, parent), m_layout(layout), m_object(object), m_units(TrackUnitsSetting())
{
    // TrackPropsExDlg passes null here and fills the fields itself, so the code below serves
    // single objects only.
    if (!object)
        return;
    m_number = IntToStr(object->id);
    switch (object->type) {
    case RRT_STR:
    case RRT_CUR: {
        auto* track = dynamic_cast<Track*>(object);
        m_lengthLabel = LoadResString(40556, "Length:");
        if (track) {
            // A length below 1 is not used as it stands: the links are resolved and the length is
            // read again afterwards.
            if (track->GetLength() < 1)
                track->ResolveLinks();
            m_length = track->GetLength();
        }
        m_title = LoadResString(40557, "Straight Track");
        // A curve is also a track, so it has its length and the straight title by now; this adds
        // the radius and replaces the title.
        if (auto* curve = dynamic_cast<Curve*>(object)) {
            m_radiusLabel = LoadResString(40558, "Radius:");
            m_radius = RoundHalfUp(curve->GetArc().radius);
            m_title = LoadResString(40601, "Curve");
        }
        break;
    }
    case RRT_CTR:
    case RRT_CIR:
    case RRT_TTB:
    case RRT_XFT:
        // Round objects have one size only. It goes into the length field under a "Radius:" label,
        // while m_radius and its label keep their starting values.
        m_lengthLabel = LoadResString(40558, "Radius:");
        if (auto* ctr = dynamic_cast<Ctr*>(object))
            m_length = ctr->GetRadius();
        if (object->type == RRT_TTB)
            m_title = LoadResString(40603, "Turntable");
        else if (object->type == RRT_XFT)
            m_title = LoadResString(40602, "Transfer Table");
        else
            m_title = LoadResString(40604, "Circle");
        break;
    default: break;
    }
}

bool TrackObjPropsDlg::OnInitDialog()
{
    // The combo needs its entries before the base class loads the controls, or the index in
    // m_units would have nothing to select.
    FillUnitsCombo(GetDlgItemAs<wxChoice>(IDC_TRK_UNITS));
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnUnitsChanged(); }, IDC_TRK_UNITS);
    if (!m_title.IsEmpty())
        SetTitle(ToWx(m_title));
    return CModelessDialog::OnInitDialog();
}

void TrackObjPropsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_TRK_UNITS, m_units);
    // The lengths are converted with the stored setting, not with m_units. The two differ for a
    // moment in OnUnitsChanged, which relies on this.
    const int units = TrackUnitsSetting();
    DDX_Length(dx, IDC_TRK_LENGTH, &m_length, m_layout, units, false, true);
    DDX_Length(dx, IDC_TRK_RADIUS, &m_radius, m_layout, units, false, true);
    DDX_Text(dx, IDC_TRK_LENGTH_LABEL, m_lengthLabel);
    DDX_Text(dx, IDC_TRK_RADIUS_LABEL, m_radiusLabel);
    DDX_Text(dx, IDC_TRK_NUMBER, m_number);
}

void TrackObjPropsDlg::OnUnitsChanged()
{
    // The order matters: this read still uses the old unit setting, then the setting changes, and
    // the final UpdateData shows the same lengths in the new unit.
    if (!UpdateData(true))
        return;
    // A combo without a selection leaves the setting as it was.
    if (m_units >= 0)
        GetSettings()[SettingNo::Units].value = IntToStr(m_units);
    UpdateData(false);
}

// --- TurntableObjPropsDlg

TurntableObjPropsDlg::TurntableObjPropsDlg(::Layout* layout, Turntable* table, wxWindow* parent)
    : TrackObjPropsDlg(layout, table, parent, IDD_TURNTABLE_PROPS), m_table(table)
{}

bool TurntableObjPropsDlg::OnInitDialog()
{
    // The list is filled before the base loads the controls.
    if (auto* scenery = GetDlgItemAs<wxChoice>(IDC_TRK_SCENERY)) {
        scenery->Clear();
        scenery->Append(ToWx(LoadResString(40360, "(none)")));
        // Entry 0 is "(none)". The index doubles as the "no match yet" mark in the loop below, so
        // the first matching scenery object is the one selected.
        m_sceneryIndex = 0;
        const CString attached = m_table ? m_table->GetScnObjName() : CString();
        if (m_layout) {
            const ScnObjList& list = m_layout->GetTracks().GetScenery();
            for (int i = 0; i < list.GetCount(); ++i) {
                // Entries that are not scenery objects are skipped, so list and combo positions
                // drift apart. With a skipped second entry, the third one becomes combo entry 2,
                // which is why the index is taken from the combo's count and not from i.
                const auto* obj = dynamic_cast<const ScnObj*>(list.GetAt(i));
                if (!obj)
                    continue;
                const CString name = obj->GetDisplayName(true);
                scenery->Append(ToWx(name));
                if (m_sceneryIndex == 0 && !attached.IsEmpty() &&
                    (name.CompareNoCase(attached) == 0 ||
                     obj->GetDisplayName(false).CompareNoCase(attached) == 0))
                    m_sceneryIndex = static_cast<int>(scenery->GetCount()) - 1;
            }
        }
    }
    // Keeps m_sceneryIndex in step with the combo as soon as the user picks an entry.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateData(true); }, IDC_TRK_SCENERY);
    TrackObjPropsDlg::OnInitDialog();
    const std::pair<int, int> anchors[] = {
        {IDC_TRK_UNITS, 7}, {IDC_TRK_SCENERY, 7}, {IDOK, 6}, {IDCANCEL, 6}};
    for (const auto& [id, flags] : anchors)
        m_resizer.AddItem(this, id, flags);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_TRK_MIN_SIZE);
    return true;
}

void TurntableObjPropsDlg::DoDataExchange(CDataExchange& dx)
{
    TrackObjPropsDlg::DoDataExchange(dx);
    DDX_CBIndex(dx, IDC_TRK_SCENERY, m_sceneryIndex);
}

void TurntableObjPropsDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The name stays empty for "(none)" and for an index outside the list, and setting an empty
    // name detaches the scenery from the table.
    CString name;
    if (auto* scenery = GetDlgItemAs<wxChoice>(IDC_TRK_SCENERY);
        scenery && m_sceneryIndex > 0 && m_sceneryIndex < static_cast<int>(scenery->GetCount()))
        name = FromWx(scenery->GetString(static_cast<unsigned>(m_sceneryIndex)));
    if (m_table)
        m_table->SetScnObjName(name);
    CModelessDialog::OnOK();
}

void TurntableObjPropsDlg::RestorePosition()
{
    // The entry is shared with Track Properties, whose many controls want
    // a much larger window: the table takes only that window's corner, as a
    // window of fixed size does, and keeps the size of its own few controls.
    const CString text = GetProfileString(kWindowPosSection, GetPositionKey(), "");
    // Without a stored entry the window stays where it was first placed.
    if (text.IsEmpty())
        return;
    const CRect stored = ParseWindowPos(text, nullptr);
    const wxSize own = GetSize();
    const wxRect g = wxDisplay(0u).GetGeometry();
    const CSize screen(g.GetWidth(), g.GetHeight());
    // The rectangle joins the stored corner to the window's own size: a stored 100, 50, 900, 700
    // and a window of 300 by 200 give 100, 50, 400, 250. After it is fitted to the first display
    // only its corner is used, so the size cannot change.
    const CRect r = FitRectInArea(
        KeepOnScreen(CRect(stored.left, stored.top, stored.left + own.x, stored.top + own.y), screen),
        CRect(0, 0, screen.cx, screen.cy));
    Move(r.left, r.top);
}

// --- TrackPropsExDlg

TrackPropsExDlg::TrackPropsExDlg(::Layout* layout, RRObj* object, wxWindow* parent, CKZMView* view,
                                 int templateId)
    : TrackObjPropsDlg(layout, nullptr, parent, templateId), m_view(view)
{
    // Must run before the selection code below, since the base class was given no object and has
    // left the texts empty.
    ResetFields();
    m_title = "Track Properties";
    // An object that is selected already keeps the present selection, and nothing is remembered
    // for closing.
    if (object && layout && !object->IsSelected()) {
        Tracks& tracks = layout->GetTracks();
        std::set<RRObj*> group;
        if (view && view->GetHiliter().GetKind() == HiliteKind::Set && !object->GetTag().IsEmpty())
            for (Track* t : tracks.FindTracksByLabel(object->GetTag()))
                group.insert(t);
        // The group is empty when no label set is highlighted, when the object has no label, or
        // when no track carries it. Then the object is selected alone.
        if (!group.empty())
            tracks.SelectObjects(group, false);
        else
            tracks.SelectObject(object, false);
        // Kept so that closing the window can take back the selection made here.
        m_remembered = object;
        GetDocServices().SendMainCommand(kRefreshCommand);
    }
}

// Puts each merged field into its "nothing seen yet" state, which the Merge functions need to tell
// the first track from later ones. It has to run before every round of MergeTrack calls, or values
// of the last selection would mix with the new ones.
void TrackPropsExDlg::ResetFields()
{
    m_visibility = kIntNone;
    m_cars = kIntNone;
    m_untouchable = kTriNone;
    m_overpass = kTriNone;
    m_hideLabel = kTriNone;
    // Links start at 0 and not at the "none" state, because MergeTrack recognises the first track
    // by m_trackCount.
    m_linked = 0;
    m_styleIndex = kIntNone;
    m_label = m_linkLayout = m_linkRef = m_number = m_type = m_jxns = "-";
    m_length = m_radius = kLengthNone;
    m_lengthLabel = "Length:";
    m_radiusLabel = "Radius:";
    m_numbers.clear();
    m_trackCount = 0;
    m_singleSpur = false;
    m_dirty = false;
}

std::vector<Track*> TrackPropsExDlg::CollectSelectedTracks() const
{
    std::vector<Track*> found;
    if (!m_layout)
        return found;
    Tracks& tracks = m_layout->GetTracks();
    // The scan position is held by the Tracks object, so the whole list is gathered here before a
    // caller starts to work on the tracks. Selected objects of other types are passed over.
    tracks.BeginObjectScan(RRF_SELECTED, false, false);
    while (RRObj* obj = tracks.GetNextObject())
        if (IsTrackPiece(obj))
            if (auto* t = dynamic_cast<Track*>(obj))
                found.push_back(t);
    return found;
}

std::vector<Track*> TrackPropsExDlg::ResolveTracks() const
{
    // Numbers, not pointers: a track deleted since the window was filled
    // is skipped.
    std::vector<Track*> found;
    if (!m_layout)
        return found;
    for (int number : m_numbers)
        if (Track* t = m_layout->GetTracks().FindTrack(number); IsTrackPiece(t))
            found.push_back(t);
    return found;
}

// Adds one track to the merged fields. The first track after ResetFields supplies the values, and
// a later one that disagrees turns the field into its "differs" state.
void TrackPropsExDlg::MergeTrack(Track& t)
{
    m_numbers.insert(t.id);
    MergeText(m_type, t.IsCurve() ? "Curved track" : "Straight track");
    CString jxns;
    jxns.Format("%d - %d", t.GetStartJxn(), t.GetEndJxn());
    MergeText(m_jxns, jxns);
    // The length has to be resolved before it is merged, or an unresolved track would make the
    // field look mixed.
    if (t.GetLength() <= 0)
        t.ResolveLinks();
    MergeDouble(m_length, t.GetLength());
    // Straights have no radius: a mixed selection shows the curves' own,
    // whatever the order of the tracks.
    if (const auto* curve = dynamic_cast<const Curve*>(&t))
        MergeDouble(m_radius, RoundHalfUp(curve->GetArc().radius));
    MergeInt(m_visibility, TrackVisibility(t));
    MergeInt(m_cars, TrackCars(t));
    MergeTriState(m_untouchable, t.HasFlags(RRF_UNTOUCHABLE));
    MergeTriState(m_overpass, t.HasFlags(RRF_OVERPASS));
    MergeTriState(m_hideLabel, t.HasFlags(RRF_HIDE_LABEL));
    MergeText(m_label, t.GetTag());
    const int style = t.GetRoadStyleNumber();
    // Style numbers 0 and 1 both show as list entry 0, "Default". ApplyFieldsTo writes that entry
    // back as 0. Other numbers are looked up to find their position in the list.
    MergeInt(m_styleIndex, style == 0 || style == 1 ? 0 : m_layout->GetTracks().GetRoadStyles().FindIndex(style));
    const bool linked = t.HasLink();
    // The first track sets the state outright. Once it is "differs" it equals neither 0 nor 1, so
    // it stays that way: linked, unlinked, linked gives 1, then differs, then differs.
    if (m_trackCount == 0)
        m_linked = linked ? 1 : 0;
    else if (m_linked != (linked ? 1 : 0))
        m_linked = kTriDiffers;
    // Only linked tracks take part, so unlinked ones in the selection do not turn the link texts
    // into mixed ones.
    if (linked) {
        CString layoutName, ref;
        t.GetLinkLayout(layoutName, ref, false);
        MergeText(m_linkRef, ref);
        MergeText(m_linkLayout, layoutName);
    }
    ++m_trackCount;
}

// Unapplied edits are dropped: the fields are reset and built anew from the tracks that are
// selected now.
void TrackPropsExDlg::LoadSelection()
{
    const std::vector<Track*> tracks = CollectSelectedTracks();
    ResetFields();
    for (Track* t : tracks)
        MergeTrack(*t);
    // Only one spur on its own can have its link edited; UpdateControls reads this flag.
    m_singleSpur = tracks.size() == 1 && tracks[0]->IsSpur();
    // Neither of the two type texts holds a dash, so one found here comes from a placeholder and
    // not from a track.
    if (m_type.Find('-') >= 0)
        m_type = "Straights + curves";
    if (!m_numbers.empty())
        m_number = IntSetToCommaList(m_numbers);
    // With no curve in the selection the radius has no value, and its label is blanked with it.
    m_radiusLabel = m_radius == kLengthNone ? CString() : CString("Radius:");
    // The list has to be filled before UpdateData, which selects the style by its index.
    FillStyleList();
    UpdateData(false);
    UpdateControls();
    m_dirty = false;
    EnableDlgItem(IDC_TRK_APPLY, false);
    GotoDlgCtrl(IDC_TRK_LABEL);
}

void TrackPropsExDlg::FillStyleList()
{
    auto* list = GetDlgItemAs<wxChoice>(IDC_TRK_STYLE);
    if (!list || !m_layout)
        return;
    list->Clear();
    const RoadStyleMgr& styles = m_layout->GetTracks().GetRoadStyles();
    // List positions equal style indexes, which m_styleIndex depends on. The command is added
    // last: three styles take entries 0 to 2, and "Road Styles..." is entry 3.
    for (int i = 0; i < styles.GetCount(); ++i)
        list->Append(i == 0 ? wxString("Default") : ToWx(styles.GetStyles()[i].name));
    list->Append("Road Styles...");
}

bool TrackPropsExDlg::OnInitDialog()
{
    static const std::pair<int, int> anchors[] = {
        {IDC_TRK_NUMBER, 7},     {1160, 6},           {IDC_TRK_LABEL, 6},    {IDC_TRK_HIDE_LABEL, 6},
        {1162, 6},               {IDC_TRK_STYLE, 6},  {IDC_TRK_UNTOUCHABLE, 6}, {IDC_TRK_OVERPASS, 6},
        {1161, 6},               {IDC_TRK_UNITS, 6},  {1163, 6},             {IDC_TRK_LINKED, 6},
        {IDC_TRK_LINK_EDIT, 6},  {IDOK, 10},          {IDCANCEL, 10},        {IDC_TRK_APPLY, 10},
        {IDC_TRK_HELP, 10}};
    for (const auto& [id, flags] : anchors)
        m_resizer.AddItem(this, id, flags);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_TRK_MIN_SIZE);
    m_labelAccepted = false;

    // Each handler holds a reference to a member of this dialog, not to the lambda's parameter, so
    // it remains valid after onTri returns.
    auto onTri = [this](int id, int& value) {
        Bind(wxEVT_CHECKBOX, [this, &value](wxCommandEvent&) { OnTriState(value); }, id);
    };
    onTri(IDC_TRK_HIDE_LABEL, m_hideLabel);
    onTri(IDC_TRK_UNTOUCHABLE, m_untouchable);
    onTri(IDC_TRK_OVERPASS, m_overpass);
    onTri(IDC_TRK_LINKED, m_linked);
    for (int i = 0; i < 3; ++i) {
        // The ids of each group follow one another in the order of the values, so i is both the
        // offset and the value: IDC_TRK_NORMAL + 2 is 1221, the tunnel button, and tunnel is 2.
        Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnVisibility(i); }, IDC_TRK_NORMAL + i);
        Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnCars(i); }, IDC_TRK_CARS_OUTLINES + i);
    }
    // Setting the text from code raises this event too. Without the test, MarkDirty would refill
    // the edit, raise the event again and mark an untouched window as changed.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_loading)
            MarkDirty();
    }, IDC_TRK_LABEL);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnStyleChosen(); }, IDC_TRK_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLinkEdit(); }, IDC_TRK_LINK_EDIT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, IDC_TRK_APPLY);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kTrackPropsHelpTopic); },
         IDC_TRK_HELP);
    TrackObjPropsDlg::OnInitDialog();
    LoadSelection();
    return true;
}

void TrackPropsExDlg::DoDataExchange(CDataExchange& dx)
{
    // Filling the label edit is no edit of the user's.
    const bool wasLoading = m_loading;
    m_loading = !dx.m_bSaveAndValidate;
    // Puts the old value back on every way out, including the early return for reading. Restoring
    // the old value, not simply false, keeps the guard up when one exchange runs inside another.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_loading, wasLoading};
    TrackObjPropsDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_TRK_TYPE, m_type);
    DDX_Text(dx, IDC_TRK_JXNS, m_jxns);
    DDX_Text(dx, IDC_TRK_LABEL, m_label);
    DDX_CBIndex(dx, IDC_TRK_STYLE, m_styleIndex);
    // Check boxes and radio buttons are taken from their clicks: a group
    // of radio buttons cannot show "none" or "mixed" here, and reading one
    // back would turn a mixed value into the first button.
    if (dx.m_bSaveAndValidate)
        return;
    const std::pair<int, int> boxes[] = {{IDC_TRK_HIDE_LABEL, m_hideLabel},
                                         {IDC_TRK_UNTOUCHABLE, m_untouchable},
                                         {IDC_TRK_OVERPASS, m_overpass},
                                         {IDC_TRK_LINKED, m_linked}};
    // State 2 is the box's third, mixed look. The "no value yet" state is drawn as an empty box.
    for (const auto& [id, value] : boxes)
        CheckDlgButton(id, value == kTriDiffers ? 2 : value == 1 ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        if (auto* radio = GetDlgItemAs<wxRadioButton>(IDC_TRK_NORMAL + i))
            radio->SetValue(i == m_visibility);
        if (auto* radio = GetDlgItemAs<wxRadioButton>(IDC_TRK_CARS_OUTLINES + i))
            radio->SetValue(i == m_cars);
    }
}

void TrackPropsExDlg::UpdateControls()
{
    // The car settings have a meaning for hidden tracks only, so a mixed visibility disables them
    // too.
    for (int i = 0; i < 3; ++i)
        EnableDlgItem(IDC_TRK_CARS_OUTLINES + i, m_visibility == 1);
    EnableDlgItem(IDC_TRK_LINKED, m_singleSpur);
    EnableDlgItem(IDC_TRK_LINK_EDIT, m_singleSpur && (m_linked == 1 || m_linked == kTriDiffers));
    EnableDlgItem(IDC_TRK_APPLY, m_dirty);
}

// Common end of every edit. Reading first saves a half-typed label into m_label, since the refill
// that follows would otherwise overwrite it. Values set by the click handlers survive the read
// because DoDataExchange does not read the boxes and radio buttons. If reading fails, the window
// is not marked.
void TrackPropsExDlg::MarkDirty()
{
    if (!UpdateData(true))
        return;
    m_dirty = true;
    UpdateData(false);
    UpdateControls();
}

void TrackPropsExDlg::OnTriState(int& value)
{
    // A click turns a mixed or clear box on, an on box off.
    value = value != 1 ? 1 : 0;
    // The control has already changed its own look by now; the refill in MarkDirty makes it show
    // the value chosen here.
    MarkDirty();
}

void TrackPropsExDlg::OnVisibility(int index)
{
    m_visibility = index;
    MarkDirty();
}

void TrackPropsExDlg::OnCars(int index)
{
    m_cars = index;
    MarkDirty();
}

void TrackPropsExDlg::OnStyleChosen()
{
    // Needed because the read below replaces m_styleIndex, and the last entry is a command and not
    // a style to keep.
    const int previous = m_styleIndex;
    if (!UpdateData(true))
        return;
    auto* list = GetDlgItemAs<wxChoice>(IDC_TRK_STYLE);
    if (list && m_styleIndex == static_cast<int>(list->GetCount()) - 1) {
        m_styleIndex = previous;
        UpdateData(false);
        int chosen = previous;
        // The runner gets the old index and may change it. After OK the list is rebuilt before the
        // new index is used, since the sheet may have altered the styles.
        if (m_layout && RoadStylesRunner() && RoadStylesRunner()(this, *m_layout, chosen)) {
            FillStyleList();
            m_styleIndex = chosen;
        }
        UpdateData(false);
    }
    MarkDirty();
}

void TrackPropsExDlg::OnLinkEdit()
{
    if (!UpdateData(true))
        return;
    CKZMDoc* doc = m_view ? m_view->GetKZMDoc() : nullptr;
    if (!doc)
        return;
    // The dash is this window's sign for "no value", so the link dialog gets empty text in its
    // place.
    CLayoutLinkDlg dialog(*doc, m_linkLayout == "-" ? CString() : m_linkLayout,
                          m_linkRef == "-" ? CString() : m_linkRef, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_linkLayout = dialog.GetDocument();
    m_linkRef = dialog.GetLinkId();
    // The link state follows from the document name: coming back without one removes the link when
    // the values are applied.
    m_linked = m_linkLayout.IsEmpty() ? 0 : 1;
    MarkDirty();
}

bool TrackPropsExDlg::CheckLabel()
{
    if (!UpdateData(true))
        return false;
    CString label = m_label;
    int32_t whole = 0;
    double real = 0;
    // Empty text and the placeholders pass unasked. Only a label that reads as a number brings up
    // the question: "12" and "1.5" do, "A12" does not.
    if (label.IsEmpty() || label == "--" || label == "-" ||
        (!ParseLongStrict(label, whole) && !ParseDoubleStrict(label, real))) {
        m_labelAccepted = true;
        return true;
    }
    CString question;
    question.Format("Warning: track label is numeric: %s.  This may lead to errors.  Are you "
                    "sure?\n\nClick YES to keep the numeric value, NO to go back and change it.",
                    label.c_str());
    // No and Cancel count alike: anything but Yes makes the caller stop before a track is changed.
    m_labelAccepted = AppMessageBox(question, MB_YESNOCANCEL | MB_DONT_ASK_AGAIN, 0,
                                    "TrackLabelWarning") == IDYES;
    return m_labelAccepted;
}

void TrackPropsExDlg::OnApply()
{
    // OnOK has asked already and left the flag set, so the user is not asked twice. Clearing it at
    // the end makes the next Apply check again.
    if (!m_labelAccepted && !CheckLabel())
        return;
    ApplyToTracks();
    // Comes after ApplyToTracks, which clears m_dirty, so that the Apply button goes grey.
    UpdateControls();
    GetDocServices().SendMainCommand(kRefreshCommand);
    GetDocServices().PostMainCommand(kDocChangedCommand);
    m_labelAccepted = false;
}

void TrackPropsExDlg::ApplyFieldsTo(Track& t) const
{
    // A mixed value is replaced by the track's own. Both must be read before the flags are cleared
    // below, or a hidden track in a mixed selection would come out as normal.
    const int visibility = m_visibility >= 0 ? m_visibility : TrackVisibility(t);
    const int cars = m_cars >= 0 ? m_cars : TrackCars(t);
    t.SetHidden(false);
    t.ClearFlags(RRF_CARS_INVISIBLE | RRF_CARS_VISIBLE | RRF_TUNNEL);
    // Car flags are put back for hidden tracks only; making a track normal or a tunnel drops them.
    if (visibility == 1) {
        t.SetHidden(true);
        if (cars == 1)
            t.AddFlags(RRF_CARS_INVISIBLE);
        else if (cars == 2)
            t.AddFlags(RRF_CARS_VISIBLE);
    } else if (visibility == 2) {
        t.AddFlags(RRF_TUNNEL);
    }
    // Only a plain 0 or 1 is written. The mixed and "no value" states leave the track's own mark
    // alone, here and in the next two tests.
    if (m_untouchable == 1 || m_untouchable == 0)
        t.SetUntouchable(m_untouchable == 1);
    if (m_overpass == 1 || m_overpass == 0)
        SetFlag(t, RRF_OVERPASS, m_overpass == 1);
    if (m_hideLabel == 1 || m_hideLabel == 0)
        SetFlag(t, RRF_HIDE_LABEL, m_hideLabel == 1);
    // Empty text is a real value and clears the label, unlike the two placeholders.
    if (m_label != "--" && m_label != "-")
        t.SetTag(m_label);
    // With a mixed state each track keeps the side it is on: linked ones go through SetLink with
    // their own reference or name in place of a placeholder, and unlinked ones are not touched.
    const bool linked = m_linked == 1 || (m_linked == kTriDiffers && t.HasLink());
    if (linked) {
        const CString ref = m_linkRef == "--" || m_linkRef == "-" ? t.GetLinkTrackRef() : m_linkRef;
        const CString name = m_linkLayout == "--" || m_linkLayout == "-" ? t.GetLinkLayoutName() : m_linkLayout;
        t.SetLink(ref, name);
    } else if (t.HasLink()) {
        t.SetLink("", "");
    }
    if (m_styleIndex >= 0) {
        const RoadStyleMgr& styles = m_layout->GetTracks().GetRoadStyles();
        // Stays -1 when the index lies beyond the list, and the track then keeps its style.
        int number = -1;
        if (m_styleIndex == 0)
            number = 0;
        else if (m_styleIndex < styles.GetCount())
            number = styles.GetStyles()[m_styleIndex].id;
        if (number != -1 && number != -2)
            t.SetRoadStyle(number);
    }
}

void TrackPropsExDlg::ApplyToTracks()
{
    if (!UpdateData(true) || !m_layout)
        return;
    const std::vector<Track*> tracks = ResolveTracks();
    auto task = std::make_unique<CEditTrackObjsTask>(m_layout);
    // Untouchable marks the end junctions too: they are recorded with the
    // tracks so that Undo takes their marks back as well.
    const bool marksJxns = m_untouchable == 0 || m_untouchable == 1;
    // Everything is recorded before the first change, because the task needs the old state.
    // IsRecorded matters for junctions: one that joins two of the tracks turns up twice.
    for (Track* t : tracks) {
        if (!task->IsRecorded(t))
            task->Record(t, UNDO_MODIFIED);
        for (int end = 0; marksJxns && end < 2; ++end)
            if (Jxn* j = t->GetJxnAtEnd(end); j && !task->IsRecorded(j))
                task->Record(j, UNDO_MODIFIED);
    }
    CKZMDoc* doc = m_view ? m_view->GetKZMDoc() : nullptr;
    TrackLocnMgr* locations = m_layout->GetTrackLocnMgr();
    bool labelChanged = false;
    for (Track* t : tracks) {
        const CString oldLabel = t->GetTag();
        ApplyFieldsTo(*t);
        // Compared after the write, so tracks whose label did not change cause no rename among the
        // stored locations.
        if (t->GetTag() != oldLabel) {
            labelChanged = true;
            if (locations)
                locations->Rename(oldLabel, t->GetTag());
        }
    }
    if (doc)
        doc->GetTaskMgr().AddTask(std::move(task));
    CKZMView* first = doc ? doc->GetFirstView() : nullptr;
    // A changed label would not be seen while labels are off, so they are switched on in the first
    // view and in the settings.
    if (labelChanged && first && !(first->displayFlags & VF_TRACK_LABELS)) {
        first->displayFlags |= VF_TRACK_LABELS;
        GetSettings().SetBool(SettingNo::ShowTrackLabels, true);
    }
    // Not reached when reading the controls fails, so the edits stay pending and Apply stays
    // available.
    m_dirty = false;
}

void TrackPropsExDlg::DeselectRemembered()
{
    if (!m_remembered || !m_layout)
        return;
    // Only when it is still one of the layout's objects.
    if (m_layout->GetTracks().FindObjectByNumber(m_remembered->id, m_remembered->type) == m_remembered)
        m_remembered->Deselect();
    // Forgotten after the first closing, so a later one leaves the selection alone.
    m_remembered = nullptr;
}

void TrackPropsExDlg::OnOK()
{
    // The label is checked even when nothing was edited, and a refusal keeps the window open.
    if (!CheckLabel())
        return;
    if (m_dirty)
        OnApply();
    DeselectRemembered();
    CModelessDialog::OnOK();
}

void TrackPropsExDlg::OnCancel()
{
    DeselectRemembered();
    CPositionedDialog::OnCancel();
}

bool TrackPropsExDlg::Show(bool show)
{
    const bool changed = TrackObjPropsDlg::Show(show);
    // The label edit is missing until the controls have been created, and then there is nothing to
    // fill yet. Hiding does not reload.
    if (show && GetDlgItem(IDC_TRK_LABEL))
        LoadSelection();
    return changed;
}
