/*
 * Drives the pages of a scenery property sheet: position, fill, outline, text and the parts of a
 * transfer table. The page members hold a value shared by the selection, or a mark for "none" or
 * "differs": LoadFromObject(nullptr) resets them, calls with an object merge it in, and
 * DoDataExchange carries them to and from the controls. Handlers change members or flag a field as
 * edited and report through OnFieldChanged. ApplyToObject passes each member together with the
 * object's current value, so a mark can leave that object as it was. The transfer table page works
 * in two steps: ApplyToObject only notes pending edits, and ApplyToTable carries them out on an
 * undo record. The length unit is shared through the settings.
 */
#include "props/ScnPropsPages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontdlg.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>

#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "foundation/FontText.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/ModalRun.h"
#include "kit/WxText.h"
#include "props/ValueExchange.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/RRObjList.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Xfertable.h"
#include "undo/RRTaskUndoer.h"

namespace {

// The numbers are unique only within one page. 1217, for example, is the top field on the General
// page and the lock box on the Background page, so an id must be looked up on the page it belongs
// to.
enum : int {
    IDC_SCN_NAME = 1295, IDC_SCN_FOREGROUND = 1335, IDC_SCN_HEIGHT = 1214, IDC_SCN_WIDTH = 1215,
    IDC_SCN_LEFT = 1216, IDC_SCN_TOP = 1217, IDC_SCN_UNITS = 1203, IDC_SCN_ROTATION = 1268,
    IDC_SCN_ONTOP = 1300, IDC_SCN_GROUPBOX = 1207,
    IDC_SCN_KIND_NONE = 1222, IDC_SCN_KIND_SOLID = 1225, IDC_SCN_KIND_HATCH = 1220, IDC_SCN_KIND_BITMAP = 1221,
    IDC_SCN_FILLCOLOR = 1610, IDC_SCN_HATCHCOLOR = 1609, IDC_SCN_HATCHTYPE = 1292, IDC_SCN_PICK = 1243,
    IDC_SCN_BITMAP = 1611, IDC_SCN_STRETCH = 1163, IDC_SCN_TILE = 1198, IDC_SCN_TRANSPARENCY = 1298,
    IDC_SCN_LOCK = 1217, IDC_SCN_PERCENT = 1301, IDC_SCN_LINECOLOR = 1242, IDC_SCN_LINEWIDTH = 1290,
    IDC_SCN_WIDTHSPIN = 1215,
};

// The position in this array is the paint kind itself: 0 none, 1 solid, 2 hatch, 3 bitmap. The
// radio handlers store the index in m_kind, UpdateControls tests it, and it ends up in the
// object's style, so the order must not change. The ids are not consecutive, which is why a table
// is needed.
constexpr int kScnKindRadios[] = {IDC_SCN_KIND_NONE, IDC_SCN_KIND_SOLID, IDC_SCN_KIND_HATCH, IDC_SCN_KIND_BITMAP};

// Radio groups cannot show "none" here, so they are only ever read by
// their own clicks: a mixed kind stays mixed until one is chosen.
void ShowScnRadioIndex(CScnPropsPage& page, const int* ids, int count, int index)
{
    for (int i = 0; i < count; ++i)
        if (auto* radio = page.GetDlgItemAs<wxRadioButton>(ids[i]))
            radio->SetValue(i == index);
}

// Works in the load direction only. DoDataExchange never reads a colour back from its button; a
// new colour has to reach the ColorMember itself, and the button is then repainted from it.
void ShowScnColor(CScnPropsPage& page, int id, const ColorMember& member)
{
    if (auto* button = page.GetDlgItemAs<CColorButton>(id))
        button->SetColor(member.Shown());
}

// A combo index member: the marks show no entry.
void ExchangeScnComboIndex(CDataExchange& dx, int id, int& member)
{
    // Both kinds of mark are negative and turn into -1, which selects nothing. On save, an index
    // of -1 means that the user chose nothing, so the member keeps its mark instead of being
    // overwritten. A member of 3 selects the fourth entry, and choosing the first entry saves 0.
    int index = member < 0 ? -1 : member;
    DDX_CBIndex(dx, id, index);
    if (dx.m_bSaveAndValidate && index >= 0)
        member = index;
}

// The setting is stored as text and is the index of the entry in the units combo, so it can be
// used directly as m_units and written back with IntToStr.
int ScnUnitsSetting()
{
    return StrToInt(GetSettings()[SettingNo::Units].value);
}

// The General page passes over such objects both when loading and when applying, so the position,
// angle and layer of a group member are not shown or changed on their own.
bool InGroup(const ScnObj& obj)
{
    return obj.GetParent() != nullptr;
}

// The paint pages treat a group as its members: true when obj was a group
// and fn ran on each of them.
template <class Fn> bool ForScnGroupMembers(ScnObj& obj, Fn fn)
{
    // An empty group still returns true, so callers do not go on to treat the group as a paintable
    // object. The callbacks call the page's own method again, so a group inside a group is
    // unfolded in turn until single objects are reached.
    if (!obj.IsGroup())
        return false;
    for (CObj* member : static_cast<GroupObj&>(obj).GetMembers().Items())
        if (auto* scn = dynamic_cast<ScnObj*>(member))
            fn(*scn);
    return true;
}

} // namespace

// --- General

CGeneralPropPage::CGeneralPropPage() : CScnPropsPage(408, 33) {}

bool CGeneralPropPage::OnInitDialog()
{
    CScnPropsPage::OnInitDialog();
    m_resizer.AddItem(this, IDC_SCN_GROUPBOX, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    FillUnitsCombo(GetDlgItemAs<wxChoice>(IDC_SCN_UNITS));
    m_units = ScnUnitsSetting();
    // Filling a text control from code raises the same event as typing does. The IsLoading test
    // keeps such events from setting m_lengthsEdited, which tells DDX_Length whether the user has
    // really touched a length.
    for (const int id : {IDC_SCN_HEIGHT, IDC_SCN_WIDTH, IDC_SCN_LEFT, IDC_SCN_TOP})
        Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (IsLoading())
                return;
            m_lengthsEdited = true;
            OnFieldChanged();
        }, id);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_ROTATION);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriClicked(m_onTop); }, IDC_SCN_ONTOP);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriClicked(m_foreground); }, IDC_SCN_FOREGROUND);
    Bind(wxEVT_CHOICE, &CGeneralPropPage::OnUnitsChosen, this, IDC_SCN_UNITS);
    LoadControls();
    UpdateControls();
    return true;
}

// The units setting may have changed while another page was in front, so it is read again before
// the base class activates the page.
bool CGeneralPropPage::OnSetActive()
{
    m_units = ScnUnitsSetting();
    return CScnPropsPage::OnSetActive();
}

void CGeneralPropPage::DoDataExchange(CDataExchange& dx)
{
    const ::Layout* layout = nullptr;
    if (CScnPropsSheet* sheet = GetScnSheet(); sheet && sheet->GetDoc())
        layout = &sheet->GetDoc()->GetLayout();
    // The lengths are exchanged before the units combo on purpose. When the user picks another
    // unit, this save still reads the typed lengths with the old m_units, and only afterwards does
    // the combo's new index replace it. The other order would take a number typed in the old unit
    // for one in the new unit.
    DDX_Text(dx, IDC_SCN_NAME, m_name);
    DDX_Length(dx, IDC_SCN_HEIGHT, &m_height, layout, m_units, m_lengthsEdited, false);
    DDX_Length(dx, IDC_SCN_WIDTH, &m_width, layout, m_units, m_lengthsEdited, false);
    DDX_Length(dx, IDC_SCN_LEFT, &m_left, layout, m_units, m_lengthsEdited, false);
    DDX_Length(dx, IDC_SCN_TOP, &m_top, layout, m_units, m_lengthsEdited, false);
    // One flag covers all four lengths, so it may be cleared only after the last of them has been
    // exchanged.
    m_lengthsEdited = false;
    DDX_CBIndex(dx, IDC_SCN_UNITS, m_units);
    // The angle: blank for no value, "--" when the objects differ.
    CString angle;
    if (!dx.m_bSaveAndValidate) {
        if (m_rotation == kLengthDiffers)
            angle = kTextDiffers;
        else if (m_rotation != kLengthNone)
            angle.Format("%.6g", m_rotation);
    }
    DDX_Text(dx, IDC_SCN_ROTATION, angle);
    if (dx.m_bSaveAndValidate) {
        angle.Trim();
        double value = 0;
        // A blank field or the "--" mark leaves m_rotation as it is, so saving the page without
        // typing an angle does not replace a mark with 0.
        if (!angle.IsEmpty() && angle != kTextDiffers) {
            if (!ParseDoubleStrict(angle, value)) {
                dx.PrepareCtrl(IDC_SCN_ROTATION);
                AppMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
                dx.Fail();
            }
            m_rotation = value;
        }
    }
}

// The angle can be edited only when the sheet has a single object. The two check boxes are drawn
// from their members here, not in DoDataExchange; a value above 1 stands for a mark and is drawn
// as the third, undetermined state.
void CGeneralPropPage::UpdateControls()
{
    CScnPropsPage::UpdateControls();
    CScnPropsSheet* sheet = GetScnSheet();
    EnableDlgItem(IDC_SCN_ROTATION, sheet && sheet->GetSingleObject());
    CheckDlgButton(IDC_SCN_ONTOP, m_onTop > 1 ? 2 : m_onTop);
    CheckDlgButton(IDC_SCN_FOREGROUND, m_foreground > 1 ? 2 : m_foreground);
}

void CGeneralPropPage::LoadFromObject(ScnObj* obj)
{
    // A null object starts a new round by putting the marks back. Objects merged in without this
    // reset would be compared with values left over from the previous selection.
    if (!obj) {
        m_name = "No selection";
        m_height = m_width = m_left = m_top = m_rotation = kLengthNone;
        m_onTop = m_foreground = kTriNone;
    } else if (!InGroup(*obj)) {
        MergeText(m_name, obj->GetDisplayName(true));
        // The name field shows a readable text in place of the general mark for differing values.
        // ApplyToObject on this page never writes m_name, so this text cannot end up as an
        // object's name.
        if (m_name == kTextDiffers)
            m_name = "(multiple)";
        const CRect& r = obj->GetRect();
        MergeDouble(m_height, r.Height());
        MergeDouble(m_width, r.Width());
        MergeDouble(m_left, r.left);
        MergeDouble(m_top, r.top);
        MergeDouble(m_rotation, static_cast<float>(obj->GetRotation()));
        MergeTriState(m_onTop, obj->IsOnTop());
        MergeTriState(m_foreground, obj->GetLayer() == 0);
    }
    LoadControls();
}

void CGeneralPropPage::ApplyToObject(ScnObj& obj)
{
    CScnPropsPage::ApplyToObject(obj);
    if (InGroup(obj))
        return;
    // Each value falls back to the object's own, so with several objects selected an edited width
    // changes all widths while differing positions stay. The rectangle is rebuilt from its top
    // left corner: left 10, top 20, width 100 and height 50 give (10, 20, 110, 70). SetRect is
    // skipped when nothing differs.
    const CRect r = obj.GetRect();
    const int height = static_cast<int>(ApplyDouble(m_height, r.Height()));
    const int width = static_cast<int>(ApplyDouble(m_width, r.Width()));
    const int left = static_cast<int>(ApplyDouble(m_left, r.left));
    const int top = static_cast<int>(ApplyDouble(m_top, r.top));
    if (height != r.Height() || width != r.Width() || left != r.left || top != r.top)
        obj.SetRect(CRect(left, top, left + width, top + height));
    obj.SetOnTop(ApplyTriState(m_onTop, obj.IsOnTop()));
    // Only a choice made here moves the object between layers: an untouched
    // box keeps any layer, and clearing it keeps a background layer.
    if (m_foreground == 1)
        obj.SetLayer(0);
    else if (m_foreground == 0 && obj.GetLayer() == 0)
        obj.SetLayer(1);
    // Rotate is given the angle the object is to end up with, not a difference; when m_rotation is
    // a mark, that is the angle it already has. Links are resolved after both the rectangle and
    // the angle are set.
    obj.Rotate(ApplyDouble(m_rotation, obj.GetRotation()));
    obj.ResolveLinks();
}

// Saves the text fields first so that typing still in them reaches the members. The tri-state
// members are not part of DoDataExchange, so the save does not disturb the one toggled next.
void CGeneralPropPage::OnTriClicked(int& member)
{
    UpdateData(true);
    ToggleTriState(member);
    OnFieldChanged();
}

void CGeneralPropPage::OnUnitsChosen(wxCommandEvent&)
{
    // This save reads the lengths in the old unit and then takes over the new one. If it fails,
    // the setting stays unchanged; otherwise LoadControls shows the same lengths again in the new
    // unit.
    if (!UpdateData(true))
        return;
    GetSettings()[SettingNo::Units].value = IntToStr(m_units);
    LoadControls();
}

// --- Background

CBackgroundPropPage::CBackgroundPropPage() : CScnPropsPage(405, 34) {}

bool CBackgroundPropPage::OnInitDialog()
{
    CScnPropsPage::OnInitDialog();
    for (const int id : {IDC_SCN_BITMAP, IDC_SCN_GROUPBOX, IDC_SCN_TRANSPARENCY})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    if (auto* slider = GetDlgItemAs<wxSlider>(IDC_SCN_TRANSPARENCY))
        slider->SetRange(0, 254);
    // The loop index is captured by value because it becomes m_kind when the radio is clicked,
    // long after the loop has ended.
    for (int i = 0; i < 4; ++i)
        Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_kind = i;
            OnFieldChanged();
        }, kScnKindRadios[i]);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_tiled = 0; OnFieldChanged(); }, IDC_SCN_STRETCH);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_tiled = 1; OnFieldChanged(); }, IDC_SCN_TILE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseButtonColor(IDC_SCN_FILLCOLOR); }, IDC_SCN_FILLCOLOR);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseButtonColor(IDC_SCN_HATCHCOLOR); }, IDC_SCN_HATCHCOLOR);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_HATCHTYPE);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_BITMAP);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnLockClicked(); }, IDC_SCN_LOCK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickBitmapInto(m_bitmap); }, IDC_SCN_PICK);
    // Dragging and letting go are handled separately: OnSlider only refreshes the percentage while
    // the thumb moves, and OnSliderReleased reports the change once the slider has settled.
    Bind(wxEVT_SCROLL_THUMBTRACK, &CBackgroundPropPage::OnSlider, this, IDC_SCN_TRANSPARENCY);
    Bind(wxEVT_SCROLL_CHANGED, &CBackgroundPropPage::OnSliderReleased, this, IDC_SCN_TRANSPARENCY);
    LoadControls();
    UpdateControls();
    return true;
}

void CBackgroundPropPage::DoDataExchange(CDataExchange& dx)
{
    // Radios, colours and the slider are only written here. Their own handlers put clicks into the
    // members, so a save does not take a value from a control that is merely unable to show a
    // mark. The slider shows a negative mark as 0, and m_transparency itself keeps the mark.
    if (!dx.m_bSaveAndValidate) {
        ShowScnRadioIndex(*this, kScnKindRadios, 4, m_kind);
        const int tileIds[] = {IDC_SCN_STRETCH, IDC_SCN_TILE};
        ShowScnRadioIndex(*this, tileIds, 2, m_tiled);
        ShowScnColor(*this, IDC_SCN_FILLCOLOR, m_fillColor);
        ShowScnColor(*this, IDC_SCN_HATCHCOLOR, m_hatchColor);
        if (auto* slider = GetDlgItemAs<wxSlider>(IDC_SCN_TRANSPARENCY))
            slider->SetValue(std::max(0, m_transparency));
    }
    ExchangeScnComboIndex(dx, IDC_SCN_HATCHTYPE, m_hatchType);
    DDX_FileName(dx, IDC_SCN_BITMAP, &m_bitmap);
    DDX_Text(dx, IDC_SCN_PERCENT, m_transparencyLabel);
}

void CBackgroundPropPage::UpdateControls()
{
    CScnPropsPage::UpdateControls();
    CScnPropsSheet* sheet = GetScnSheet();
    // When the working list holds nothing but open polylines, there is no area to fill, so the
    // fill controls are switched off, the kind radios included.
    const bool lines = sheet && sheet->GetWorkingList().AllOpenPolylines(false, nullptr);
    const int k = m_kind;
    for (const int id : kScnKindRadios)
        EnableDlgItem(id, !lines);
    EnableDlgItem(IDC_SCN_FILLCOLOR, !lines && (k == 1 || k == 2));
    EnableDlgItem(IDC_SCN_HATCHTYPE, !lines && k == 2);
    EnableDlgItem(IDC_SCN_HATCHCOLOR, !lines && k == 2);
    for (const int id : {IDC_SCN_BITMAP, IDC_SCN_PICK, IDC_SCN_TILE, IDC_SCN_STRETCH, IDC_SCN_LOCK})
        EnableDlgItem(id, !lines && k == 3);
    // A mixed kind is negative and so differs from 0: the slider stays usable for a mixed
    // selection, while the controls that need one particular kind are off.
    EnableDlgItem(IDC_SCN_TRANSPARENCY, !lines && k != 0);
    CheckDlgButton(IDC_SCN_LOCK, m_lock > 1 ? 2 : m_lock);
}

void CBackgroundPropPage::LoadFromObject(ScnObj* obj)
{
    if (!obj) {
        m_kind = m_tiled = m_hatchType = m_transparency = kIntNone;
        m_bitmap = kTextNone;
        m_lock = kTriNone;
        m_fillColor = ColorMember();
        m_hatchColor = ColorMember();
        m_transparencyLabel.Empty();
    } else if (ForScnGroupMembers(*obj, [this](ScnObj& member) { LoadFromObject(&member); })) {
        return;
    } else {
        const PaintSpec& fill = obj->GetStyle().fill;
        MergeInt(m_kind, fill.kind);
        MergeText(m_bitmap, fill.GetBitmapPath(true));
        MergeInt(m_tiled, fill.tiled ? 1 : 0);
        MergeTriState(m_lock, fill.noDistort);
        MergeColor(m_fillColor, fill.color);
        MergeColor(m_hatchColor, fill.hatch);
        MergeInt(m_hatchType, fill.hatchType);
        MergeInt(m_transparency, fill.transparency);
        m_transparencyLabel = TransparencyLabel(m_transparency);
    }
    // Objects may be loaded before the page has its controls. Then only the members are set, and
    // OnInitDialog shows them with its own LoadControls and UpdateControls.
    if (IsInitialised()) {
        LoadControls();
        UpdateControls();
    }
}

void CBackgroundPropPage::ApplyToObject(ScnObj& obj)
{
    // The group itself is not painted; its members are handled by the nested calls, so the base
    // class step below runs for single objects only.
    if (ForScnGroupMembers(obj, [this](ScnObj& member) { ApplyToObject(member); }))
        return;
    CScnPropsPage::ApplyToObject(obj);
    PaintSpec& fill = obj.GetStyle().fill;
    const CString stored = fill.GetBitmapPath(true);
    const CString name = ApplyText(m_bitmap, stored);
    // Paths that differ only in case count as the same file and keep the loaded image. For a new
    // path the image is unloaded first, because it belongs to the path about to be replaced.
    if (name.CompareNoCase(stored) != 0) {
        obj.UnloadImage();
        fill.SetBitmapPath(name, false);
    }
    fill.kind = ApplyInt(m_kind, fill.kind);
    fill.hatchType = ApplyInt(m_hatchType, fill.hatchType);
    fill.tiled = ApplyInt(m_tiled, fill.tiled ? 1 : 0) == 1;
    fill.noDistort = ApplyTriState(m_lock, fill.noDistort);
    fill.color = ApplyColor(m_fillColor, fill.color);
    fill.hatch = ApplyColor(m_hatchColor, fill.hatch);
    fill.transparency = ApplyInt(m_transparency, fill.transparency);
}

ColorMember* CBackgroundPropPage::ColorMemberFor(int id)
{
    return id == IDC_SCN_FILLCOLOR ? &m_fillColor : id == IDC_SCN_HATCHCOLOR ? &m_hatchColor : nullptr;
}

void CBackgroundPropPage::OnSlider(wxScrollEvent& event)
{
    m_transparency = event.GetPosition();
    m_transparencyLabel = TransparencyLabel(m_transparency);
    LoadControls();
}

// The label is computed again after OnFieldChanged because a save exchange reads the percentage
// control back into m_transparencyLabel and could bring back an older text. LoadControls then
// shows the new one.
void CBackgroundPropPage::OnSliderReleased(wxScrollEvent& event)
{
    m_transparency = event.GetPosition();
    OnFieldChanged();
    m_transparencyLabel = TransparencyLabel(m_transparency);
    LoadControls();
}

// With a single object that has a usable bitmap fill, the lock takes effect at once: the flag is
// written to the object, and its rectangle is refitted to the picture's proportions. ApplyToObject
// copies only the flag and never reshapes, so for several objects the shapes stay as they are.
// Switching the lock off leaves the current rectangle.
void CBackgroundPropPage::OnLockClicked()
{
    ToggleTriState(m_lock);
    UpdateData(true);
    CScnPropsSheet* sheet = GetScnSheet();
    ScnObj* single = sheet ? sheet->GetSingleObject() : nullptr;
    if (single && single->HasBitmapFill()) {
        if (const wxImage* picture = single->LoadFillImage(); picture && picture->IsOk()) {
            single->GetStyle().fill.noDistort = m_lock == 1;
            if (m_lock != 0) {
                single->SetRect(FitRectKeepAspect(CRect(0, 0, picture->GetWidth(), picture->GetHeight()),
                                                  single->GetRect()));
                single->ResolveLinks();
            }
        }
    }
    OnFieldChanged();
}

// --- Line

CLinePropPage::CLinePropPage() : CScnPropsPage(1524, 36) {}

bool CLinePropPage::OnInitDialog()
{
    CScnPropsPage::OnInitDialog();
    for (const int id : {IDC_SCN_BITMAP, IDC_SCN_GROUPBOX})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    if (auto* spin = GetDlgItemAs<wxSpinButton>(IDC_SCN_WIDTHSPIN))
        spin->SetRange(-1000, 1000);
    for (int i = 0; i < 4; ++i)
        Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_kind = i;
            OnFieldChanged();
        }, kScnKindRadios[i]);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseButtonColor(IDC_SCN_LINECOLOR); }, IDC_SCN_LINECOLOR);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseButtonColor(IDC_SCN_HATCHCOLOR); }, IDC_SCN_HATCHCOLOR);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_HATCHTYPE);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_BITMAP);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (IsLoading())
            return;
        m_widthEdited = true;
        OnFieldChanged();
    }, IDC_SCN_LINEWIDTH);
    Bind(wxEVT_SPIN_UP, &CLinePropPage::OnSpin, this, IDC_SCN_WIDTHSPIN);
    Bind(wxEVT_SPIN_DOWN, &CLinePropPage::OnSpin, this, IDC_SCN_WIDTHSPIN);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PickBitmapInto(m_bitmap); }, IDC_SCN_PICK);
    LoadControls();
    UpdateControls();
    return true;
}

void CLinePropPage::DoDataExchange(CDataExchange& dx)
{
    if (!dx.m_bSaveAndValidate) {
        ShowScnRadioIndex(*this, kScnKindRadios, 4, m_kind);
        ShowScnColor(*this, IDC_SCN_LINECOLOR, m_lineColor);
        ShowScnColor(*this, IDC_SCN_HATCHCOLOR, m_hatchColor);
    }
    ExchangeScnComboIndex(dx, IDC_SCN_HATCHTYPE, m_hatchType);
    DDX_FileName(dx, IDC_SCN_BITMAP, &m_bitmap);
    // As with the lengths on the General page, the edit flag tells the exchange whether the width
    // was typed by the user, and it is cleared once the exchange has used it.
    DDX_IntOrBlank(dx, IDC_SCN_LINEWIDTH, &m_width, m_widthEdited);
    m_widthEdited = false;
}

// A mixed kind is negative, so it switches off the colour, hatch and bitmap controls but leaves
// the width usable: one width can be given to lines of different kinds.
void CLinePropPage::UpdateControls()
{
    CScnPropsPage::UpdateControls();
    const int k = m_kind;
    EnableDlgItem(IDC_SCN_LINECOLOR, k == 1 || k == 2);
    EnableDlgItem(IDC_SCN_HATCHTYPE, k == 2);
    EnableDlgItem(IDC_SCN_HATCHCOLOR, k == 2);
    EnableDlgItem(IDC_SCN_BITMAP, k == 3);
    EnableDlgItem(IDC_SCN_PICK, k == 3);
    EnableDlgItem(IDC_SCN_LINEWIDTH, k != 0);
    EnableDlgItem(IDC_SCN_WIDTHSPIN, k != 0);
}

void CLinePropPage::LoadFromObject(ScnObj* obj)
{
    if (!obj) {
        m_kind = m_width = m_hatchType = kIntNone;
        m_lineColor = ColorMember();
        m_hatchColor = ColorMember();
        m_bitmap = kTextNone;
    } else if (ForScnGroupMembers(*obj, [this](ScnObj& member) { LoadFromObject(&member); })) {
        return;
    } else {
        const ScnObjStyle& style = obj->GetStyle();
        MergeInt(m_kind, style.line.kind);
        MergeInt(m_width, style.lineWidth);
        MergeColor(m_lineColor, style.line.color);
        MergeColor(m_hatchColor, style.line.hatch);
        MergeText(m_bitmap, style.line.GetBitmapPath(true));
        MergeInt(m_hatchType, style.line.hatchType);
    }
    if (IsInitialised()) {
        LoadControls();
        UpdateControls();
    }
}

void CLinePropPage::ApplyToObject(ScnObj& obj)
{
    if (ForScnGroupMembers(obj, [this](ScnObj& member) { ApplyToObject(member); }))
        return;
    CScnPropsPage::ApplyToObject(obj);
    ScnObjStyle& style = obj.GetStyle();
    style.line.kind = ApplyInt(m_kind, style.line.kind);
    style.lineWidth = ApplyInt(m_width, style.lineWidth);
    style.line.hatchType = ApplyInt(m_hatchType, style.line.hatchType);
    style.line.color = ApplyColor(m_lineColor, style.line.color);
    style.line.hatch = ApplyColor(m_hatchColor, style.line.hatch);
    style.line.bitmap = ApplyText(m_bitmap, style.line.bitmap);
}

ColorMember* CLinePropPage::ColorMemberFor(int id)
{
    return id == IDC_SCN_LINECOLOR ? &m_lineColor : id == IDC_SCN_HATCHCOLOR ? &m_hatchColor : nullptr;
}

void CLinePropPage::OnSpin(wxSpinEvent& event)
{
    const int step = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    // A mixed or empty width starts again from 0 for every object.
    m_width = m_width < 0 ? 0 : std::clamp(m_width + step, 0, 100);
    // The new width is put into the field before the change is reported, so a save that follows
    // finds the new number there and not the old text.
    LoadControls();
    OnFieldChanged();
}


// --- Text

namespace {

enum : int {
    IDC_SCN_TEXT = 1289, IDC_SCN_SHOWTEXT = 1296, IDC_SCN_FONT = 1281, IDC_SCN_TEXTCOLOR = 1242,
    IDC_SCN_FONTDESC = 1297, IDC_SCN_ALIGN = 1203, IDC_SCN_ROTATETEXT = 1216, IDC_SCN_WRAP = 1217,
    IDC_SCN_FONTBOX = 1208,
};

// Turns a tri-state member into a check box state: 0 and 1 pass through, and a mark above 1
// becomes 2, the undetermined state.
int ScnCheckState(int member)
{
    return member > 1 ? 2 : member;
}

// The font dialog started on the font text and colour; false when the user
// cancelled. The chosen font's text carries the colour given.
bool AskScnFont(wxWindow* parent, const CString& spec, COLORREF& color, CString& chosenSpec)
{
    // The colour parsed from the font text is not used; the dialog starts on the colour passed in,
    // which is the page's own member.
    LOGFONT lf;
    COLORREF specColor = 0;
    ParseFontSpec(spec, lf, specColor);
    wxFontData data;
    data.EnableEffects(true);
    data.SetColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    // Font heights are kept in tenths of a point, possibly negative: -120 opens the dialog at 12
    // points, and 12 points chosen are stored as 120. The lower limit of 1 keeps a height of zero
    // from asking for a font without size.
    wxFontInfo info(std::max(1, std::abs(lf.lfHeight) / 10));
    if (lf.lfFaceName[0])
        info.FaceName(lf.lfFaceName);
    data.SetInitialFont(wxFont(info.Bold(lf.lfWeight >= FW_BOLD).Italic(lf.lfItalic != 0)));
    wxFontDialog ask(parent, data);
    if (RunModal(ask) != wxID_OK)
        return false;
    const wxFont font = ask.GetFontData().GetChosenFont();
    // Starting from the parsed font keeps the fields that the dialog does not return. The weight
    // is reduced to two steps, so anything from bold upwards is stored as bold and the rest as
    // normal.
    LOGFONT out = lf;
    out.lfHeight = font.GetPointSize() * 10;
    out.lfWeight = font.GetWeight() >= wxFONTWEIGHT_BOLD ? FW_BOLD : FW_NORMAL;
    out.lfItalic = font.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0;
    SetFontFaceName(out, font.GetFaceName().utf8_string().c_str());
    chosenSpec = FormatFontSpec(out, color);
    const wxColour c = ask.GetFontData().GetColour();
    color = RGB(c.Red(), c.Green(), c.Blue());
    return true;
}

} // namespace

CTextPropPage::CTextPropPage() : CScnPropsPage(404, 35) {}

bool CTextPropPage::OnInitDialog()
{
    CScnPropsPage::OnInitDialog();
    // The casts are needed because these ids come from two separate unnamed enums, and a braced
    // list in a range loop must have one element type.
    for (const int id : {int(IDC_SCN_TEXT), int(IDC_SCN_FONTDESC), int(IDC_SCN_GROUPBOX), int(IDC_SCN_FONTBOX)})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_TEXT);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_SCN_ALIGN);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriClicked(m_show); }, IDC_SCN_SHOWTEXT);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriClicked(m_rotate); }, IDC_SCN_ROTATETEXT);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriClicked(m_wrap); }, IDC_SCN_WRAP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseButtonColor(IDC_SCN_TEXTCOLOR); }, IDC_SCN_TEXTCOLOR);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFontButton(); }, IDC_SCN_FONT);
    LoadControls();
    UpdateControls();
    return true;
}

void CTextPropPage::DoDataExchange(CDataExchange& dx)
{
    if (!dx.m_bSaveAndValidate)
        ShowScnColor(*this, IDC_SCN_TEXTCOLOR, m_textColor);
    DDX_Text(dx, IDC_SCN_TEXT, m_text);
    // The description is derived from m_font and only shown. It is never read back, so the text in
    // the control cannot replace it.
    if (!dx.m_bSaveAndValidate)
        DDX_Text(dx, IDC_SCN_FONTDESC, m_fontDescription);
    ExchangeScnComboIndex(dx, IDC_SCN_ALIGN, m_align);
}

void CTextPropPage::UpdateControls()
{
    CScnPropsPage::UpdateControls();
    const bool shown = m_show == 1;
    for (const int id : {int(IDC_SCN_FONT), int(IDC_SCN_TEXTCOLOR), int(IDC_SCN_ROTATETEXT), int(IDC_SCN_WRAP), int(IDC_SCN_ALIGN)})
        EnableDlgItem(id, shown);
    EnableDlgItem(IDC_SCN_SHOWTEXT, true);
    CheckDlgButton(IDC_SCN_ROTATETEXT, ScnCheckState(m_rotate));
    CheckDlgButton(IDC_SCN_SHOWTEXT, ScnCheckState(m_show));
    CheckDlgButton(IDC_SCN_WRAP, ScnCheckState(m_wrap));
    // A wrapped block never turns with the object.
    if (m_wrap != 0) {
        CheckDlgButton(IDC_SCN_ROTATETEXT, 0);
        EnableDlgItem(IDC_SCN_ROTATETEXT, false);
    }
}

void CTextPropPage::LoadFromObject(ScnObj* obj)
{
    if (!obj) {
        m_text = kTextNone;
        m_rotate = m_show = m_wrap = kTriNone;
        m_textColor = ColorMember();
        m_font = kTextNone;
        m_align = kIntNone;
    } else if (ForScnGroupMembers(*obj, [this](ScnObj& member) { LoadFromObject(&member); })) {
        return;
    } else {
        const ScnObjStyle& style = obj->GetStyle();
        MergeText(m_text, obj->GetText());
        MergeText(m_font, style.font);
        MergeTriState(m_rotate, style.turnText);
        MergeTriState(m_show, style.showText);
        MergeTriState(m_wrap, style.wrap);
        MergeColor(m_textColor, style.txtcolor);
        MergeInt(m_align, style.align);
    }
    m_fontDescription = GetFontDisplayText(m_font);
    if (IsInitialised()) {
        LoadControls();
        UpdateControls();
    }
}

void CTextPropPage::ApplyToObject(ScnObj& obj)
{
    CScnPropsPage::ApplyToObject(obj);
    ScnObjStyle& style = obj.GetStyle();
    style.showText = ApplyTriState(m_show, style.showText);
    style.txtcolor = ApplyColor(m_textColor, style.txtcolor);
    style.wrap = ApplyTriState(m_wrap, style.wrap);
    style.align = ApplyInt(m_align, style.align);
    // The wrap rule is decided for each object after its own wrap value has been set. With a mixed
    // wrap, wrapped objects lose the turn, while the others take the value from the page.
    const bool rotate = style.wrap ? false : ApplyTriState(m_rotate, style.turnText);
    const bool rotateChanged = rotate != style.turnText;
    // The new turn is stored before SetFontSpec is called, so the font is rebuilt with it.
    // Switching wrap on for a turned object shows the path: rotate becomes false, rotateChanged is
    // true, the font text is the same, and the second branch rebuilds the font.
    style.turnText = rotate;
    const CString font = ApplyText(m_font, style.font);
    // Only a new font, or a turn that the cached font was made without,
    // rebuilds the font.
    if (font.CompareNoCase(style.font) != 0)
        obj.SetFontSpec(font);
    else if (rotateChanged)
        obj.SetFontSpec(style.font);
    const CString text = ApplyText(m_text, obj.GetText());
    if (text != obj.GetText())
        obj.SetText(text);
}

ColorMember* CTextPropPage::ColorMemberFor(int id)
{
    return id == IDC_SCN_TEXTCOLOR ? &m_textColor : nullptr;
}

void CTextPropPage::OnTriClicked(int& member)
{
    if (IsLoading())
        return;
    UpdateData(true);
    ToggleTriState(member);
    OnFieldChanged();
}

void CTextPropPage::OnFontButton()
{
    COLORREF color = m_textColor.Shown();
    CString chosen;
    // The marks for no font and differing fonts are not font descriptions, so the dialog starts
    // from an empty one instead.
    if (AskScnFont(this, m_font == kTextNone || m_font == kTextDiffers ? CString() : m_font, color, chosen)) {
        m_font = chosen;
        m_fontDescription = GetFontDisplayText(m_font);
        LoadControls();
        m_textColor.Set(color);
        ShowScnColor(*this, IDC_SCN_TEXTCOLOR, m_textColor);
    }
    OnFieldChanged();
}

// --- Transfer Table

namespace {

enum : int {
    IDC_XFT_RAILS = 1314, IDC_XFT_RAILSPIN = 1315, IDC_XFT_SHOWBRIDGE = 1217, IDC_XFT_SCENERY = 1316,
    IDC_XFT_WIDTH = 1317, IDC_XFT_TRACKS = 1318, IDC_XFT_TRACKSPIN = 1319,
};

} // namespace

// Puts the table, its bridge track, its extra tracks and the junctions at their ends on the record
// as modified. ApplyToTable calls this before its first setter, while the parts still have their
// old state. The numbers are copied to a separate vector so that adding the bridge track does not
// touch the table's own list.
void RecordTransferTableParts(Xfertable& table, Tracks& tracks, CRRTaskUndoer& undo)
{
    undo.AddOp(&table, UNDO_MODIFIED);
    std::vector<int> numbers(table.GetExtraTracks().begin(), table.GetExtraTracks().end());
    numbers.push_back(table.GetBridgeTrackNumber());
    for (const int n : numbers)
        if (Track* t = tracks.FindTrack(n)) {
            undo.AddOp(t, UNDO_MODIFIED);
            undo.AddOp(tracks.FindJxn(t->GetStartJxn()), UNDO_MODIFIED);
            undo.AddOp(tracks.FindJxn(t->GetEndJxn()), UNDO_MODIFIED);
        }
}

namespace {

// Takes an object out of its list onto the undo record, which owns it then.
void TakeOntoXftblRecord(Tracks& tracks, RRObj* obj, CRRTaskUndoer& undo)
{
    RRObjList* list = obj ? tracks.GetListFor(obj) : nullptr;
    // An object that is no longer in its list is passed over, so the record cannot be given the
    // same object twice, for instance when both ends are one junction. Its number is released
    // together with it.
    if (!list || list->Remove(obj) < 0)
        return;
    list->GetNumberSet().Remove(obj->id);
    undo.AddOp(obj, UNDO_REMOVED);
}

// A new number of extra bridge tracks: the old ones, unpaired from the
// rays, go onto the record as removed and the new ones as added, so that
// one undo brings the old tracks back.
void ReplaceXftblTracks(Xfertable& table, Tracks& tracks, int count, CRRTaskUndoer& undo)
{
    const std::vector<int32_t> old = table.GetExtraTracks();
    for (const int n : old) {
        Track* t = tracks.FindTrack(n);
        if (!t)
            continue;
        // The end junctions are looked up before the track is taken out, because they are needed
        // again after it has gone.
        Jxn* ends[] = {tracks.FindJxn(t->GetStartJxn()), tracks.FindJxn(t->GetEndJxn())};
        for (Jxn* j : ends)
            if (j && j->GetPairedJxn() != 0) {
                // The partner's number is read from j in both calls, so clearing it must come
                // last. The partner itself stays in the layout and is therefore recorded as
                // modified, before PairJxns separates the two.
                undo.AddOp(tracks.FindJxn(j->GetPairedJxn()), UNDO_MODIFIED);
                table.PairJxns(j->id, j->GetPairedJxn(), false);
                j->SetPairedJxn(0);
            }
        TakeOntoXftblRecord(tracks, t, undo);
        for (Jxn* j : ends)
            TakeOntoXftblRecord(tracks, j, undo);
    }
    // From here on GetExtraTracks lists the new tracks, which is why the old list was copied at
    // the start and the additions are recorded only now.
    table.SetBridgeTrackCount(count);
    for (const int n : table.GetExtraTracks())
        if (Track* t = tracks.FindTrack(n)) {
            undo.AddOp(tracks.FindJxn(t->GetStartJxn()), UNDO_ADDED);
            undo.AddOp(tracks.FindJxn(t->GetEndJxn()), UNDO_ADDED);
            undo.AddOp(t, UNDO_ADDED);
        }
}

} // namespace

CXftblPropPage::CXftblPropPage() : CScnPropsPage(413, 68) {}

bool CXftblPropPage::OnInitDialog()
{
    CScnPropsPage::OnInitDialog();
    // The combo needs its entries before the page is loaded, because LoadFromObject finds the
    // bridge scenery by searching them.
    FillBridgeSceneryCombo();
    // Both counts step within 0 to 8; the buttons follow the members so
    // that neither end greys out a step that is still allowed.
    for (const int id : {int(IDC_XFT_RAILSPIN), int(IDC_XFT_TRACKSPIN)})
        if (auto* spin = GetDlgItemAs<wxSpinButton>(id))
            spin->SetRange(0, 8);
    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) { OnSpin(e, m_rails); }, IDC_XFT_RAILSPIN);
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) { OnSpin(e, m_rails); }, IDC_XFT_RAILSPIN);
    Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) { OnSpin(e, m_bridgeTracks); }, IDC_XFT_TRACKSPIN);
    Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) { OnSpin(e, m_bridgeTracks); }, IDC_XFT_TRACKSPIN);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdit(false); }, IDC_XFT_RAILS);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdit(true); }, IDC_XFT_WIDTH);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdit(true); }, IDC_XFT_TRACKS);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_XFT_SHOWBRIDGE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_XFT_SCENERY);
    LoadControls();
    return true;
}

void CXftblPropPage::DoDataExchange(CDataExchange& dx)
{
    const ::Layout* layout = nullptr;
    if (CScnPropsSheet* sheet = GetScnSheet(); sheet && sheet->GetDoc())
        layout = &sheet->GetDoc()->GetLayout();
    DDX_IntOrBlank(dx, IDC_XFT_RAILS, &m_rails, true);
    int show = m_showBridge == 1 ? 1 : 0;
    DDX_Check(dx, IDC_XFT_SHOWBRIDGE, show);
    // Without a table the check box shows off, but the member keeps its mark. ApplyToTable tests
    // for this mark and then leaves the bridge's visibility alone.
    if (dx.m_bSaveAndValidate && m_hasTable)
        m_showBridge = show;
    ExchangeScnComboIndex(dx, IDC_XFT_SCENERY, m_bridgeIndex);
    DDX_Length(dx, IDC_XFT_WIDTH, &m_bridgeWidth, layout, ScnUnitsSetting(), m_widthEdited, false);
    m_widthEdited = false;
    DDX_IntOrBlank(dx, IDC_XFT_TRACKS, &m_bridgeTracks, true);
    // The button positions follow the counts on every load, so a typed number also becomes the
    // starting point for the next click. Negative marks are placed at 0.
    if (!dx.m_bSaveAndValidate) {
        const std::pair<int, int> spins[] = {{IDC_XFT_RAILSPIN, m_rails}, {IDC_XFT_TRACKSPIN, m_bridgeTracks}};
        for (const auto& [id, value] : spins)
            if (auto* spin = GetDlgItemAs<wxSpinButton>(id))
                spin->SetValue(std::clamp(value, 0, 8));
    }
}

void CXftblPropPage::LoadFromObject(ScnObj* obj)
{
    // Edits waiting for Apply are not the table's yet: a visit to another
    // page must not load them away.
    if (m_pending) {
        LoadControls();
        return;
    }
    if (!obj) {
        m_rails = m_showBridge = m_bridgeTracks = kIntNone;
        m_bridgeWidth = kLengthNone;
        m_hasTable = false;
        m_tableScnName.Empty();
    } else if (auto* table = dynamic_cast<Xfertable*>(obj->GetAttachedTable())) {
        m_hasTable = true;
        m_tableScnName = table->GetScnObjName();
        MergeInt(m_rails, table->GetRailCount());
        m_showBridge = table->IsBridgeHidden() ? 0 : 1;
        MergeDouble(m_bridgeWidth, table->GetBridgeWidth());
        // The field counts the main bridge track as well, so three extra tracks are shown as 4.
        // ApplyToTable takes the one off again.
        MergeInt(m_bridgeTracks, static_cast<int>(table->GetExtraTracks().size()) + 1);
        // Every entry begins with an empty name: "(none)" is found first.
        m_bridgeIndex = -1;
        if (auto* combo = GetDlgItemAs<wxChoice>(IDC_XFT_SCENERY)) {
            const wxString name = ToWx(m_tableScnName).Lower();
            // The comparison ignores case and takes the first entry that begins with the table's
            // scenery name. If nothing matches, the index stays -1 and the combo shows no entry.
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                if (combo->GetString(i).Lower().StartsWith(name)) {
                    m_bridgeIndex = static_cast<int>(i);
                    break;
                }
        }
    }
    LoadControls();
}

// Only notes that there is something to apply. Changing tracks needs the undo record, which is
// passed to ApplyToTable and not to this method.
void CXftblPropPage::ApplyToObject(ScnObj& obj)
{
    CScnPropsPage::ApplyToObject(obj);
    if (dynamic_cast<Xfertable*>(obj.GetAttachedTable()))
        m_pending = true;
}

void CXftblPropPage::ApplyToTable(Xfertable& table, CRRTaskUndoer& undo)
{
    CScnPropsSheet* sheet = GetScnSheet();
    if (!m_pending || !sheet || !sheet->GetDoc())
        return;
    // Clearing the flag makes a second call do nothing and lets LoadFromObject read from the table
    // again.
    m_pending = false;
    Tracks& tracks = sheet->GetDoc()->GetLayout().GetTracks();
    RecordTransferTableParts(table, tracks, undo);
    table.SetRailCount(ApplyInt(m_rails, table.GetRailCount()));
    if (m_bridgeWidth >= 0)
        table.SetBridgeWidth(static_cast<int>(m_bridgeWidth));
    const int n = ApplyInt(m_bridgeTracks, static_cast<int>(table.GetExtraTracks().size()) + 1);
    // Takes the main bridge track off the count: 4 gives three extra tracks, while 1 and 0 both
    // give none. The tracks are replaced only if the number changes, so editing just the width or
    // the rails keeps the existing tracks and their pairings.
    const int count = n < 1 ? 0 : n - 1;
    if (count != static_cast<int>(table.GetExtraTracks().size()))
        ReplaceXftblTracks(table, tracks, count, undo);
    if (m_showBridge >= 0)
        table.SetBridgeHidden(m_showBridge == 0);
    CString name;
    // Index 0 is "(none)" and a negative one means no choice; both leave the name empty.
    if (auto* combo = GetDlgItemAs<wxChoice>(IDC_XFT_SCENERY); combo && m_bridgeIndex > 0 &&
                                                              m_bridgeIndex < static_cast<int>(combo->GetCount()))
        name = FromWx(combo->GetString(static_cast<unsigned>(m_bridgeIndex)));
    // The bridge scenery is the turntable's by name; the transfer table's
    // own GetScnObj gives the pit.
    Turntable& named = table;
    // GetScnObj finds the scenery by the stored name, so the old object must lose its bridge flag
    // before SetScnObjName and the new one gets it afterwards. If the name has not changed, the
    // same object is cleared and set again.
    if (ScnObj* old = named.GetScnObj()) {
        undo.AddOp(old, UNDO_MODIFIED);
        old->SetBridge(false);
    }
    table.SetScnObjName(name);
    if (ScnObj* now = named.GetScnObj()) {
        undo.AddOp(now, UNDO_MODIFIED);
        now->SetBridge(true);
    }
    m_tableScnName = name;
}

// Rebuilds the list from the layout's scenery and selects the entry named by the table. Scenery
// with an attached table is left out, since it already serves a table itself. As "(none)" is entry
// 0, a match on the second object listed leaves a count of 3 and gives index 2.
void CXftblPropPage::FillBridgeSceneryCombo()
{
    auto* combo = GetDlgItemAs<wxChoice>(IDC_XFT_SCENERY);
    CScnPropsSheet* sheet = GetScnSheet();
    if (!combo)
        return;
    const CString current = m_hasTable ? m_tableScnName : CString();
    combo->Clear();
    combo->Append("(none)");
    m_bridgeIndex = 0;
    if (sheet && sheet->GetDoc())
        for (CObj* obj : sheet->GetDoc()->GetLayout().GetTracks().GetScenery().Items()) {
            auto* scn = dynamic_cast<ScnObj*>(obj);
            if (!scn || scn->GetAttachedTable())
                continue;
            const CString name = scn->GetDisplayName(true);
            combo->Append(ToWx(name));
            if (!current.IsEmpty() && name.CompareNoCase(current) == 0)
                m_bridgeIndex = static_cast<int>(combo->GetCount()) - 1;
        }
    LoadControls();
}

void CXftblPropPage::OnSpin(wxSpinEvent& event, int& member)
{
    const int step = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    // Whatever the up-down's own range, the count stays within 0 to 8.
    member = std::clamp(std::max(member, 0) + step, 0, 8);
    LoadControls();
    OnFieldChanged();
}

void CXftblPropPage::OnEdit(bool widthField)
{
    // LoadControls fills the same text fields and raises their events; without this test, showing
    // a value would count as an edit by the user.
    if (IsLoading())
        return;
    if (widthField)
        m_widthEdited = true;
    OnFieldChanged();
}
