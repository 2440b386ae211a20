/*
 * Paints a dialog with a picture, and can cut the window to the picture's outline or let a drag in
 * the client area move it. m_bitmap is what gets painted: it points either at m_owned, for
 * pictures loaded here, or at a picture the caller keeps. Loading a picture or changing a shape
 * setting ends in RebuildRegion, which gives the window its shape. Shaping and colouring are
 * passed over until the window exists, and OnInitDialog then catches up.
 */
#include "kit/BitmapDialog.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "kit/BitmapResources.h"

wxRegion BitmapShapeRegion(const wxImage& picture, COLORREF transparent, const wxRect& window,
                           const wxRect& client)
{
    wxRegion region(window);
    region.Subtract(client); // the frame and caption stay
    if (!picture.IsOk())
        return region;
    // Client area past the picture's edge is not added back, so it is cut away like the
    // transparent pixels.
    const int rows = std::min(picture.GetHeight(), client.height);
    const int cols = std::min(picture.GetWidth(), client.width);
    const unsigned char tr = GetRValue(transparent), tg = GetGValue(transparent),
                        tb = GetBValue(transparent);
    const unsigned char* data = picture.GetData();
    const int stride = picture.GetWidth() * 3;
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = data + y * stride;
        int start = -1;
        // One step past the last column, where solid is false without reading a pixel, closes a
        // run that reaches the edge. With six columns of which 1, 2, 4 and 5 are solid, runs of
        // width 2 are added at 1 and at 4, the second when x is 6.
        for (int x = 0; x <= cols; ++x) {
            const unsigned char* p = row + x * 3;
            const bool solid = x < cols && !(p[0] == tr && p[1] == tg && p[2] == tb);
            if (solid && start < 0)
                start = x;
            else if (!solid && start >= 0) {
                region.Union(client.x + start, client.y + y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

CBitmapDialog::CBitmapDialog(int templateId, wxWindow* parent, const BitmapSource& source)
    : CDialog(templateId, parent)
{
    TakeSource(source);
}

CBitmapDialog::CBitmapDialog(wxWindow* parent, const BitmapSource& source)
    : CBitmapDialog(0, parent, source)
{
}

CBitmapDialog::~CBitmapDialog()
{
    ReleaseBackground();
}

void CBitmapDialog::TakeSource(const BitmapSource& source)
{
    Bind(wxEVT_PAINT, &CBitmapDialog::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CBitmapDialog::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CBitmapDialog::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CBitmapDialog::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CBitmapDialog::OnCaptureLost, this);
    // A name that finds no picture does not fall back to the number or the bitmap.
    if (!source.name.IsEmpty())
        LoadBackgroundNamed(source.name, CString());
    else if (source.id != 0)
        LoadBackground(source.id);
    else if (source.bitmap)
        UseBitmap(source.bitmap);
}

bool CBitmapDialog::CreateWithoutTemplate(wxWindow* parent, const wxSize& clientSize)
{
    if (!wxDialog::Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE))
        return false;
    SetClientSize(clientSize);
    // Called directly, and only once the client size is set, because the region is built from that
    // size.
    return OnInitDialog();
}

bool CBitmapDialog::OnInitDialog()
{
    const bool ok = CDialog::OnInitDialog();
    ApplyControlColors();
    RebuildRegion();
    return ok;
}

bool CBitmapDialog::LoadBackground(int id)
{
    return TakeOwned(GetBitmapResource(id));
}

bool CBitmapDialog::LoadBackgroundNamed(const CString& name, const CString& path)
{
    wxBitmap bitmap;
    // The path is tried only when the name is empty, not when a name fails to load.
    if (!name.IsEmpty())
        bitmap = GetNamedBitmapResource(name);
    else if (!path.IsEmpty()) {
        wxImage image;
        const wxString file = wxString::FromUTF8(path.c_str());
        if (wxFileExists(file) && image.LoadFile(file, wxBITMAP_TYPE_ANY))
            bitmap = wxBitmap(image); // the screen's depth, same pixels
    }
    return TakeOwned(bitmap);
}

bool CBitmapDialog::TakeOwned(const wxBitmap& bitmap)
{
    // A failed load leaves no background, not the previous one.
    ReleaseBackground();
    if (bitmap.IsOk()) {
        m_owned = bitmap;
        // The pointer goes to the member, not to the argument, which is a temporary in
        // LoadBackground.
        m_bitmap = &m_owned;
        m_ownsBitmap = true;
    }
    RebuildRegion();
    return m_bitmap != nullptr;
}

void CBitmapDialog::UseBitmap(const wxBitmap* bitmap)
{
    ReleaseBackground();
    m_bitmap = bitmap && bitmap->IsOk() ? bitmap : nullptr;
    RebuildRegion();
}

// Drops the pointer along with an owned picture, so m_bitmap is not left pointing at an emptied
// m_owned. The shape and the screen are left alone here; TakeOwned and UseBitmap follow up with
// RebuildRegion.
void CBitmapDialog::ReleaseBackground()
{
    if (m_ownsBitmap)
        m_owned = wxBitmap();
    m_ownsBitmap = false;
    m_bitmap = nullptr;
}

void CBitmapDialog::SetTransparentColor(COLORREF color)
{
    m_transparentColor = color;
    RebuildRegion();
}

void CBitmapDialog::SetShapeFromBitmap(bool on)
{
    m_shapeFromBitmap = on;
    RebuildRegion();
}

void CBitmapDialog::SetTransparentControls(bool on)
{
    m_transparentControls = on;
    ApplyControlColors();
}

void CBitmapDialog::RebuildRegion()
{
    // Before the window exists there is nothing to shape; OnInitDialog
    // builds the region then.
    if (!GetHandle())
        return;
    const wxRect window(wxPoint(0, 0), GetSize());
    if (m_shapeFromBitmap && m_bitmap) {
        const wxRect client(GetClientAreaOrigin(), GetClientSize());
        m_region = BitmapShapeRegion(m_bitmap->ConvertToImage(), m_transparentColor, window, client);
        // The toolkit asks for the style; GTK shapes any top-level window.
        if (!HasFlag(wxFRAME_SHAPED))
            SetWindowStyleFlag(GetWindowStyleFlag() | wxFRAME_SHAPED);
        SetShape(m_region);
        m_shaped = true;
    } else {
        // Without a shape the region is the full window rectangle, and only a window shaped
        // earlier, as m_shaped remembers, has its shape taken off.
        m_region = wxRegion(window);
        if (m_shaped)
            SetShape(wxRegion()); // no shape: the whole window
        m_shaped = false;
    }
    Refresh();
}

void CBitmapDialog::ApplyControlColors()
{
    if (!GetHandle())
        return;
    // GTK draws labels on their parent, so a label shows the picture unless
    // it is given a background of its own; a track bar always keeps its own.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    for (wxWindow* child : GetChildren()) {
        if (dynamic_cast<wxSlider*>(child))
            child->SetBackgroundColour(face);
        else if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxStaticBitmap*>(child) ||
                 dynamic_cast<wxStaticBox*>(child) || dynamic_cast<wxStaticLine*>(child))
            child->SetBackgroundColour(m_transparentControls ? wxNullColour : face);
    }
}

void CBitmapDialog::OnPaint(wxPaintEvent& event)
{
    // Without a picture the event is passed on to the default painting, before any paint DC is
    // made.
    if (!m_bitmap) {
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetClippingRegion(wxRect(wxPoint(0, 0), client));
    // Drawn unscaled from the corner and without a mask: the transparent colour is cut out by the
    // window's shape, not here.
    dc.DrawBitmap(*m_bitmap, 0, 0, false);
}

void CBitmapDialog::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (!m_dragByClient || HasCapture())
        return;
    // The offset stays fixed during the drag. With the window at (100, 80) and the pointer at
    // (130, 95) it is (30, 15); a move of the pointer to (150, 100) then puts the window at (120,
    // 85).
    m_dragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
    CaptureMouse();
}

void CBitmapDialog::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (HasCapture() && event.LeftIsDown())
        Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
}

void CBitmapDialog::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (HasCapture())
        ReleaseMouse();
}

// wxWidgets expects a window that captures the mouse to handle this event, and asserts when it
// goes unhandled.
void CBitmapDialog::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is gone already; the drag simply ends.
}
