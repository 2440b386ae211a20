/*
 * Moves a layout's own values between the model, two property pages and the value set the sheet
 * applies. LoadFromModel copies the layout into page members and fills the controls,
 * DoDataExchange carries values both ways, and GatherInto writes the members into the bundle.
 * Scale and unit take effect as soon as they are chosen: the scale goes to the layout, where
 * OnCancel can set it back, and the unit goes to the settings. m_loading keeps text events raised
 * by filling the controls from counting as edits.
 */
#include "props/LayoutPropsPages.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "doc/KZMDoc.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "kit/ColorButton.h"
#include "kit/ModalRun.h"
#include "props/NewLayoutDlg.h"
#include "props/RoadStyleSheet.h"
#include "props/ValueExchange.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/Tracks.h"

// --- CLayoutPropsPage

bool CLayoutPropsPage::OnInitDialog()
{
    FillScaleList(GetDlgItemAs<wxChoice>(IDC_LAYOUTPAGE_SCALE));
    FillUnitsCombo(GetDlgItemAs<wxChoice>(IDC_LAYOUTPAGE_UNITS));
    units = GetSettings().GetInt(SettingNo::Units);
    for (int id : {IDC_LAYOUTPAGE_HEIGHT, IDC_LAYOUTPAGE_WIDTH})
        if (auto* edit = GetDlgItemAs<wxTextCtrl>(id)) {
            // The user cannot type in the size fields, but text set by the program can still raise
            // the event that sets sizeEdited.
            edit->SetEditable(false);
            edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { sizeEdited = true; });
        }
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnScaleChosen(); }, IDC_LAYOUTPAGE_SCALE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnUnitChosen(); }, IDC_LAYOUTPAGE_UNITS);
    for (int id : {IDC_LAYOUTPAGE_NAME, IDC_LAYOUTPAGE_ID, IDC_LAYOUTPAGE_DESCRIPTION})
        Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTextEdited(); }, id);
    m_resizer.AddItem(this, IDC_LAYOUTPAGE_DESCRIPTION, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDC_LAYOUTPAGE_NAME, ANCHOR_LEFT | ANCHOR_RIGHT);
    for (int id : {IDC_LAYOUTPAGE_HEIGHT, IDC_LAYOUTPAGE_WIDTH, IDC_LAYOUTPAGE_UNITS})
        m_resizer.AddItem(this, id, ANCHOR_BOTTOM);
    return CPropsPage::OnInitDialog();
}

void CLayoutPropsPage::OnTextEdited()
{
    if (!m_loading)
        OnFieldChanged();
}

void CLayoutPropsPage::DoDataExchange(CDataExchange& dx)
{
    const ::Layout* layout = GetSheetLayout();
    // The former state is put back at the end, so an exchange started inside another leaves the
    // outer one marked as it was.
    const bool wasLoading = m_loading;
    m_loading = !dx.m_bSaveAndValidate;
    DDX_Text(dx, IDC_LAYOUTPAGE_NAME, name);
    DDX_Text(dx, IDC_LAYOUTPAGE_ID, identifier);
    DDX_Text(dx, IDC_LAYOUTPAGE_DESCRIPTION, description);
    DDX_CBIndex(dx, IDC_LAYOUTPAGE_SCALE, scalePos);
    // The sizes come before the unit list, so that on a save they are converted with the unit they
    // were shown in. With the list read first, a 24 shown in one unit could be taken as 24 of the
    // newly chosen one.
    DDX_Length(dx, IDC_LAYOUTPAGE_HEIGHT, &height, layout, units, sizeEdited, false);
    DDX_Length(dx, IDC_LAYOUTPAGE_WIDTH, &width, layout, units, sizeEdited, false);
    DDX_CBIndex(dx, IDC_LAYOUTPAGE_UNITS, units);
    // Filling the size fields may itself have set the flag, so it is cleared after both transfers.
    sizeEdited = false;
    m_loading = wasLoading;
}

void CLayoutPropsPage::LoadFromModel()
{
    ::Layout* layout = GetSheetLayout();
    if (!layout)
        return;
    height = layout->GetHeight();
    width = layout->GetWidth();
    scalePos = loadedScalePos = ListPosFromScaleIndex(layout->GetScale());
    name = layout->GetName();
    description = layout->GetDescription();
    identifier = layout->GetIdentifier();
    UpdateData(false);
}

void CLayoutPropsPage::GatherInto(PropsBundle& bundle)
{
    LayoutProps& props = bundle.layout;
    // The layout's present values come first as a base, and the page's fields then replace their
    // own. The Advanced page writes to the same bundle without such a load, so running this one
    // after it could put layout values over its edits.
    if (::Layout* layout = GetSheetLayout())
        props.LoadFromLayout(*layout);
    props.name = name;
    props.description = description;
    props.scale = ScaleIndexFromListPos(scalePos);
    // The cast drops a fraction: 4414.9 becomes 4414.
    props.height = static_cast<int>(height);
    props.width = static_cast<int>(width);
    props.identifier = identifier;
}

bool CLayoutPropsPage::OnSetActive()
{
    // The unit is a program setting that the new-layout dialog changes too, so it is read again
    // before the sizes are shown.
    units = GetSettings().GetInt(SettingNo::Units);
    UpdateData(false);
    return CPropsPage::OnSetActive();
}

void CLayoutPropsPage::OnScaleChosen()
{
    // Read while the layout still has its old scale, because the size exchange gets the layout
    // itself.
    UpdateData(true);
    // At once, so that the size shows in the new scale.
    if (::Layout* layout = GetSheetLayout())
        layout->SetScale(ScaleIndexFromListPos(scalePos));
    OnFieldChanged();
    OnUnitChosen();
}

void CLayoutPropsPage::OnUnitChosen()
{
    // The read takes the new unit into the member, and the fill below shows the same sizes in it.
    // The setting is stored at once, and OnCancel does not set it back.
    UpdateData(true);
    GetSettings().SetInt(SettingNo::Units, units);
    UpdateData(false);
}

void CLayoutPropsPage::OnCancel()
{
    ::Layout* layout = GetSheetLayout();
    CPropsSheet* sheet = GetPropsSheet();
    if (!layout || !sheet)
        return;
    // The value before the page's choice is the one last applied or opened
    // with, also when the choice was applied from another page meanwhile.
    const int applied = sheet->GetCaptured().layout.scale;
    // A layout opened with scale 1 and switched to 3 without an apply goes back to 1; when the
    // scale already matches, the layout is not touched.
    if (layout->GetScale() != applied)
        layout->SetScale(applied);
    scalePos = loadedScalePos = ListPosFromScaleIndex(applied);
}

// --- CAdvLayoutPropsPage

bool CAdvLayoutPropsPage::OnInitDialog()
{
    for (int id : {IDC_ADVPAGE_SOLID, IDC_ADVPAGE_BITMAP})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            UpdateControls();
            OnFieldChanged();
        }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColorClicked(); }, IDC_ADVPAGE_COLOR);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_ADVPAGE_BROWSE);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFieldChanged(); }, IDC_ADVPAGE_MODULE);
    for (int id : {IDC_ADVPAGE_READONLY, IDC_ADVPAGE_BGSCENERY})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFieldChanged(); }, id);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_loading)
            OnFieldChanged();
    }, IDC_ADVPAGE_IMAGE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRoadStyles(); }, IDC_ADVPAGE_ROADSTYLES);
    for (int id : {IDC_ADVPAGE_PATH, IDC_ADVPAGE_IMAGE})
        m_resizer.AddItem(this, id, ANCHOR_LEFT | ANCHOR_RIGHT);
    for (int id : {IDC_ADVPAGE_BROWSE, IDC_ADVPAGE_COLOR})
        m_resizer.AddItem(this, id, ANCHOR_RIGHT);
    return CPropsPage::OnInitDialog();
}

void CAdvLayoutPropsPage::DoDataExchange(CDataExchange& dx)
{
    const bool wasLoading = m_loading;
    m_loading = !dx.m_bSaveAndValidate;
    DDX_Text(dx, IDC_ADVPAGE_PATH, layoutPath);
    DDX_Check(dx, IDC_ADVPAGE_READONLY, readOnly);
    DDX_CBIndex(dx, IDC_ADVPAGE_MODULE, moduleKind);
    DDX_Radio(dx, IDC_ADVPAGE_SOLID, backgroundKind);
    DDX_Text(dx, IDC_ADVPAGE_IMAGE, backgroundImage);
    DDX_Check(dx, IDC_ADVPAGE_BGSCENERY, sceneryToBackground);
    // The colour button is exchanged by hand, in the same two directions as the fields above.
    if (auto* button = GetDlgItemAs<CColorButton>(IDC_ADVPAGE_COLOR)) {
        if (dx.m_bSaveAndValidate)
            color = button->GetColor();
        else
            button->SetColor(color);
    }
    m_loading = wasLoading;
}

void CAdvLayoutPropsPage::LoadFromModel()
{
    ::Layout* layout = GetSheetLayout();
    if (!layout)
        return;
    backgroundImage = layout->GetBackgroundPath();
    layoutPath = layout->GetFilePath();
    moduleKind = layout->GetModuleKind();
    color = layout->GetFillColor();
    readOnly = layout->IsReadOnly();
    roadStyles = layout->GetTracks().GetRoadStyles();
    sceneryToBackground = layout->GetSceneryToBackground();
    // The kind is derived from the path: a path means a picture, none a solid colour. GatherInto
    // keeps to this by clearing the path for a solid colour.
    backgroundKind = backgroundImage.IsEmpty() ? 0 : 1;
    UpdateData(false);
}

void CAdvLayoutPropsPage::UpdateControls()
{
    UpdateData(true);
    const bool picture = backgroundKind == 1;
    EnableDlgItem(IDC_ADVPAGE_IMAGE, picture);
    EnableDlgItem(IDC_ADVPAGE_BROWSE, picture);
    EnableDlgItem(IDC_ADVPAGE_COLOR, !picture);
}

// Works from the members and not from the controls, so an exchange must have read the controls
// before this is called.
void CAdvLayoutPropsPage::GatherInto(PropsBundle& bundle)
{
    LayoutProps& props = bundle.layout;
    props.backgroundPath = backgroundKind == 0 ? CString() : backgroundImage;
    props.moduleKind = moduleKind;
    // The program's own colour is kept as none, so the layout follows it.
    props.fillColor = color == GetSettings().GetColor(SettingNo::LayoutFillColor) ? 0 : color;
    props.readOnly = readOnly;
    props.roadStyles = roadStyles;
    props.sceneryToBackground = sceneryToBackground;
}

void CAdvLayoutPropsPage::OnColorClicked()
{
    auto* button = GetDlgItemAs<CColorButton>(IDC_ADVPAGE_COLOR);
    // The picked colour stays in the button until the next saving exchange copies it into the
    // member.
    if (button && button->ChooseColor())
        OnFieldChanged();
}

void CAdvLayoutPropsPage::OnRoadStyles()
{
    CTrkStyleSheetEx sheet(this, GetSheetLayout());
    // A sheet that cannot be created, or that closes without OK, leaves the page's styles as they
    // were.
    if (!sheet.CreateModal(this) || RunModal(sheet) != IDOK)
        return;
    roadStyles = *sheet.GetWorkingStyles();
    OnFieldChanged();
}

void CAdvLayoutPropsPage::OnBrowse()
{
    // Typed text is taken first, as the starting point for the search and because the fill below
    // rewrites the controls from the members.
    UpdateData(true);
    CString start = backgroundImage;
    // Without a picture, the search starts from the layout's own path: a layout file called yard
    // suggests yard.jpg.
    if (start.IsEmpty() && !layoutPath.IsEmpty())
        start = ChangePathExtension(layoutPath, ".jpg");
    const CString picked = BrowseForSceneryImage(start);
    if (picked.IsEmpty())
        return;
    backgroundImage = picked;
    UpdateData(false);
    // The fill above ran with m_loading set, so its text event did not count as an edit and the
    // change is reported here.
    OnFieldChanged();
}
