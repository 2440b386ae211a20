/*
 * Lets the user choose a colour by clicking in a picker, typing numbers, stepping spins or reading
 * a pixel from the screen. Whatever the source, its handler brings the rest into step:
 * m_currentColor with the swatch, the six numbers with their edits and spins, and the pickers.
 * m_updating stops the edit handlers from answering the dialog's own writes, and m_initialised
 * keeps them quiet until OnInitDialog has set the controls up. m_currentColor is the result, which
 * ChooseColorWithDialog hands back after OK.
 */
#include "kit/JColorDlg.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include "kit/ArrowSpin.h"

#include "foundation/Settings.h"
#include "kit/BitmapResources.h"
#include "kit/ColorButton.h"
#include "kit/ColorPicker.h"
#include "kit/ScreenPixel.h"

namespace {

// Spin control and the edit it steps.
struct SpinBuddy {
    int spin;
    int edit;
};
// Read in both directions: OnSpin goes from a spin to its edit, WriteEdit from an edit to its
// spin.
constexpr SpinBuddy kSpinBuddies[] = {
    {CJColorDlg::IDC_SPIN_HUE, CJColorDlg::IDC_HUE},
    {CJColorDlg::IDC_SPIN_SAT, CJColorDlg::IDC_SAT},
    {CJColorDlg::IDC_SPIN_LUM, CJColorDlg::IDC_LUM},
    {CJColorDlg::IDC_SPIN_RED, CJColorDlg::IDC_RED},
    {CJColorDlg::IDC_SPIN_GREEN, CJColorDlg::IDC_GREEN},
    {CJColorDlg::IDC_SPIN_BLUE, CJColorDlg::IDC_BLUE},
};
// ReadEdits fills its values in the order of these ids, and OnRgbEdit passes them on to RGB() by
// position.
constexpr int kRgbIds[3] = {CJColorDlg::IDC_RED, CJColorDlg::IDC_GREEN, CJColorDlg::IDC_BLUE};
// Hue, luminance, saturation: the order of the conversions.
constexpr int kHlsIds[3] = {CJColorDlg::IDC_HUE, CJColorDlg::IDC_LUM, CJColorDlg::IDC_SAT};

const char* const kNoScreenTip =
    "Picking a colour from the screen needs an X11 session: under Wayland "
    "programs may not read the screen.";

// A dropper: the tip at the bottom left, the bulb at the top right.
wxImage EyedropperImage()
{
    wxBitmap bitmap(16, 16, 24);
    {
        // The inner block ends the memory DC's life before the conversion: a bitmap should not be
        // read while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(40, 40, 40), 3));
        dc.DrawLine(3, 12, 10, 5);
        dc.SetPen(wxPen(wxColour(40, 40, 40), 1));
        dc.DrawLine(1, 14, 4, 11);
        dc.SetBrush(wxBrush(wxColour(40, 40, 40)));
        dc.DrawCircle(12, 3, 3);
    }
    wxImage image = bitmap.ConvertToImage();
    // White is the background painted above, so masking it leaves just the dropper visible, both
    // on the button and as a cursor.
    image.SetMaskColour(255, 255, 255);
    return image;
}

wxBitmap PaletteBitmap()
{
    wxBitmap bitmap(16, 16, 24);
    {
        // As in EyedropperImage, the DC must be gone before the bitmap is converted, and the white
        // around the palette becomes the transparent part.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(120, 90, 50)));
        dc.SetBrush(wxBrush(wxColour(225, 190, 140)));
        dc.DrawEllipse(0, 2, 16, 12);
        const wxColour dots[] = {*wxRED, *wxGREEN, *wxBLUE, wxColour(240, 200, 0)};
        const wxPoint at[] = {{4, 5}, {8, 4}, {12, 6}, {10, 10}};
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int i = 0; i < 4; ++i) {
            dc.SetBrush(wxBrush(dots[i]));
            dc.DrawCircle(at[i], 2);
        }
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

void RegisterKitBitmaps()
{
    // What is registered is a function that draws the bitmap, not a finished bitmap. The
    // constructor does this, so the makers are known before OnInitDialog asks for the pictures.
    RegisterBitmapResourceMaker(CJColorDlg::IDB_EYEDROPPER,
                                [] { return wxBitmap(EyedropperImage()); });
    RegisterBitmapResourceMaker(CJColorDlg::IDB_PALETTE, [] { return PaletteBitmap(); });
}

} // namespace

bool ChooseColorWithDialog(COLORREF& color, wxWindow* parent)
{
    CJColorDlg dlg(color, parent);
    // On anything but OK the caller's colour stays untouched, whatever was tried out in the
    // dialog.
    if (dlg.DoModal() != IDOK)
        return false;
    color = dlg.GetCurrentColor();
    return true;
}

CJColorDlg::CJColorDlg(COLORREF color, wxWindow* parent)
    : CPositionedDialog(IDD, parent), m_startColor(color), m_currentColor(color)
{
    RegisterKitBitmaps();
    wxImage cursor = EyedropperImage();
    // The hot spot (1, 14) is where the dropper's thin line starts, so the pixel read is the one
    // under its tip.
    cursor.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 1);
    cursor.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 14);
    m_eyedropperCursor = wxCursor(cursor);

    // Bound after the base's key handler, so this one runs first.
    Bind(wxEVT_CHAR_HOOK, &CJColorDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, &CJColorDlg::OnPalette, this, IDC_PALETTE);
    Bind(wxEVT_BUTTON, &CJColorDlg::OnEyedropper, this, IDC_EYEDROPPER);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ShowDialogHelp(HELP_TOPIC); }, IDC_HELP);
    Bind(VM_EVT_COLOR_PICKED, &CJColorDlg::OnHexPicked, this, IDC_HEXAGON);
    Bind(VM_EVT_COLOR_PICKED, &CJColorDlg::OnGreyPicked, this, IDC_GREY);
    Bind(VM_EVT_COLOR_PICKED, &CJColorDlg::OnFieldPicked, this, IDC_FIELD);
    Bind(VM_EVT_COLOR_PICKED, &CJColorDlg::OnLumPicked, this, IDC_LUMBAR);
    for (int id : {IDC_HEXAGON, IDC_GREY, IDC_FIELD})
        Bind(
            VM_EVT_COLOR_DCLICK, [this](wxCommandEvent&) { OnOK(); }, id);
    // This binds a range of ids, as do the next two lines: the ids of the edits and spins in
    // between must stay inside these bounds, or their events no longer arrive.
    Bind(wxEVT_TEXT, &CJColorDlg::OnRgbEdit, this, IDC_RED, IDC_BLUE);
    Bind(wxEVT_TEXT, &CJColorDlg::OnHlsEdit, this, IDC_LUM, IDC_HUE);
    Bind(wxEVT_SPIN, &CJColorDlg::OnSpin, this, IDC_SPIN_HUE, IDC_SPIN_BLUE);
    // These reach the dialog itself while it holds the mouse capture; outside picking, OnPickMouse
    // passes them on.
    for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        Bind(type, &CJColorDlg::OnPickMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CJColorDlg::OnCaptureLost, this);
}

CColorPickerCtrl* CJColorDlg::Picker(int id) const
{
    return GetDlgItemAs<CColorPickerCtrl>(id);
}

int CJColorDlg::LayoutOfSetting(const CString& text)
{
    // Only 1 and 2 name a layout; anything else (the default 3 among them)
    // shows the first rather than leaving the picker area empty.
    int value = 0;
    char tail = 0;
    // The extra %c detects anything after the number: "2" yields one conversion and is accepted,
    // "2x" yields two, and an empty text yields none, so both of these end up as layout 1.
    if (std::sscanf(text.c_str(), "%d%c", &value, &tail) != 1)
        value = 0;
    return value == 2 ? 2 : 1;
}

bool CJColorDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();

    CColorPickerCtrl* swatch = Picker(IDC_SWATCH);
    CColorPickerCtrl* hex = Picker(IDC_HEXAGON);
    CColorPickerCtrl* grey = Picker(IDC_GREY);
    CColorPickerCtrl* field = Picker(IDC_FIELD);
    CColorPickerCtrl* lum = Picker(IDC_LUMBAR);
    if (swatch) {
        swatch->SetType(ColorPickerKind::Swatch);
        // The swatch gets the starting colour once, here; later changes go through SetCurrentColor
        // and leave it alone.
        swatch->SetOriginalColor(m_startColor);
        swatch->SetColor(m_currentColor);
    }
    if (hex)
        hex->SetType(ColorPickerKind::Hexagon);
    if (grey)
        grey->SetType(ColorPickerKind::Grey);
    if (field)
        field->SetType(ColorPickerKind::ColorField);
    if (lum) {
        lum->SetType(ColorPickerKind::LuminanceBar);
        if (field)
            lum->SetHls({field->GetHue(), field->GetLuminance(), field->GetSaturation()});
        lum->SetLuminanceBarWidth(14);
    }
    // The pickers have their kinds by now, so the starting colour can be marked in them and spread
    // over the numbers. The edit handlers still return early, as m_initialised is false.
    SelectInHexPickers(m_currentColor);
    SetColorFields(GetRValue(m_currentColor), GetGValue(m_currentColor), GetBValue(m_currentColor),
                   true);

    struct Anchor {
        int id;
        int flags;
    };
    const Anchor anchors[] = {
        {IDC_HEXAGON, 263},  {IDC_GREY, 139}, {IDC_FIELD, 15},
        {IDC_LUMBAR, 14},    {1705, 15},      {1708, 14},
        {IDC_SWATCH, 6},     {1, 6},          {2, 6},
        {IDC_EYEDROPPER, 6}, {1260, 6},       {1261, 6},
        {IDC_PALETTE, 10},   {IDC_HELP, 10},  {1709, 11},
    };
    for (const Anchor& a : anchors)
        m_resizer.AddItem(this, a.id, a.flags);
    for (int i = 0; i < 3; ++i)
        for (int id : {kRgbIds[i], kHlsIds[i]})
            m_resizer.AddItem(this, id, 10);
    for (const SpinBuddy& sb : kSpinBuddies) {
        m_resizer.AddItem(this, sb.spin, 10);
        // All six numbers are shown as bytes, hue, luminance and saturation included, hence one
        // range for the six spins.
        if (auto* spin = GetDlgItemAs<CArrowSpin>(sb.spin))
            spin->SetRange(0, 255);
        if (auto* edit = GetDlgItemAs<wxTextCtrl>(sb.edit)) {
            // Digits alone and a length of three still let 256 to 999 through; ReadEdits brings
            // those down to 255.
            edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
            edit->SetMaxLength(3);
        }
    }
    for (int label = 1254; label <= 1259; ++label)
        m_resizer.AddItem(this, label, 10);
    m_resizer.ResizeOnSize(this);
    SetMinTrackSizeFromControl(this, IDC_MIN_SIZE);

    if (auto* dropper = GetDlgItemAs<wxButton>(IDC_EYEDROPPER)) {
        dropper->SetBitmap(GetBitmapResource(IDB_EYEDROPPER));
        // Without readable screen pixels the button is disabled and its tip says why; StartPicking
        // makes the same test for itself.
        if (!ScreenPixelsReadable()) {
            dropper->Disable();
            dropper->SetToolTip(kNoScreenTip);
        }
    }
    if (auto* palette = GetDlgItemAs<CImageButton>(IDC_PALETTE))
        palette->SetBitmapIds(IDB_PALETTE);

    // From here on typed text is acted upon. The flag comes last because the edit handlers use the
    // pickers and edits prepared above.
    m_initialised = true;
    ShowLayout(LayoutOfSetting(GetSettings()[SettingNo::ColorDlgMode].value));
    return true;
}

void CJColorDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, IDC_RED, m_red);
    DDX_Text(dx, IDC_GREEN, m_green);
    DDX_Text(dx, IDC_BLUE, m_blue);
    DDX_Text(dx, IDC_HUE, m_hue);
    DDX_Text(dx, IDC_SAT, m_sat);
    DDX_Text(dx, IDC_LUM, m_lum);
}

void CJColorDlg::SetCurrentColor(COLORREF color)
{
    // Sets the result and the swatch and nothing else; the numbers and the other pickers are the
    // caller's business.
    m_currentColor = color;
    if (CColorPickerCtrl* swatch = Picker(IDC_SWATCH)) {
        swatch->SetColor(color);
        // Update repaints at once instead of waiting for the next paint event, so the swatch keeps
        // up while the mouse moves.
        swatch->Update();
    }
}

void CJColorDlg::SetColorFields(int red, int green, int blue, bool updatePickers)
{
    // Derives all six numbers from the RGB values. m_currentColor is not touched here, so callers
    // set it themselves where it changes.
    m_red = red;
    m_green = green;
    m_blue = blue;
    const Hls hls = ColorToHls(RGB(red, green, blue));
    m_hue = UnitToByte(hls.h);
    m_lum = UnitToByte(hls.l);
    m_sat = UnitToByte(hls.s);
    // The eyedropper passes false while the mouse moves, which leaves the field and the bar as
    // they are until EndPicking brings them up to date.
    if (updatePickers) {
        if (CColorPickerCtrl* field = Picker(IDC_FIELD))
            field->SetHls(hls);
        if (CColorPickerCtrl* lum = Picker(IDC_LUMBAR))
            lum->SetHls(hls);
    }
    // The numbers can be set without a window; the edits can be written only once there is one.
    if (GetHandle())
        WriteEdits();
}

void CJColorDlg::ShowLayout(int layout)
{
    // Layout 1 shows the hexagon with the grey cells, layout 2 the colour field with the luminance
    // bar. The hidden pair is still kept up to date, so switching needs no recalculation.
    m_layout = layout;
    ShowDlgItem(IDC_HEXAGON, layout == 1);
    ShowDlgItem(IDC_GREY, layout == 1);
    ShowDlgItem(IDC_FIELD, layout == 2);
    ShowDlgItem(IDC_LUMBAR, layout == 2);
}

void CJColorDlg::OnPalette(wxCommandEvent&)
{
    const int next = m_layout == 1 ? 2 : 1;
    // The new layout goes into the settings right away, so it stays chosen even when the dialog is
    // cancelled.
    GetSettings()[SettingNo::ColorDlgMode].value.Format("%d", next);
    ShowLayout(next);
}

void CJColorDlg::SelectInHexPickers(COLORREF color)
{
    for (int id : {IDC_HEXAGON, IDC_GREY})
        if (CColorPickerCtrl* picker = Picker(id))
            picker->SelectCellHexagon(GetRValue(color), GetGValue(color), GetBValue(color));
}

void CJColorDlg::TakeCellColor(COLORREF color, int otherPickerId)
{
    SetCurrentColor(color);
    SetColorFields(GetRValue(color), GetGValue(color), GetBValue(color), true);
    // The picker that was clicked is left alone; just the other one has to look for a cell of this
    // colour.
    if (CColorPickerCtrl* other = Picker(otherPickerId))
        other->SelectCellHexagon(GetRValue(color), GetGValue(color), GetBValue(color));
}

void CJColorDlg::OnHexPicked(wxCommandEvent&)
{
    TakeCellColor(Picker(IDC_HEXAGON)->GetColor(), IDC_GREY);
}

void CJColorDlg::OnGreyPicked(wxCommandEvent&)
{
    const CColorPickerCtrl* grey = Picker(IDC_GREY);
    TakeCellColor(HlsToColor(grey->GetHue(), grey->GetLuminance(), grey->GetSaturation()),
                  IDC_HEXAGON);
}

void CJColorDlg::OnFieldPicked(wxCommandEvent&)
{
    CColorPickerCtrl* field = Picker(IDC_FIELD);
    // Raised for the whole handler, so that no text event caused by the writes below is taken for
    // typing.
    m_updating = true;
    const COLORREF fieldColor = field->GetColor();
    m_red = GetRValue(fieldColor);
    m_green = GetGValue(fieldColor);
    m_blue = GetBValue(fieldColor);
    if (CColorPickerCtrl* lum = Picker(IDC_LUMBAR)) {
        // The bar takes hue and saturation from the field; its luminance is not set here.
        lum->SetHue(field->GetHue());
        lum->SetSaturation(field->GetSaturation());
    }
    // These come from the field itself rather than from converting the RGB values back: a grey has
    // no hue of its own, so the way back would lose the place that was picked.
    m_hue = UnitToByte(field->GetHue());
    m_lum = UnitToByte(field->GetLuminance());
    m_sat = UnitToByte(field->GetSaturation());
    SetCurrentColor(HlsToColor(field->GetHue(), field->GetLuminance(), field->GetSaturation()));
    SelectInHexPickers(RGB(m_red, m_green, m_blue));
    WriteEdits();
    m_updating = false;
}

void CJColorDlg::OnLumPicked(wxCommandEvent&)
{
    CColorPickerCtrl* field = Picker(IDC_FIELD);
    CColorPickerCtrl* lum = Picker(IDC_LUMBAR);
    m_updating = true;
    // The bar supplies the luminance alone. Hue and saturation stay those of the field, which then
    // yields the complete colour.
    field->SetLuminance(lum->GetLuminance());
    m_hue = UnitToByte(field->GetHue());
    m_lum = UnitToByte(field->GetLuminance());
    m_sat = UnitToByte(field->GetSaturation());
    const COLORREF color =
        HlsToColor(field->GetHue(), field->GetLuminance(), field->GetSaturation());
    SetCurrentColor(color);
    m_red = GetRValue(color);
    m_green = GetGValue(color);
    m_blue = GetBValue(color);
    SelectInHexPickers(color);
    WriteEdits();
    m_updating = false;
}

bool CJColorDlg::ReadEdits(const int ids[3], int values[3])
{
    // All three edits must hold a whole number. An edit left empty in the middle of typing gives
    // false, and the caller then changes nothing.
    for (int i = 0; i < 3; ++i) {
        const CString text = GetDlgItemText(ids[i]).Trim();
        if (text.IsEmpty())
            return false;
        char tail = 0;
        if (std::sscanf(text.c_str(), "%d%c", &values[i], &tail) != 1)
            return false;
    }
    // Clamping waits until all three texts have been read, so no edit is rewritten when one of
    // them is unusable. A typed 300 becomes 255 in the value and in its edit.
    for (int i = 0; i < 3; ++i) {
        const int clamped = std::clamp(values[i], 0, 255);
        if (clamped != values[i]) {
            values[i] = clamped;
            WriteEdit(ids[i], clamped);
        }
    }
    return true;
}

void CJColorDlg::OnRgbEdit(wxCommandEvent&)
{
    if (m_updating || !m_initialised)
        return;
    int v[3];
    // Raised before ReadEdits, since that may already write a clamped number back into an edit.
    m_updating = true;
    if (ReadEdits(kRgbIds, v)) {
        const COLORREF color = RGB(v[0], v[1], v[2]);
        SetCurrentColor(color);
        SelectInHexPickers(color);
        SetColorFields(v[0], v[1], v[2], true);
    }
    m_updating = false;
}

void CJColorDlg::OnHlsEdit(wxCommandEvent&)
{
    if (m_updating || !m_initialised)
        return;
    int v[3];
    m_updating = true;
    // The values arrive as hue, luminance, saturation, the order of kHlsIds, which is also the
    // order in which Hls is filled below.
    if (ReadEdits(kHlsIds, v)) {
        m_hue = v[0];
        m_lum = v[1];
        m_sat = v[2];
        const Hls hls{ByteToUnit(v[0]), ByteToUnit(v[1]), ByteToUnit(v[2])};
        const COLORREF color = HlsToColor(hls);
        m_red = GetRValue(color);
        m_green = GetGValue(color);
        m_blue = GetBValue(color);
        // Just the RGB edits are written. Deriving hue, luminance and saturation anew from the
        // rounded colour could change the very number being typed.
        for (int id : kRgbIds)
            WriteEdit(id, id == IDC_RED ? m_red : id == IDC_GREEN ? m_green : m_blue);
        SetCurrentColor(color);
        SelectInHexPickers(color);
        // The field and the bar get the typed values directly, so a hue survives even where the
        // colour comes out grey.
        for (int id : {IDC_FIELD, IDC_LUMBAR})
            if (CColorPickerCtrl* picker = Picker(id))
                picker->SetHls(hls);
    }
    m_updating = false;
}

void CJColorDlg::WriteEdit(int id, int value)
{
    // The old state is put back at the end instead of false, because callers such as OnHlsEdit
    // have raised the flag for a longer stretch.
    const bool was = m_updating;
    m_updating = true;
    if (auto* edit = GetDlgItemAs<wxTextCtrl>(id))
        edit->ChangeValue(wxString::Format("%d", value));
    // The spin must follow its edit, or the next arrow click would step from an outdated number.
    for (const SpinBuddy& sb : kSpinBuddies)
        if (sb.edit == id)
            if (auto* spin = GetDlgItemAs<CArrowSpin>(sb.spin))
                spin->SetValue(value);
    m_updating = was;
}

void CJColorDlg::WriteEdits()
{
    WriteEdit(IDC_RED, m_red);
    WriteEdit(IDC_GREEN, m_green);
    WriteEdit(IDC_BLUE, m_blue);
    WriteEdit(IDC_HUE, m_hue);
    WriteEdit(IDC_SAT, m_sat);
    WriteEdit(IDC_LUM, m_lum);
}

void CJColorDlg::OnSpin(wxSpinEvent& event)
{
    // SetValue, unlike ChangeValue, sends a text event, so a step on red runs OnRgbEdit and a step
    // on hue runs OnHlsEdit, just as typing does.
    for (const SpinBuddy& sb : kSpinBuddies)
        if (sb.spin == event.GetId())
            if (auto* edit = GetDlgItemAs<wxTextCtrl>(sb.edit))
                edit->SetValue(
                    wxString::Format("%d", event.GetPosition())); // goes through the edit's handler
}

// --- eyedropper

void CJColorDlg::OnEyedropper(wxCommandEvent&)
{
    StartPicking();
}

bool CJColorDlg::StartPicking()
{
    // True means that picking is under way, whether it was started now or before; false means that
    // the screen cannot be read and nothing has changed.
    if (m_picking)
        return true;
    if (!ScreenPixelsReadable())
        return false;
    m_picking = true;
    // Kept for Escape, since moving the mouse overwrites m_currentColor.
    m_pickStartColor = m_currentColor;
    SetCursor(m_eyedropperCursor);
    Raise();
    // The capture brings every mouse move on the screen here, so no window
    // over the desktop is needed.
    if (!HasCapture())
        CaptureMouse();
    return true;
}

void CJColorDlg::EndPicking(bool keep)
{
    if (!m_picking)
        return;
    // Cleared before the capture is released, so that another call during or after the release
    // returns at the test above.
    m_picking = false;
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxNullCursor);
    if (!keep)
        SetCurrentColor(m_pickStartColor);
    // Mouse moves left the pickers alone, so they are brought to the final colour here, whether
    // that is the kept or the restored one.
    SelectInHexPickers(m_currentColor);
    SetColorFields(GetRValue(m_currentColor), GetGValue(m_currentColor), GetBValue(m_currentColor),
                   true);
}

void CJColorDlg::OnPickMouse(wxMouseEvent& event)
{
    if (!m_picking) {
        event.Skip();
        return;
    }
    if (event.GetEventType() == wxEVT_MOTION) {
        const wxPoint screen = ClientToScreen(event.GetPosition());
        const COLORREF color = GetPixelAtCursor(CPoint(screen.x, screen.y));
        // A pixel that cannot be read leaves the last good colour in place.
        if (color != CLR_INVALID) {
            SetCurrentColor(color);
            SetColorFields(GetRValue(color), GetGValue(color), GetBValue(color), false);
        }
        return;
    }
    // A left press takes the colour under the mouse, as do the other buttons.
    EndPicking(true);
}

void CJColorDlg::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Something else took the mouse: picking ends with the last colour read. wxWidgets expects a
    // window that captures the mouse to handle this event, and HasCapture in EndPicking guards the
    // release.
    EndPicking(true);
}

void CJColorDlg::OnCharHook(wxKeyEvent& event)
{
    // Skipping hands the key on to the base's handler. While picking the event is not skipped, so
    // Enter and Escape end the picking and not the dialog.
    if (!m_picking) {
        event.Skip();
        return;
    }
    // While picking, Enter keeps the colour, Escape brings back the one
    // from before, and other keys do nothing.
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        EndPicking(true);
    else if (key == WXK_ESCAPE)
        EndPicking(false);
}
