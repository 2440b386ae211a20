#include "props/ScnPropsPages.h"

#include <algorithm>
#include <cmath>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>

#include "doc/KZMDoc.h"
#include "doc/SceneryCommandServices.h"
#include "foundation/RectMapping.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/WxText.h"
#include "props/ValueExchange.h"
#include "scenery/GroupObj.h"
#include "scenery/ScnObj.h"

namespace {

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

constexpr int kScnKindRadios[] = {IDC_SCN_KIND_NONE, IDC_SCN_KIND_SOLID, IDC_SCN_KIND_HATCH, IDC_SCN_KIND_BITMAP};

// Radio groups cannot show "none" here, so they are only ever read by
// their own clicks: a mixed kind stays mixed until one is chosen.
void ShowScnRadioIndex(CScnPropsPage& page, const int* ids, int count, int index)
{
    for (int i = 0; i < count; ++i)
        if (auto* radio = page.GetDlgItemAs<wxRadioButton>(ids[i]))
            radio->SetValue(i == index);
}

void ShowScnColor(CScnPropsPage& page, int id, const ColorMember& member)
{
    if (auto* button = page.GetDlgItemAs<CColorButton>(id))
        button->SetColor(member.Shown());
}

// A combo index member: the marks show no entry.
void ExchangeScnComboIndex(CDataExchange& dx, int id, int& member)
{
    int index = member < 0 ? -1 : member;
    DDX_CBIndex(dx, id, index);
    if (dx.m_bSaveAndValidate && index >= 0)
        member = index;
}

int ScnUnitsSetting()
{
    return StrToInt(GetSettings()[SettingNo::Units].value);
}

bool InGroup(const ScnObj& obj)
{
    return obj.GetParent() != nullptr;
}

// The paint pages treat a group as its members: true when obj was a group
// and fn ran on each of them.
template <class Fn> bool ForScnGroupMembers(ScnObj& obj, Fn fn)
{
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
    DDX_Text(dx, IDC_SCN_NAME, m_name);
    DDX_Length(dx, IDC_SCN_HEIGHT, &m_height, layout, m_units, m_lengthsEdited, false);
    DDX_Length(dx, IDC_SCN_WIDTH, &m_width, layout, m_units, m_lengthsEdited, false);
    DDX_Length(dx, IDC_SCN_LEFT, &m_left, layout, m_units, m_lengthsEdited, false);
    DDX_Length(dx, IDC_SCN_TOP, &m_top, layout, m_units, m_lengthsEdited, false);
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
    if (!obj) {
        m_name = "No selection";
        m_height = m_width = m_left = m_top = m_rotation = kLengthNone;
        m_onTop = m_foreground = kTriNone;
    } else if (!InGroup(*obj)) {
        MergeText(m_name, obj->GetDisplayName(true));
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
    obj.Rotate(ApplyDouble(m_rotation, obj.GetRotation()));
    obj.ResolveLinks();
}

void CGeneralPropPage::OnTriClicked(int& member)
{
    UpdateData(true);
    ToggleTriState(member);
    OnFieldChanged();
}

void CGeneralPropPage::OnUnitsChosen(wxCommandEvent&)
{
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
    Bind(wxEVT_SCROLL_THUMBTRACK, &CBackgroundPropPage::OnSlider, this, IDC_SCN_TRANSPARENCY);
    Bind(wxEVT_SCROLL_CHANGED, &CBackgroundPropPage::OnSliderReleased, this, IDC_SCN_TRANSPARENCY);
    LoadControls();
    UpdateControls();
    return true;
}

void CBackgroundPropPage::DoDataExchange(CDataExchange& dx)
{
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
    const bool lines = sheet && sheet->GetWorkingList().AllOpenPolylines(false, nullptr);
    const int k = m_kind;
    for (const int id : kScnKindRadios)
        EnableDlgItem(id, !lines);
    EnableDlgItem(IDC_SCN_FILLCOLOR, !lines && (k == 1 || k == 2));
    EnableDlgItem(IDC_SCN_HATCHTYPE, !lines && k == 2);
    EnableDlgItem(IDC_SCN_HATCHCOLOR, !lines && k == 2);
    for (const int id : {IDC_SCN_BITMAP, IDC_SCN_PICK, IDC_SCN_TILE, IDC_SCN_STRETCH, IDC_SCN_LOCK})
        EnableDlgItem(id, !lines && k == 3);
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
    if (IsInitialised()) {
        LoadControls();
        UpdateControls();
    }
}

void CBackgroundPropPage::ApplyToObject(ScnObj& obj)
{
    if (ForScnGroupMembers(obj, [this](ScnObj& member) { ApplyToObject(member); }))
        return;
    CScnPropsPage::ApplyToObject(obj);
    PaintSpec& fill = obj.GetStyle().fill;
    const CString stored = fill.GetBitmapPath(true);
    const CString name = ApplyText(m_bitmap, stored);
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

void CBackgroundPropPage::OnSliderReleased(wxScrollEvent& event)
{
    m_transparency = event.GetPosition();
    OnFieldChanged();
    m_transparencyLabel = TransparencyLabel(m_transparency);
    LoadControls();
}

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
    DDX_IntOrBlank(dx, IDC_SCN_LINEWIDTH, &m_width, m_widthEdited);
    m_widthEdited = false;
}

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
    LoadControls();
    OnFieldChanged();
}

