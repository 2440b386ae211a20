/*
 * Shows colours and numbered pictures on native buttons, and copies colours from one button to
 * another. A colour button redraws its patch through UpdatePatch when its colour, size or enabled
 * state changes. Copying stores the colour both in a variable here and as text on the system
 * clipboard, and pasting prefers the text. Image buttons fetch their pictures by number, fit them
 * if asked, and derive a disabled look when none is given.
 */
#include "kit/ColorButton.h"

#include <cstdio>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "CString.h"
#include "foundation/Clipboard.h"
#include "foundation/QXElement.h"
#include "kit/BitmapResources.h"
#include "kit/DataExchange.h"
#include "kit/JColorDlg.h"
#include "scenery/DrawUtil.h"

wxIMPLEMENT_DYNAMIC_CLASS(CColorButton, wxButton);
wxIMPLEMENT_DYNAMIC_CLASS(CColorSwatch, CColorButton);
wxIMPLEMENT_DYNAMIC_CLASS(CImageButton, wxButton);
wxIMPLEMENT_DYNAMIC_CLASS(CTransparentImage, wxPanel);

namespace {

COLORREF g_colorClipboard = kNoClipboardColor;

constexpr COLORREF kMagenta = 0xFF00FF;

// A filled rectangle framed in one colour.
wxBitmap FramedPatch(wxSize size, COLORREF fill, COLORREF frame)
{
    // On a small button the size from MakePatch can be zero or negative; at least 4 by 4 keeps the
    // bitmap valid and leaves 2 by 2 inside the frame.
    size.IncTo(wxSize(4, 4));
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    // Filled areas only: a one-pixel pen would be smoothed over two pixels.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(frame)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(wxBrush(ToWxColour(fill)));
    dc.DrawRectangle(1, 1, size.x - 2, size.y - 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

// --- colour clipboard

COLORREF ParseColorText(const CString& text)
{
    CString t = text;
    t.Trim();
    int r = -1, g = -1, b = -1;
    char tail = 0;
    // The %c catches trailing text: exactly 3 conversions means the string ended with the blue
    // number, while "R:1,G:2,B:3x" counts 4 and is refused.
    if (std::sscanf(t.c_str(), "R:%d,G:%d,B:%d%c", &r, &g, &b, &tail) == 3) {
        if (r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255)
            return RGB(r, g, b);
        return kNoClipboardColor;
    }
    unsigned v = 0;
    // The text has red first, so "#FF8000" gives red 255, green 128 and blue 0. The length test
    // refuses short forms such as "#F80".
    if (t.GetLength() == 7 && std::sscanf(t.c_str(), "#%6x%c", &v, &tail) == 1)
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return kNoClipboardColor;
}

void CopyColorToClipboard(COLORREF color)
{
    g_colorClipboard = color;
    if (color != kNoClipboardColor)
        CopyTextToClipboard(FormatRgbText(color));
}

COLORREF GetClipboardColor()
{
    const COLORREF fromText = ParseColorText(GetClipboardText());
    // Text wins, so a colour copied in another program is used even when an older one is held
    // here; text that is no colour falls back to the held one.
    return fromText != kNoClipboardColor ? fromText : g_colorClipboard;
}

void ResetColorClipboard()
{
    g_colorClipboard = kNoClipboardColor;
}

// --- CColorButton

CColorButton::CColorButton()
{
    Init();
}

CColorButton::CColorButton(wxWindow* parent, int id, COLORREF color, const wxPoint& pos,
                           const wxSize& size)
    : m_color(color), m_previous(color)
{
    Init();
    Create(parent, id, wxString(), pos, size);
    UpdatePatch();
}

void CColorButton::Init()
{
    Bind(wxEVT_RIGHT_DOWN, &CColorButton::OnRightDown, this);
    Bind(wxEVT_MENU, &CColorButton::OnCopy, this, ID_COPY_COLOR);
    Bind(wxEVT_MENU, &CColorButton::OnPaste, this, ID_PASTE_COLOR);
    // Templates make the window after construction: the patch follows its size.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        UpdatePatch();
        event.Skip();
    });
}

void CColorButton::SetColor(COLORREF color)
{
    m_color = color;
    UpdatePatch();
}

bool CColorButton::Enable(bool enable)
{
    const bool changed = wxButton::Enable(enable);
    UpdatePatch();
    return changed;
}

wxBitmap CColorButton::MakePatch(bool enabled) const
{
    // The native frame takes the place of the drawn push-button frame.
    const wxSize size = GetClientSize() - wxSize(14, 12);
    // A client area of 40 by 24 gives a patch of 26 by 12. The disabled patch is plain light grey
    // and does not show the colour.
    return FramedPatch(size, enabled ? m_color : RGB(0xE6, 0xE6, 0xE6), RGB(0xC0, 0xC0, 0xC0));
}

void CColorButton::UpdatePatch()
{
    // Before the window is made or laid out there is no size to draw for; the size handler calls
    // again later.
    if (!GetHandle() || GetClientSize().x <= 0)
        return;
    SetBitmap(MakePatch(true));
    SetBitmapDisabled(MakePatch(false));
    Refresh();
}

bool CColorButton::ChooseColor()
{
    // Taken before the dialog opens, so it holds the colour from before the choice, and equals
    // m_color after a cancel.
    m_previous = m_color;
    COLORREF chosen = m_color;
    if (!ChooseColorWithDialog(chosen, this))
        return false;
    SetColor(chosen);
    Update();
    return true;
}

std::unique_ptr<wxMenu> CColorButton::MakeContextMenu()
{
    m_previous = m_color;
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_COPY_COLOR, "Copy Color");
    if (!IsCopyOnly()) {
        menu->Append(ID_PASTE_COLOR, "Paste Color");
        menu->Enable(ID_PASTE_COLOR, GetClipboardColor() != kNoClipboardColor);
    }
    return menu;
}

void CColorButton::OnRightDown(wxMouseEvent& event)
{
    const std::unique_ptr<wxMenu> menu = MakeContextMenu();
    PopupMenu(menu.get(), event.GetPosition());
}

void CColorButton::OnCopy(wxCommandEvent&)
{
    CopyColorToClipboard(m_color);
}

void CColorButton::OnPaste(wxCommandEvent&)
{
    if (IsCopyOnly())
        return;
    const COLORREF color = GetClipboardColor();
    if (color == kNoClipboardColor)
        return;
    SetColor(color);
    Update();
    if (wxWindow* parent = GetParent()) {
        // Of the ways to change the colour here, only a paste sends this: SetColor is silent, and
        // ChooseColor reports by its return value.
        wxCommandEvent changed(wxEVT_MENU, ID_COLOR_CHANGED);
        changed.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(changed);
    }
}

// --- CColorSwatch

CColorSwatch::CColorSwatch(wxWindow* parent, int id, COLORREF color, const wxPoint& pos,
                           const wxSize& size)
{
    // The window does not exist yet, so this only stores the colour; the patch is drawn after
    // Create.
    SetColor(color);
    Create(parent, id, wxString(), pos, size, wxBORDER_NONE);
    UpdatePatch();
}

wxBitmap CColorSwatch::MakePatch(bool) const
{
    return FramedPatch(GetClientSize(), GetColor(), RGB(0x80, 0x80, 0x80));
}

// --- CImageButton

CImageButton::CImageButton(int normalId, int pressedId, int disabledId, bool stretch)
    : m_normalId(normalId), m_pressedId(pressedId), m_disabledId(disabledId), m_stretch(stretch)
{
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (m_stretch)
            ApplyBitmaps();
        event.Skip();
    });
}

void CImageButton::SetBitmapIds(int normalId, int pressedId, int disabledId)
{
    m_normalId = normalId;
    m_pressedId = pressedId;
    m_disabledId = disabledId;
    ApplyBitmaps();
}

void CImageButton::SetStretch(bool stretch)
{
    m_stretch = stretch;
    ApplyBitmaps();
}

long CImageButton::ReplaceStyleBits(long mask, long bits)
{
    const long style = GetWindowStyleFlag();
    // Bits outside the mask are ignored in the request and kept in the window's style. The old
    // bits are returned, so a caller can pass them back to restore the setting.
    SetWindowStyleFlag((style & ~mask) | (bits & mask));
    Refresh();
    return style & mask;
}

long CImageButton::SetHorizontalAlignment(long bits)
{
    return ReplaceStyleBits(wxBU_LEFT | wxBU_RIGHT, bits);
}

long CImageButton::SetVerticalAlignment(long bits)
{
    return ReplaceStyleBits(wxBU_TOP | wxBU_BOTTOM, bits);
}

wxBitmap CImageButton::Fitted(int id) const
{
    wxBitmap bitmap = GetBitmapResource(id);
    if (!bitmap.IsOk() || !m_stretch)
        return bitmap;
    // Stretched over the room inside the frame.
    const int border = wxSystemSettings::GetMetric(wxSYS_BORDER_X, this);
    // Eight border widths come off each direction: with a border of 1, a client area of 40 by 30
    // leaves 32 by 22. The lower limit of 1 covers systems where the metric is unavailable and
    // reads -1.
    const wxSize room = GetClientSize() - wxSize(8 * std::max(1, border), 8 * std::max(1, border));
    if (room.x <= 0 || room.y <= 0)
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Scale(room.x, room.y, wxIMAGE_QUALITY_HIGH));
}

wxBitmap CImageButton::Checkered(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Half the pixels take the button face colour, shifted by one on odd rows: x is 0, 2, 4 on row
    // 0 and 1, 3, 5 on row 1. They are made opaque so that they also show over transparent parts.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = y % 2; x < image.GetWidth(); x += 2) {
            image.SetRGB(x, y, face.Red(), face.Green(), face.Blue());
            if (image.HasAlpha())
                image.SetAlpha(x, y, 255);
        }
    return wxBitmap(image);
}

void CImageButton::ApplyBitmaps()
{
    if (!GetHandle())
        return;
    const wxBitmap normal = Fitted(m_normalId);
    // Without a normal picture the button keeps what it showed, whatever the other two numbers
    // are.
    if (!normal.IsOk())
        return;
    SetBitmap(normal);
    SetBitmapPressed(m_pressedId ? Fitted(m_pressedId) : normal);
    SetBitmapDisabled(m_disabledId ? Fitted(m_disabledId) : Checkered(normal));
    Refresh();
}

// --- CTransparentImage

CTransparentImage::CTransparentImage()
{
    Bind(wxEVT_PAINT, &CTransparentImage::OnPaint, this);
}

void CTransparentImage::SetImage(const wxBitmap& bitmap)
{
    m_bitmap = bitmap;
    // The bitmap takes ownership of the mask, so it is not deleted here.
    if (m_bitmap.IsOk())
        m_bitmap.SetMask(new wxMask(m_bitmap, ToWxColour(kMagenta)));
    Refresh();
}

void CTransparentImage::OnPaint(wxPaintEvent& event)
{
    if (!m_bitmap.IsOk()) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    // The window clips what lies past its size; masked pixels keep the background.
    dc.DrawBitmap(m_bitmap, 0, 0, true);
}

void DDX_ButtonColor(CDataExchange& dx, int id, COLORREF& color)
{
    auto* button = dynamic_cast<CColorButton*>(dx.PrepareCtrl(id));
    if (!button)
        dx.Fail();
    // Saving reads the button into the variable; otherwise the variable is shown on the button.
    if (dx.m_bSaveAndValidate)
        color = button->GetColor();
    else
        button->SetColor(color);
}
