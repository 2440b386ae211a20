// The Loco View's pane and controls dialog: see LocoViewPane.h.
#include "panels/LocoViewPane.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "doc/KZMDoc.h"
#include "foundation/Rounding.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "panels/CarBmapHandler.h"
#include "panels/LocoViewCtrl.h"
#include "view/KZMView.h"

namespace {

// The code ties the camera of one drawing surface to its user controls: a pane that hosts the
// surface, and a dialog of five sliders. Wheel steps and slider moves both write straight into the
// camera that the surface owns, so the dialog keeps only slider positions and rereads the camera
// when it is shown or after a reset. Menu choices travel as command events to a target window. The
// free functions at the end find the dialog through the document's first view and do nothing when
// there is none.
enum : int {
    IDC_LV_ZOOM = 1940,
    IDC_LV_TILT = 1941,
    IDC_LV_ZOOM_LABEL = 1942,
    IDC_LV_TILT_LABEL = 1943,
    IDC_LV_VERTICAL = 1946,
    IDC_LV_DEPTH = 1947,
    IDC_LV_VERTICAL_LABEL = 1948,
    IDC_LV_DEPTH_LABEL = 1949,
    IDC_LV_SIGHT = 1952,
    IDC_LV_SIGHT_LABEL = 1954,
    IDC_LV_GROUP = 1207,
};

// What each slider edits, between which values.
struct LocoSliderDef {
    // The field is a pointer to member, so one assignment in OnSliderMoved serves all five
    // sliders.
    int id;
    double LocoViewCamera::*field;
    double atZero, atHundred;
};
// The ends may run downwards: sight goes from 180 at position 0 to -180 at 100, which puts left
// angles on the left half. SetSlidersFromCamera repeats these ranges, and the wheel's zoom limits
// repeat the zoom row, so a changed range must be changed in each place.
constexpr LocoSliderDef kLocoSliders[] = {
    {IDC_LV_ZOOM, &LocoViewCamera::zoom, 1.0, 10.0},
    {IDC_LV_TILT, &LocoViewCamera::tilt, 0, 89.0},
    {IDC_LV_VERTICAL, &LocoViewCamera::vertical, 0, 100.0},
    {IDC_LV_DEPTH, &LocoViewCamera::depth, 1.0, 3000.0},
    {IDC_LV_SIGHT, &LocoViewCamera::sight, 180.0, -180.0},
};

const LocoSliderDef* FindLocoSlider(int id)
{
    for (const LocoSliderDef& d : kLocoSliders)
        if (d.id == id)
            return &d;
    return nullptr;
}

constexpr int kLocoWheelVertical = 1;
constexpr int kLocoWheelZoom = 2;
constexpr double kLocoWheelZoomFactor = 1.2;
constexpr double kLocoMinZoom = 1.0, kLocoMaxZoom = 10.0;
constexpr int kLocoPopupBase = 1000;

} // namespace

// --- the pane

LVBar::LVBar(wxWindow* parent, int id) : wxPanel(parent, id)
{
    SetName("Loco View");
    SetLabel("Loco View");
    // The toolkit's own background, with no erase to set up under every
    // drawing of the view.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    // The parent receives the menu commands until SetCommandTarget names another window.
    m_commandTarget = parent;
    m_ctrl = new CLocoViewCtrl(this, ID_LOCO_VIEW_CTRL);
    // The surface covers the pane, so its mouse goes to the pane.
    m_ctrl->Bind(wxEVT_MOUSEWHEEL, &LVBar::OnMouseWheel, this);
    m_ctrl->Bind(wxEVT_RIGHT_DOWN, &LVBar::OnRightDown, this);
    Bind(wxEVT_SIZE, &LVBar::OnSize, this);
    Bind(wxEVT_SHOW, &LVBar::OnShowEvent, this);
}

LVBar::~LVBar()
{
    CarBmapHandler::DeleteComposedCacheFiles();
}

void LVBar::SaveSettings()
{
    GetSettings()[SettingNo::LVSettings].value = m_ctrl->FormatControls();
}

void LVBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    // Below 10 pixels on either side the surface keeps its last size.
    if (size.x >= 10 && size.y >= 10) {
        m_ctrl->SetSize(size);
        m_ctrl->Refresh();
    }
}

void LVBar::OnShowEvent(wxShowEvent& event)
{
    event.Skip();
    OnShown(event.IsShown());
}

void LVBar::OnShown(bool shown)
{
    if (shown)
        m_ctrl->StartTimer();
    else
        m_ctrl->AttachDoc(nullptr);
    m_ctrl->Refresh();
}

void LVBar::NotifyChange(int what, int /*extra*/)
{
    // IsShownOnScreen also asks for visible parents, so a pane inside a hidden window ignores the
    // notice.
    if (!IsShownOnScreen() || !m_ctrl->GetLayout())
        return;
    if (what == -1)
        m_ctrl->RefreshOverlayNow();
    else if (m_ctrl->GetRenderer().GetState() != OverlayRenderer::kRendering)
        m_ctrl->StartOverlayRender();
}

void LVBar::OnWheel(int delta)
{
    LocoViewCamera& camera = m_ctrl->Camera();
    switch (GetSettings().GetInt(SettingNo::LVMouseWheel)) {
    case kLocoWheelVertical:
        // Only the sign of delta counts, and zero counts as towards the user. A step moves 4
        // within 0 to 100, so 98 goes to 100, not 102.
        camera.vertical = std::clamp(camera.vertical + (delta <= 0 ? 4 : -4), 0.0, 100.0);
        break;
    case kLocoWheelZoom:
        // Kept within the dialog's range, so the slider can show it.
        camera.zoom = std::clamp(delta <= 0 ? camera.zoom / kLocoWheelZoomFactor
                                            : camera.zoom * kLocoWheelZoomFactor,
                                 kLocoMinZoom, kLocoMaxZoom);
        break;
    // Any other setting value leaves the camera alone.
    default: break;
    }
}

void LVBar::OnMouseWheel(wxMouseEvent& event)
{
    // The size of the rotation is not used: each event makes one step, whether it reports 120 or
    // 30.
    OnWheel(event.GetWheelRotation());
}

// Ids keep their distance from ID_LV_CONTROLS, which itself becomes 1000; a command two above it
// becomes 1002. CommandOfPopupItem is the exact inverse, so the two must change together.
int LVBar::PopupItemId(int command)
{
    // The toolkit's menus take ids below 32767 only: the items carry small
    // ids of their own and the command goes out under its real one.
    return command - ID_LV_CONTROLS + kLocoPopupBase;
}

int LVBar::CommandOfPopupItem(int itemId)
{
    return itemId - kLocoPopupBase + ID_LV_CONTROLS;
}

// The menu is built anew for each call, so its check marks follow the current settings. The caller
// owns the result; the submenu belongs to the menu once appended.
wxMenu* LVBar::MakePopupMenu()
{
    const Settings& settings = GetSettings();
    auto* menu = new wxMenu;
    menu->Append(PopupItemId(ID_LV_CONTROLS), "Controls...");
    menu->AppendCheckItem(PopupItemId(ID_LV_FLIP), "Flip view on reversing")
        ->Check(settings.GetBool(SettingNo::LVFlipOnReverse));
    menu->AppendCheckItem(PopupItemId(ID_LV_FOLLOW), "Follow selected car")
        ->Check(settings.GetBool(SettingNo::LVFollowSelected));
    auto* wheel = new wxMenu;
    const int mode = settings.GetInt(SettingNo::LVMouseWheel);
    wheel->AppendCheckItem(PopupItemId(ID_LV_WHEEL_SCROLL), "Scroll")->Check(mode == kLocoWheelVertical);
    wheel->AppendCheckItem(PopupItemId(ID_LV_WHEEL_ZOOM), "Zoom")->Check(mode == kLocoWheelZoom);
    menu->AppendSubMenu(wheel, "Mouse wheel");
    menu->Append(PopupItemId(ID_LV_RESET), "Reset to defaults");
    menu->Append(PopupItemId(ID_LV_RELOAD), "Reload");
    return menu;
}

void LVBar::OnRightDown(wxMouseEvent& event)
{
    std::unique_ptr<wxMenu> menu(MakePopupMenu());
    // The call returns only after the menu closes, with wxID_NONE when nothing was chosen. The
    // event came from the surface, so its position is already in the surface's coordinates.
    const int item = m_ctrl->GetPopupMenuSelectionFromUser(*menu, event.GetPosition());
    if (item == wxID_NONE || !m_commandTarget)
        return;
    wxCommandEvent command(wxEVT_MENU, CommandOfPopupItem(item));
    command.SetEventObject(this);
    // ProcessEvent runs the handler before it returns, so the command event can live on the stack.
    m_commandTarget->GetEventHandler()->ProcessEvent(command);
}

// --- the controls dialog

double SliderToValue(int position, double min, double max)
{
    // For zoom, position 50 gives 9 * 50 / 100 + 1 = 5.5. With min above max the value falls as
    // the position rises.
    return (max - min) * position / 100 + min;
}

int ValueToSlider(double value, double min, double max)
{
    // The cast drops the fraction, so a round trip can lose a little: zoom 2.0 gives 11.1, hence
    // position 11, which reads back as 1.99. The two ends must differ, as their difference is the
    // divisor.
    return static_cast<int>((value - min) * 100 / (max - min));
}

CString SightLabel(double sight)
{
    // Rounding comes before the test for zero, so 0.4 reads "ahead" while -90 reads "R 90 deg".
    const int s = RoundHalfAway(sight);
    if (s == 0)
        return "ahead";
    CString text;
    text.Format("%s %d deg", s < 0 ? "R" : "L", s < 0 ? -s : s);
    return text;
}

// The dialog holds a reference to the surface, which must therefore outlive it.
LVControlsDlg::LVControlsDlg(CLocoViewCtrl& ctrl, wxWindow* parent)
    : CModelessDialog(IDD_LOCO_VIEW_CONTROLS, parent), m_ctrl(ctrl)
{
    SetSlidersFromCamera();
}

bool LVControlsDlg::OnInitDialog()
{
    CModelessDialog::OnInitDialog();
    // The ids given as bare numbers belong to controls that are only placed here; no other code in
    // the dialog reads or sets them.
    const struct {
        int id, flags;
    } anchors[] = {{IDC_LV_GROUP, 7},           {IDC_LV_ZOOM, 69},          {IDC_LV_TILT, 69},
                   {IDC_LV_SIGHT, 69},          {IDC_LV_ZOOM_LABEL, 100},   {IDC_LV_TILT_LABEL, 100},
                   {IDC_LV_SIGHT_LABEL, 100},   {1944, 5},                  {1945, 5},
                   {1953, 5},                   {IDC_LV_VERTICAL, 38},      {IDC_LV_DEPTH, 38},
                   {IDC_LV_VERTICAL_LABEL, 6},  {IDC_LV_DEPTH_LABEL, 6},    {1950, 100},
                   {1951, 100}};
    for (const auto& a : anchors)
        m_resizer.AddItem(this, a.id, a.flags);
    m_resizer.ResizeOnSize(this);
    // Only wider, never taller or smaller than made.
    const wxSize made = GetSize();
    // The -1 leaves the width without an upper limit, while equal least and greatest heights fix
    // the height.
    SetSizeHints(made, wxSize(-1, made.y));
    // Slider events travel up from the child controls, so one binding on the dialog serves all
    // five.
    Bind(wxEVT_SLIDER, &LVControlsDlg::OnScroll, this);
    UpdateLabels();
    return true;
}

bool LVControlsDlg::Show(bool show)
{
    const bool changed = CModelessDialog::Show(show);
    if (show) {
        // The wheel may have moved the camera while the dialog was hidden, so the stored positions
        // are taken afresh.
        SetSlidersFromCamera();
        UpdateLabels();
    }
    return changed;
}

void LVControlsDlg::OnResetControls()
{
    // Positions come first, because UpdateLabels pushes the stored ones into the sliders.
    SetSlidersFromCamera();
    UpdateLabels();
}


int LVControlsDlg::GetPosition(int sliderId) const
{
    switch (sliderId) {
    case IDC_LV_ZOOM: return m_zoom;
    case IDC_LV_TILT: return m_tilt;
    case IDC_LV_VERTICAL: return m_vertical;
    case IDC_LV_DEPTH: return m_depth;
    case IDC_LV_SIGHT: return m_sight;
    default: return -1;
    }
}

// This changes only the stored numbers; the sliders on screen move at the next UpdateLabels. A
// sight of 0 gives (0 - 180) * 100 / -360 = 50, the middle.
void LVControlsDlg::SetSlidersFromCamera()
{
    const LocoViewCamera& c = m_ctrl.Camera();
    m_zoom = ValueToSlider(c.zoom, 1.0, 10.0);
    m_tilt = ValueToSlider(c.tilt, 0, 89.0);
    m_vertical = ValueToSlider(c.vertical, 0, 100.0);
    m_depth = ValueToSlider(c.depth, 1.0, 3000.0);
    m_sight = ValueToSlider(c.sight, 180.0, -180.0);
}

void LVControlsDlg::OnSliderMoved(int sliderId, int position)
{
    // An id outside the table changes neither positions nor camera.
    const LocoSliderDef* def = FindLocoSlider(sliderId);
    if (!def)
        return;
    // The middle of the sight slider reads "ahead".
    if (sliderId == IDC_LV_SIGHT && position >= 48 && position <= 52)
        position = 50;
    // The snapped position is what gets stored, so UpdateLabels pulls a thumb left at 48 back to
    // 50. One sight step is 3.6 degrees, so without the snap a near miss would look slightly
    // sideways.
    switch (sliderId) {
    case IDC_LV_ZOOM: m_zoom = position; break;
    case IDC_LV_TILT: m_tilt = position; break;
    case IDC_LV_VERTICAL: m_vertical = position; break;
    case IDC_LV_DEPTH: m_depth = position; break;
    case IDC_LV_SIGHT: m_sight = position; break;
    default: break;
    }
    // Only the moved slider's field is written; the other fields keep their exact values instead
    // of ones rounded to slider steps. Tilt at position 50 becomes 44.5, which its label shows as
    // "45 deg".
    m_ctrl.Camera().*(def->field) = SliderToValue(position, def->atZero, def->atHundred);
    UpdateLabels();
}

void LVControlsDlg::OnScroll(wxCommandEvent& event)
{
    event.Skip();
    OnSliderMoved(event.GetId(), event.GetInt());
}

void LVControlsDlg::UpdateLabels()
{
    const LocoViewCamera& c = m_ctrl.Camera();
    // A control that is absent or of another kind is passed over.
    auto setLabel = [this](int id, const CString& text) {
        if (auto* label = dynamic_cast<wxStaticText*>(FindWindow(id)))
            label->SetLabel(wxString::FromUTF8(text.c_str()));
    };
    CString text;
    text.Format("%0.1f", c.zoom);
    setLabel(IDC_LV_ZOOM_LABEL, text);
    text.Format("%d %%", RoundHalfAway(c.vertical));
    setLabel(IDC_LV_VERTICAL_LABEL, text);
    text.Format("%d deg", RoundHalfAway(c.tilt));
    setLabel(IDC_LV_TILT_LABEL, text);
    text.Format("%d", RoundHalfAway(c.depth));
    setLabel(IDC_LV_DEPTH_LABEL, text);
    setLabel(IDC_LV_SIGHT_LABEL, SightLabel(c.sight));
    // Labels show the camera but sliders show the stored positions, so code that changes the
    // camera elsewhere must call SetSlidersFromCamera first. SetValue sends no slider event, so
    // this does not lead back into OnScroll.
    for (const LocoSliderDef& d : kLocoSliders)
        if (auto* slider = dynamic_cast<wxSlider*>(FindWindow(d.id)))
            slider->SetValue(GetPosition(d.id));
}

// --- the services' side

namespace {

// Null when there is no document or it has no view; both callers then leave the dialogs alone.
ModelessMgr* LocoControlsModeless(CKZMDoc* doc)
{
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    return view ? view->GetModelessMgr() : nullptr;
}

} // namespace

void ToggleLocoViewControls(LVBar* bar, CKZMDoc* doc)
{
    ModelessMgr* modeless = LocoControlsModeless(doc);
    if (!bar || !modeless)
        return;
    // A visible dialog is removed, but a hidden one is shown again rather than made a second time.
    if (wxDialog* open = modeless->FindDialog(IDD_LOCO_VIEW_CONTROLS)) {
        if (open->IsShown()) {
            modeless->Remove(open);
            return;
        }
        open->Show();
        return;
    }
    // The pane's top-level window becomes the parent, not the pane itself. Show is called only if
    // OpenDialog returns a dialog.
    if (wxDialog* made = modeless->OpenDialog(new LVControlsDlg(bar->GetCtrl(), wxGetTopLevelParent(bar))))
        made->Show();
}

bool ResetLocoViewControls(LVBar* bar, CString& formatted)
{
    if (!bar)
        return false;
    // The reset must precede the formatting, or the text would describe the old camera. Without a
    // pane, formatted stays untouched.
    bar->GetCtrl().ResetControls();
    formatted = bar->GetCtrl().FormatControls();
    return true;
}

void RereadLocoViewControls(CKZMDoc* doc)
{
    ModelessMgr* modeless = LocoControlsModeless(doc);
    auto* dialog = modeless ? dynamic_cast<LVControlsDlg*>(modeless->FindDialog(IDD_LOCO_VIEW_CONTROLS))
                            : nullptr;
    // A hidden dialog can be skipped, since Show rereads the camera anyway.
    if (dialog && dialog->IsShown())
        dialog->OnResetControls();
}
