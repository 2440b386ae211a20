/*
 * Shows one car from the panel's own copy of it. ShowCar fills m_car and makes a new image holder
 * for the current view, and painting later clears the client area and hands it to the DrawPanel of
 * the concrete panel. Both panel kinds draw the holder's image through DrawCarImageInRect, so
 * ShowCar has to come first for an image to appear. CarPanelEx also draws the car itself beside
 * that image and lets the mouse move the border between the two.
 */
#include "panels/CarPanel.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "scenery/Decal.h"
#include "scenery/DrawSurface.h"
#include "scenery/LargeCarImage.h"
#include "trains/CarCollectionEx.h"

namespace {

constexpr COLORREF kCarPanelFrame = RGB(0xC0, 0xC0, 0xC0);

wxColour CarPanelWx(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FrameCarPanelRect(wxDC& dc, const CRect& r, COLORREF c)
{
    dc.SetPen(wxPen(CarPanelWx(c)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

} // namespace

// --- CarPanel

wxIMPLEMENT_DYNAMIC_CLASS(CarPanel, wxPanel);

CarPanel::CarPanel()
{
    Init();
}

CarPanel::CarPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE)
{
    Init();
}

CarPanel::~CarPanel() = default;

void CarPanel::Init()
{
    // An id of -1 stands for no car; HasCar tests nothing else.
    m_car.id = -1;
    // wxAutoBufferedPaintDC in OnPaint needs this background style, which also leaves all clearing
    // to OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CarPanel::OnPaint, this);
}

// The view is read here, so a SetTopView call takes effect at the next ShowCar.
void CarPanel::ShowCar(const Car* car, uint32_t flags)
{
    if (car)
        m_car = *car;
    else
        m_car.id = -1;
    // A fresh holder: nothing of the former car's pictures stays.
    std::unique_ptr<LargeCarImage>& slot = m_topView ? m_top : m_side;
    if (m_topView)
        slot = std::make_unique<LargeCarTopImage>(HasCar() ? &m_car : nullptr);
    else
        slot = std::make_unique<LargeCarImage>(HasCar() ? &m_car : nullptr);
    // m_holder does not own the image. It must be set again after each replacement, because
    // filling the slot destroys the holder that was there.
    m_holder = slot.get();
    // Without a car the holder exists but loads nothing.
    if (HasCar())
        m_holder->Load(flags | LCI_NO_MIRROR);
}

void CarPanel::ShowCarOfType(CarCollectionEx* coll, int typeIndex)
{
    if (!coll) {
        m_car.id = -1;
        return;
    }
    const Car typed = Car::CarOfType(nullptr, coll, typeIndex);
    Car copy = typed;
    // An id of -1 would make HasCar answer no, so the temporary car gets 0.
    if (copy.id == -1)
        copy.id = 0;
    ShowCar(&copy, 0);
}

void CarPanel::SetDisplayFlag(bool loaded)
{
    m_display = loaded;
    if (GetHandle()) {
        m_eraseOnce = true;
        Refresh(true);
    }
}

void CarPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const CRect client(0, 0, size.x, size.y);
    dc.SetBackground(wxBrush(CarPanelWx(GetTrainBarBackColor())));
    dc.Clear();
    m_eraseOnce = false;
    DrawPanel(dc, client);
}

// Draws into a bitmap of its own with the origin at (0, 0) and copies the finished picture to the
// rectangle in one step.
void DrawCarImageInRect(wxDC& dc, const CRect& rect, COLORREF background, LargeCarImage* holder,
                        bool loadOverlay)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    wxBitmap bitmap(rect.Width(), rect.Height(), 24);
    wxMemoryDC mem(bitmap);
    mem.SetBackground(wxBrush(CarPanelWx(background)));
    mem.Clear();
    if (holder) {
        holder->PlaceLoadOverlay(false);
        CRect inner(0, 0, rect.Width(), rect.Height());
        inner.left += 8;
        inner.right -= 8;
        // A rectangle 100 wide leaves 8 to 92 for the car; at 16 or less nothing remains and just
        // the background is shown.
        if (inner.Width() > 0) {
            DrawSurface surface(mem);
            holder->DrawInRect(surface, inner, loadOverlay, true);
        }
        // The placement is kept in the panel's own coordinates.
        holder->drawnRect.OffsetRect(rect.left, rect.top);
    }
    // A bitmap must not be selected into another DC while DrawBitmap uses it.
    mem.SelectObject(wxNullBitmap);
    dc.DrawBitmap(bitmap, rect.left, rect.top);
}

// --- COneCarPanel

wxIMPLEMENT_DYNAMIC_CLASS(COneCarPanel, CarPanel);

void COneCarPanel::DrawPanel(wxDC& dc, const CRect& client)
{
    if (!m_holder)
        return;
    // The overlay needs both the loaded state and a load name.
    const bool loaded = m_car.IsLoaded() && !m_car.GetLoadName().IsEmpty();
    DrawCarImageInRect(dc, client, GetTrainBarBackColor(), m_holder, loaded);
}

// --- CarPanelEx

wxIMPLEMENT_DYNAMIC_CLASS(CarPanelEx, CarPanel);

CarPanelEx::CarPanelEx()
{
    InitEx();
}

CarPanelEx::CarPanelEx(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CarPanel(parent, id, pos, size)
{
    InitEx();
}

void CarPanelEx::InitEx()
{
    // A stored 0 stays until EnsureLeftWidth replaces it at the first drawing or splitter test.
    m_leftWidth = StrToInt(GetSettings()[SettingNo::CarPanelLeftWidth].value);
    Bind(wxEVT_MOTION, &CarPanelEx::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &CarPanelEx::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CarPanelEx::OnMouse, this);
}

// Keeps 120 pixels on both sides: a client 500 wide accepts 120 to 380. Below 240 that cannot be
// met, so x comes back unchanged, even when negative; OnMouse drops negative widths.
int CarPanelEx::SplitterWidthFor(int x, int clientWidth)
{
    if (clientWidth < 240 || (x >= 120 && x <= clientWidth - 120))
        return x;
    return -1;
}

int CarPanelEx::EnsureLeftWidth()
{
    if (m_leftWidth == 0) {
        const int width = GetClientSize().x;
        // A width of 399 gives 199. A client without width leaves 0, so the next call works it out
        // again.
        m_leftWidth = width >= 400 ? 200 : width / 2;
    }
    return m_leftWidth;
}

bool CarPanelEx::IsOnSplitter(const wxPoint& p)
{
    const wxSize size = GetClientSize();
    return p.y >= 0 && p.y < size.y && std::abs(p.x - EnsureLeftWidth()) <= 4;
}

void CarPanelEx::OnMouse(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    if (event.LeftDown()) {
        m_splitterDrag = IsOnSplitter(p);
        // With the mouse captured, moves and the button's release still arrive when the pointer
        // leaves the panel.
        if (m_splitterDrag && !HasCapture())
            CaptureMouse();
    } else if (event.LeftUp()) {
        m_splitterDrag = false;
        if (HasCapture())
            ReleaseMouse();
    } else if (event.Moving() || event.Dragging()) {
        // During a drag the sizing cursor stays even where the pointer has run ahead of the edge,
        // as in the outer 120 pixels.
        SetCursor(IsOnSplitter(p) || m_splitterDrag ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        if (m_splitterDrag) {
            const int width = SplitterWidthFor(p.x, GetClientSize().x);
            if (width >= 0) {
                m_leftWidth = width;
                Refresh(false);
                CString text;
                text.Format("%d", width);
                // Stored at each accepted move, so releasing the button has nothing left to save.
                GetSettings()[SettingNo::CarPanelLeftWidth].value = text;
            }
        }
    }
    // Lets the default handling of the mouse event go on as well.
    event.Skip();
}

void CarPanelEx::DrawPanel(wxDC& dc, const CRect& client)
{
    EnsureLeftWidth();
    const CRect left(0, 0, m_leftWidth, client.bottom);
    const CRect right(m_leftWidth, 0, client.right, client.bottom);
    if (HasCar()) {
        m_car.SetLoad(m_display, m_display ? m_car.GetLoadName() : CString());
        if (right.Width() > 0) {
            // A bitmap cannot have a height of 0, so a flat panel still gets one row.
            wxBitmap bitmap(right.Width(), std::max(1, right.Height()), 24);
            wxMemoryDC mem(bitmap);
            mem.SetBackground(wxBrush(CarPanelWx(GetTrainBarBackColor())));
            mem.Clear();
            CRect inner(0, 0, right.Width(), right.Height());
            FrameCarPanelRect(mem, inner, kCarPanelFrame);
            // An area of 300 by 100 loses 50 at the left and right and 10 at the top and bottom,
            // leaving 200 by 80.
            inner.DeflateRect(inner.Width() / 6, inner.Height() / 10);
            // The flag is cleared on a further copy, so m_car keeps it.
            Car drawn = m_car;
            drawn.ClearFlags(0x400000);
            drawn.DrawInRect(mem, inner, true);
            mem.SelectObject(wxNullBitmap);
            dc.DrawBitmap(bitmap, right.left, right.top);
        }
        if (left.Width() > 0)
            DrawCarImageInRect(dc, left, GetTrainBarBackColor(), m_holder, m_display);
    }
    // The frame and splitter come after both pictures, which would otherwise cover them.
    FrameCarPanelRect(dc, client, kCarPanelFrame);
    const COLORREF lines[] = {kCarPanelFrame, RGB(255, 255, 255), kCarPanelFrame, RGB(128, 128, 128)};
    for (int i = 0; i < 4; ++i) {
        dc.SetPen(wxPen(CarPanelWx(lines[i])));
        // For a column of 200 the four lines stand at x 199 to 202.
        const int x = m_leftWidth - 1 + i;
        dc.DrawLine(x, 0, x, client.bottom);
    }
}
