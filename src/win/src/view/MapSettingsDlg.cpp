/*
 * Lets the user edit the map's colours and line widths and shows the result in a small preview.
 * Exchange moves a settings record into the dialog's members or out of them, and DoDataExchange
 * carries the members to and from the controls. Each handler updates a member first and then
 * redraws. The preview keeps no values of its own: it asks its dialog for the current ones at each
 * paint. The marker button shows one entry of the colour list, so its colour has to follow the
 * selected marker.
 */
#include "view/MapSettingsDlg.h"

#include <utility>

#include <wx/brush.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/textctrl.h>

#include "foundation/StringHelpers.h"
#include "kit/ColorButton.h"
#include "kit/ArrowSpin.h"
#include "scenery/DrawUtil.h"
#include "view/ViewServices.h"

namespace {

constexpr int kMapSettingsHelpTopic = 80;
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 16;

} // namespace

void DrawMapPreview(wxDC& dc, const CRect& rect, const MapSettings& values)
{
    // Everything is derived from the rectangle's size. For 160 x 80 at the origin the box runs
    // from (40, 15) to (120, 55), and the arrow goes from (110, 28) inside it to (50, 68) below
    // it.
    CRect inner = rect;
    inner.DeflateRect(rect.Width() / 4, rect.Height() / 4);
    inner.OffsetRect(0, -rect.Height() / 16);

    FillRectWithColour(dc, rect, values.backgroundColor);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ToWxColour(values.viewBoxColor), values.viewBoxThickness));
    dc.DrawRectangle(inner.left, inner.top, inner.Width(), inner.Height());
    const CPoint from(inner.right - inner.Width() / 8, inner.top + inner.Height() / 3);
    const CPoint to(inner.left + inner.Width() / 8, inner.bottom + inner.Height() / 3);
    DrawArrow(dc, from, to, values.arrowThickness, values.arrowColor);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

// --- the dialog

CMapSettingsDlg::CMapSettingsDlg(wxWindow* owner, int templateId)
    : CPositionedDialog(templateId, owner), markerColors(MM_COUNT, 0)
{
    // The id is captured by value, since the handlers run long after the loop variable is gone.
    for (const int id : {IDC_MS_BOX_COLOR, IDC_MS_BACK_COLOR, IDC_MS_ARROW_COLOR})
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnColorButton(id); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMarkerColor(); }, IDC_MS_MARKER_COLOR);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnMarkerSelected(); }, IDC_MS_MARKER);
    for (const int id : {IDC_MS_BOX_WIDTH, IDC_MS_ARROW_WIDTH})
        Bind(wxEVT_TEXT, [this, id](wxCommandEvent&) { OnWidthEdited(id); }, id);
    for (const int id : {IDC_MS_BOX_SPIN, IDC_MS_ARROW_SPIN})
        Bind(wxEVT_SPIN, [this, id](wxSpinEvent& e) { OnWidthSpin(id, e.GetPosition()); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); }, 3);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { GetViewServices().ShowHelpTopic(kMapSettingsHelpTopic); },
         IDC_MS_HELP);
}

void CMapSettingsDlg::Exchange(MapSettings& record, bool into)
{
    // Filling touches the members alone; the controls follow at the next UpdateData(false), as in
    // OnDefaults.
    if (into) {
        viewBoxColor = record.viewBoxColor;
        backgroundColor = record.backgroundColor;
        arrowColor = record.arrowColor;
        viewBoxThickness = record.viewBoxThickness;
        arrowThickness = record.arrowThickness;
        markerColors = record.markerColors;
        // A record may bring fewer colours. Filling up with 0 keeps the list as long as the marker
        // choice, so a valid selection can index it.
        markerColors.resize(MM_COUNT, 0);
        if (selectedMarker < 0 || selectedMarker >= MM_COUNT)
            selectedMarker = 0;
        markerButtonColor = markerColors[selectedMarker];
    } else {
        record = CurrentValues();
    }
}

MapSettings CMapSettingsDlg::CurrentValues() const
{
    // The constructor loads defaults first, but each field is replaced here, so none of them gets
    // through.
    MapSettings values;
    values.viewBoxColor = viewBoxColor;
    values.backgroundColor = backgroundColor;
    values.arrowColor = arrowColor;
    values.viewBoxThickness = viewBoxThickness;
    values.arrowThickness = arrowThickness;
    values.markerColors = markerColors;
    return values;
}

bool CMapSettingsDlg::OnInitDialog()
{
    // The names must be in the list before the data exchange selects one by index, and the spin
    // ranges are set before the spins get their values.
    if (auto* choice = GetDlgItemAs<wxChoice>(IDC_MS_MARKER))
        for (int i = 0; i < MM_COUNT; ++i)
            choice->Append(MapMarkerName(i));
    for (const int id : {IDC_MS_BOX_SPIN, IDC_MS_ARROW_SPIN})
        if (auto* spin = GetDlgItemAs<CArrowSpin>(id))
            spin->SetRange(kMinWidth, kMaxWidth);
    CPositionedDialog::OnInitDialog();
    if (wxWindow* edit = GetDlgItem(IDC_MS_BOX_WIDTH))
        edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            // wxWidgets needs focus events passed on, or the edit control misses its own handling
            // of them.
            event.Skip();
            Redraw();
        });
    // Runs before UpdateData so that the marker button's colour is already the selected marker's
    // when the controls are filled.
    SelectMarker(selectedMarker);
    UpdateData(false);
    // Set last, so that text events raised while the edits are first filled do not reach the
    // stored widths.
    initialised = true;
    return true;
}

void CMapSettingsDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_ButtonColor(dx, IDC_MS_BOX_COLOR, viewBoxColor);
    DDX_ButtonColor(dx, IDC_MS_BACK_COLOR, backgroundColor);
    DDX_ButtonColor(dx, IDC_MS_ARROW_COLOR, arrowColor);
    DDX_ButtonColor(dx, IDC_MS_MARKER_COLOR, markerButtonColor);
    DDX_Text(dx, IDC_MS_BOX_WIDTH, viewBoxThickness);
    DDX_Text(dx, IDC_MS_ARROW_WIDTH, arrowThickness);
    // The spins are placed along with the edits, so the next arrow click steps from the number
    // shown.
    if (!dx.m_bSaveAndValidate) {
        SetSpinValue(IDC_MS_BOX_WIDTH, viewBoxThickness);
        SetSpinValue(IDC_MS_ARROW_WIDTH, arrowThickness);
    }
    DDX_CBIndex(dx, IDC_MS_MARKER, selectedMarker);
}

COLORREF* CMapSettingsDlg::ColorOf(int id)
{
    switch (id) {
    case IDC_MS_BOX_COLOR: return &viewBoxColor;
    case IDC_MS_BACK_COLOR: return &backgroundColor;
    case IDC_MS_ARROW_COLOR: return &arrowColor;
    // The marker button has no fixed member behind it; OnMarkerColor stores its colour by
    // selection.
    default: return nullptr;
    }
}

void CMapSettingsDlg::OnColorButton(int id)
{
    auto* button = GetDlgItemAs<CColorButton>(id);
    COLORREF* color = ColorOf(id);
    if (!button || !color)
        return;
    if (button->ChooseColor())
        *color = button->GetColor();
    Redraw();
}

void CMapSettingsDlg::OnMarkerColor()
{
    auto* button = GetDlgItemAs<CColorButton>(IDC_MS_MARKER_COLOR);
    if (!button || !button->ChooseColor())
        return;
    markerButtonColor = button->GetColor();
    // Stored in the list as well, because the button's own copy is replaced when another marker is
    // selected.
    markerColors[selectedMarker] = markerButtonColor;
    Redraw();
}

void CMapSettingsDlg::SelectMarker(int index)
{
    // wxChoice reports -1 when nothing is selected; that, like an index past the end, becomes the
    // first marker.
    selectedMarker = index >= 0 && index < MM_COUNT ? index : 0;
    markerButtonColor = markerColors[selectedMarker];
    if (auto* button = GetDlgItemAs<CColorButton>(IDC_MS_MARKER_COLOR))
        button->SetColor(markerButtonColor);
}

void CMapSettingsDlg::OnMarkerSelected()
{
    const auto* choice = GetDlgItemAs<wxChoice>(IDC_MS_MARKER);
    SelectMarker(choice ? choice->GetSelection() : 0);
    Redraw();
}

void CMapSettingsDlg::OnWidthEdited(int id)
{
    if (!initialised)
        return;
    // Only the edit that changed is read: while the controls are refilled
    // one at a time, the other still shows its old value. Read quietly, as
    // a half-typed number must not raise a message box.
    bool ok = false;
    const int width = GetDlgItemInt(id, &ok);
    // Text that is not a number leaves the last good width in use, and the preview keeps showing
    // it.
    if (ok) {
        (id == IDC_MS_BOX_WIDTH ? viewBoxThickness : arrowThickness) = width;
        SetSpinValue(id, width);
    }
    Redraw();
}

void CMapSettingsDlg::OnWidthSpin(int spinId, int value)
{
    const int editId = spinId == IDC_MS_BOX_SPIN ? IDC_MS_BOX_WIDTH : IDC_MS_ARROW_WIDTH;
    (editId == IDC_MS_BOX_WIDTH ? viewBoxThickness : arrowThickness) = value;
    SetDlgItemInt(editId, value);
    Redraw();
}

void CMapSettingsDlg::SetSpinValue(int editId, int value)
{
    if (auto* spin = GetDlgItemAs<CArrowSpin>(editId == IDC_MS_BOX_WIDTH ? IDC_MS_BOX_SPIN
                                                                         : IDC_MS_ARROW_SPIN))
        spin->SetValue(value);
}

void CMapSettingsDlg::OnDefaults()
{
    const int answer = AppMessageBox(
        "Reset values to factory defaults, including ALL marker colors?\n\n"
        "Click YES to reset all, NO to reset visible items only.",
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES && answer != IDNO)
        return;
    // A new record holds the defaults throughout. On NO the marker list is put back except for the
    // selected entry: with Engines selected, Engines turns black again and the other nine keep
    // their colours, while the box, arrow and background are reset either way.
    MapSettings record;
    if (answer == IDNO) {
        record.markerColors = markerColors;
        record.markerColors[selectedMarker] = MapSettings::DefaultMarkerColor(selectedMarker);
    }
    Exchange(record, true);
    UpdateData(false);
    Redraw();
}

void CMapSettingsDlg::Redraw()
{
    Refresh(true);
    // Paints at once instead of waiting for the event loop to become idle.
    Update();
}

// --- the preview

wxIMPLEMENT_DYNAMIC_CLASS(CMapPreviewCtrl, wxPanel);

// wxWidgets can create the class by name through this constructor, with the window itself made
// later, so it does no more than bind the handler.
CMapPreviewCtrl::CMapPreviewCtrl()
{
    Bind(wxEVT_PAINT, &CMapPreviewCtrl::OnPaint, this);
}

void CMapPreviewCtrl::OnPaint(wxPaintEvent&)
{
    // Created before the early return, because a paint handler must make a wxPaintDC even when it
    // draws nothing.
    wxPaintDC dc(this);
    const auto* dialog = dynamic_cast<const CMapSettingsDlg*>(wxGetTopLevelParent(this));
    if (!dialog)
        return;
    const wxSize size = GetClientSize();
    DrawMapPreview(dc, CRect(0, 0, size.x, size.y), dialog->CurrentValues());
}
